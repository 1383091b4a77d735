// The quota day without any window: what a load, a save and an import write, against the
// demo database of the test run's server.
#include "import_workbooks.h"
#include "quota_day_engine.h"

#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <tuple>

namespace {

using testsupport::id;
using testsupport::QuotaDayEngine;

TEST_F(QuotaDayEngine, ALoadWritesNothingAndDropsWhatWasNotSaved) {
    const double day = todayOf(1);
    openDay(1, day);
    const std::string before = rowsOf(day);
    typeQuota(2, 777);
    EXPECT_TRUE(quotaDay.hasUnsavedQuotas());
    quotaDay.load({});
    EXPECT_FALSE(quotaDay.hasUnsavedQuotas());
    EXPECT_EQ(rowsOf(day), before);
    ASSERT_TRUE(quotaDay.Q_Produto.locate(QStringLiteral("SEQUENCIAL_PRODUTO"), {2.0}));
    EXPECT_NE(quotaDay.Q_Produto.fieldByName(QStringLiteral("QUANTIDADE")).asFloat(), 777);
}

TEST_F(QuotaDayEngine, ASaveLeavesNothingUnsavedSoAReloadCannotWriteItAgain) {
    const double day = todayOf(1);
    openDay(1, day);
    typeQuota(2, 777);
    quotaDay.saveQuotas({});
    EXPECT_FALSE(quotaDay.hasUnsavedQuotas());
    EXPECT_EQ(storedQuota(day, 2), 777);
    // Another session changes the quota; a reload shows it and writes nothing of its own.
    admin.exec("update vorta_ven.disponibilidade_produto set quantidade = 555 where sequencial_produto = 2"
               " and id_disponibilidade_venda = " +
               id(day));
    quotaDay.load({});
    EXPECT_EQ(storedQuota(day, 2), 555);
}

TEST_F(QuotaDayEngine, TypedQuotasAreSavedWhereTypedAndTheWorkbookGoesOnTop) {
    const double day = todayOf(1);
    openDay(1, day);
    // Product 2 is in the workbook (40); product 6 is not.
    typeQuota(2, 777);
    typeQuota(6, 888);
    EXPECT_EQ(quotaDay.importWorkbook(testsupport::importWorkbook("product_plain.xlsx"), {}),
              quota::ImportOutcome::Done);
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(quotaDay.hasUnsavedQuotas());
    quotaDay.load({});
    EXPECT_EQ(storedQuota(day, 2), 40);
    EXPECT_EQ(storedQuota(day, 6), 888);
    // The history of product 2 ends with the workbook's quota: nothing wrote the typed one back.
    const std::string lastChange =
        admin.scalar("select valores1 from quorvel$aud.log_auditoria a"
                     "  join vorta_ven.disponibilidade_produto dp on dp.id_disponibilidade_produto = a.chave"
                     " where a.tabela = 'DISPONIBILIDADE_PRODUTO' and dp.sequencial_produto = 2"
                     "   and dp.id_disponibilidade_venda = " +
                     id(day) + " order by a.id_log_auditoria desc limit 1");
    EXPECT_NE(lastChange.find("777 » 40"), std::string::npos) << lastChange;
}

TEST_F(QuotaDayEngine, ACheckClassifiesEveryRowBeforeAnythingIsWritten) {
    const double day = todayOf(1);
    // Product 7 has sold 5 on the day: a quota of 3 is written with a warning.
    admin.exec("update vorta_ven.disponibilidade_produto set quantidade_venda = 5, peso_venda = 1"
               " where sequencial_produto = 7 and id_disponibilidade_venda = " +
               id(day));
    openDay(1, day);
    const std::string before = rowsOf(day);
    std::map<int, double> refusedBefore;
    for (const int product : {2, 3, 6})
        refusedBefore[product] = storedQuota(day, product);
    const quota::ImportCheck check =
        quotaDay.checkWorkbook(testsupport::importWorkbook("product_faults.xlsx"));
    EXPECT_EQ(rowsOf(day), before);
    using quota::ImportVerdict;
    const std::tuple<int, ImportVerdict, const char*> expected[] = {
        {2, ImportVerdict::Accepted, ""},
        {3, ImportVerdict::Refused, "desconhecido"},
        {4, ImportVerdict::Refused, "fora da cota"},
        {5, ImportVerdict::Refused, "não é um número"},
        {6, ImportVerdict::Refused, "negativa"},
        {7, ImportVerdict::Refused, "repetido na planilha (linhas 7, 8)"},
        {8, ImportVerdict::Refused, "repetido na planilha (linhas 7, 8)"},
        {9, ImportVerdict::Warned, "menor que a vendida (5)"},
    };
    ASSERT_EQ(check.entries.size(), std::size(expected));
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        const auto& [row, verdict, reason] = expected[index];
        const quota::ImportEntry& entry = check.entries[index];
        EXPECT_EQ(entry.row, row);
        EXPECT_EQ(entry.cell, QStringLiteral("C%1").arg(row));
        EXPECT_EQ(entry.verdict, verdict) << row;
        EXPECT_TRUE(entry.reason.contains(QString::fromUtf8(reason)))
            << row << " " << entry.reason.toStdString();
    }
    EXPECT_EQ(check.writable(), 2);

