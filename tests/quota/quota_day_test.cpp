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

// The sector layout reads its weight (column D) only for a row below what is sold, as the
// region layout does: an empty weight refuses that row alone.
TEST_F(QuotaDayEngine, ASectorWorkbookWithoutWeightsIsWrittenButForTheRowsBelowSold) {
    const double day = todayOf(3);
    // Product 1 has sold 20 in sector 3 today; the workbook gives it 0 there.
    admin.exec(
        "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda,"
        " sequencial_produto, quantidade_venda, peso_venda) values (990001, " +
        id(day) +
        ", 1, 20, 10) on conflict (id_disponibilidade_venda, sequencial_produto)"
        " do update set quantidade_venda = 20, peso_venda = 10;"
        "insert into vorta_ven.disponibilidade_setor (id_disponibilidade_setor, id_disponibilidade_produto,"
        " sequencial_setor_venda, quantidade_inicial, vendido)"
        " select 990001, id_disponibilidade_produto, 3, 20, 20 from vorta_ven.disponibilidade_produto"
        "  where sequencial_produto = 1 and id_disponibilidade_venda = " +
        id(day) +
        " on conflict (id_disponibilidade_produto, sequencial_setor_venda) do update set vendido = 20");
    openDay(3, day);
    const quota::ImportCheck check =
        quotaDay.checkWorkbook(testsupport::importWorkbook("sector_no_weight.xlsx"));
    using quota::ImportVerdict;
    const std::tuple<int, ImportVerdict, const char*> expected[] = {
        {2, ImportVerdict::Refused, "abaixo do vendido, e a célula D2 da planilha não contém um número"},
        {3, ImportVerdict::Accepted, ""},
        {4, ImportVerdict::Refused, "A4"},
        {5, ImportVerdict::Accepted, ""},
    };
    ASSERT_EQ(check.entries.size(), std::size(expected));
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        const auto& [row, verdict, reason] = expected[index];
        const quota::ImportEntry& entry = check.entries[index];
        EXPECT_EQ(entry.row, row);
        EXPECT_EQ(entry.verdict, verdict) << row << " " << entry.reason.toStdString();
        EXPECT_TRUE(entry.reason.contains(QString::fromUtf8(reason)))
            << row << " " << entry.reason.toStdString();
    }
    quotaDay.writeImport(check, {});
    EXPECT_NE(rowsOf(day).find("s 5 4 40 "), std::string::npos) << rowsOf(day);
    EXPECT_NE(rowsOf(day).find("s 6 2 55 "), std::string::npos) << rowsOf(day);
}

// A company without a parameters row has no segmentation mode, and so no layout to import.
TEST_F(QuotaDayEngine, ACompanyWithoutAKnownModeImportsNothing) {
    const double day = todayOf(2);
    admin.exec("delete from vorta_ven.parametros where codigo_empresa = 2");
    openDay(2, day);
    EXPECT_FALSE(quotaDay.knownMode());
    const std::string before = rowsOf(day);
    EXPECT_THROW(quotaDay.importWorkbook(testsupport::importWorkbook("product_plain.xlsx"), {}),
                 quota::UnknownMode);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(rowsOf(day), before);
}

// Quotas typed and not yet saved count as quotas an import may overwrite, even on a day that
// stores none; and the short quotas of the save the import runs first stay listed.
TEST_F(QuotaDayEngine, TypedQuotasAreAskedAboutAndTheirShortOnesStayListed) {
    const double day = todayOf(1);
    admin.exec("delete from vorta_ven.disponibilidade_produto where id_disponibilidade_venda = " + id(day));
    openDay(1, day);
    ASSERT_FALSE(quotaDay.hasStoredQuotas());
    typeQuota(6, 888);
    overwrite = false;
    EXPECT_EQ(quotaDay.importWorkbook(testsupport::importWorkbook("product_plain.xlsx"), {}),
              quota::ImportOutcome::Declined);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(storedQuota(day, 6), -1) << "nothing written";
    EXPECT_TRUE(quotaDay.hasUnsavedQuotas());

    // Product 6 has sold 30, above the 5 typed now; the workbook does not hold it.
    admin.exec(
        "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda,"
        " sequencial_produto, quantidade, peso, quantidade_venda, peso_venda) values (990002, " +
        id(day) + ", 6, 0, 0, 30, 0)");
    quotaDay.load({});
    typeQuota(6, 5);
    overwrite = true;
    EXPECT_EQ(quotaDay.importWorkbook(testsupport::importWorkbook("product_plain.xlsx"), {}),
              quota::ImportOutcome::Done);
    EXPECT_EQ(storedQuota(day, 6), 5);
    EXPECT_TRUE(quotaDay.cds_Inconsistencias.locate(QStringLiteral("CODIGO_PRODUTO"), {1006.0}))
        << "the save's short quota is still listed";
}

// The breakdown layouts rebuild the day around the current product: what the workbook does not
// write again is cleared, and the check says so before anything is written.
TEST_F(QuotaDayEngine, TheCheckNamesTheStoredQuotasAnImportClears) {
    const double day = todayOf(2);
    openDay(2, day);
    const quota::ImportCheck check =
        quotaDay.checkWorkbook(testsupport::importWorkbook("region_single.xlsx"));
    const std::string clearable =
        admin.scalar("select count(*) from vorta_ven.disponibilidade_regiao r"
                     "  join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)"
                     " where dp.id_disponibilidade_venda = " +
                     id(day) +
                     "   and coalesce(dp.quantidade_venda, 0) = 0 and r.quantidade_inicial <> 0"
                     "   and dp.sequencial_produto <> (select sequencial_produto from vorta_ven.produto"
                     "   where codigo_produto = '1003')");
    ASSERT_GT(std::stoi(clearable), 0);
    ASSERT_FALSE(check.cleared.empty());
    const QString summary = check.clearedSummary(2);
    EXPECT_TRUE(summary.contains(QString::number(check.cleared.size()))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(check.cleared.front().description)) << summary.toStdString();
    if (check.cleared.size() > 2) {
        EXPECT_TRUE(summary.contains(QStringLiteral("e mais %1").arg(check.cleared.size() - 2)))
            << summary.toStdString();
    }
    // What the check named is what the import clears.
    quotaDay.writeImport(check, {});
    const std::string left =
        admin.scalar("select count(*) from vorta_ven.disponibilidade_regiao r"
                     "  join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)"
                     " where dp.id_disponibilidade_venda = " +
                     id(day) + " and coalesce(dp.quantidade_venda, 0) = 0 and r.quantidade_inicial <> 0");
    EXPECT_LE(std::stoi(left), 1) << "only the workbook's own region quota is left of the unsold ones";
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, DeclinedImports,
                         testing::Values(DeclinedImport{"Products", 1, "product_plain.xlsx"},
                                         DeclinedImport{"Regions", 2, "region.xlsx"},
                                         DeclinedImport{"Sectors", 3, "sector.xlsx"}),
                         layoutName);

} // namespace