    quotaDay.writeImport(check, {});
    EXPECT_EQ(storedQuota(day, 1), 15);
    EXPECT_EQ(storedQuota(day, 7), 3);
    EXPECT_EQ(quotaDay.cds_Inconsistencias.recordCount(), 1);
    for (const auto& [product, quantity] : refusedBefore)
        EXPECT_EQ(storedQuota(day, product), quantity) << product;
}

TEST_F(QuotaDayEngine, AServerErrorInTheMiddleOfAnImportLeavesTheDayAsItWas) {
    const double day = todayOf(1);
    // The write of product 3 (the workbook's third row, after two that succeed) is refused by
    // the server.
    admin.exec("create function public.recusa_produto() returns trigger language plpgsql as $$"
               " begin raise exception 'Produto % recusado.', new.sequencial_produto; end $$;"
               "create trigger recusa_produto before insert or update on vorta_ven.disponibilidade_produto"
               " for each row when (new.sequencial_produto = 3) execute function public.recusa_produto()");
    openDay(1, day);
    typeQuota(2, 777); // saved before the import: what was typed is not part of the import
    quotaDay.saveQuotas({});
    const std::string before = rowsOf(day);
    const quota::ImportCheck check =
        quotaDay.checkWorkbook(testsupport::importWorkbook("product_plain.xlsx"));
    EXPECT_THROW(quotaDay.writeImport(check, {}), std::exception);
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(rowsOf(day), before);
}

struct DeclinedImport {
    const char* layout;
    int company;
    const char* workbook;
};

std::string layoutName(const testing::TestParamInfo<DeclinedImport>& tested) {
    return tested.param.layout;
}

class DeclinedImports : public QuotaDayEngine, public testing::WithParamInterface<DeclinedImport> {};

TEST_P(DeclinedImports, WriteNothingAtAll) {
    const DeclinedImport& import = GetParam();
    const double day = todayOf(import.company);
    openDay(import.company, day);
    const std::string before = rowsOf(day);
    ASSERT_FALSE(before.empty());
    overwrite = false;
    EXPECT_EQ(quotaDay.importWorkbook(testsupport::importWorkbook(import.workbook), {}),
              quota::ImportOutcome::Declined);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(rowsOf(day), before);
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, DeclinedImports,
                         testing::Values(DeclinedImport{"Products", 1, "product_plain.xlsx"},
                                         DeclinedImport{"Regions", 2, "region.xlsx"},
                                         DeclinedImport{"Sectors", 3, "sector.xlsx"}),
                         layoutName);

} // namespace
