// Every write of the engine is one operation of its kind, and its undo brings back the quotas
// it found: a save, a breakdown post, an import, a copy and a split of the demo days.
#include "engine/quota_operations.h"
#include "import_workbooks.h"
#include "quota_day_engine.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::id;
using testsupport::QuotaDayEngine;

// Fixture over QuotaDayEngine with three query helpers: quotasOf fingerprints a day's quotas so
// that two states can be compared as strings, yesterdayOf finds a company's ordinary day of
// yesterday, and firstRegionRow picks a product and region that have a region row.
class UndoOfTheEngine : public QuotaDayEngine {
protected:
    // The quotas of a day that are not 0 (products, their regions and sectors): how many, and
    // a digest of them.
    std::string quotasOf(double day) {
        // Each product row where quantity or weight is non-zero becomes "p seq qty weight", each
        // non-zero region row "r seq region qty" and each sector row "s seq sector qty".
        // trim_scale drops trailing zeros, so 10.00 and 10 give the same line. Lines are sorted
        // before string_agg, so the digest does not depend on row order. coalesce covers a day
        // with no non-zero quotas. Two states compare equal only when the count and every line
        // match.
        return admin.scalar(
            "select count(*) || ' quotas ' || md5(coalesce(string_agg(line, ';' order by line), '')) from ("
            " select format('p %s %s %s', dp.sequencial_produto, trim_scale(dp.quantidade), "
            "trim_scale(dp.peso)) line"
            "   from vorta_ven.disponibilidade_produto dp where dp.id_disponibilidade_venda = " +
            id(day) +
            "    and (dp.quantidade, dp.peso) <> (0, 0)"
            " union all select format('r %s %s %s', dp.sequencial_produto, r.sequencial_regiao_venda,"
            "        trim_scale(r.quantidade_inicial))"
            "   from vorta_ven.disponibilidade_regiao r join vorta_ven.disponibilidade_produto dp"
            "  using (id_disponibilidade_produto) where dp.id_disponibilidade_venda = " +
            id(day) +
            "    and r.quantidade_inicial <> 0"
            " union all select format('s %s %s %s', dp.sequencial_produto, s.sequencial_setor_venda,"
            "        trim_scale(s.quantidade_inicial))"
            "   from vorta_ven.disponibilidade_setor s join vorta_ven.disponibilidade_produto dp"
            "  using (id_disponibilidade_produto) where dp.id_disponibilidade_venda = " +
            id(day) + "    and s.quantidade_inicial <> 0) rows");
    }

    // Ordinary means id_campanha_fifo is null, which leaves out the campaign days of the same
    // date.
    double yesterdayOf(int company) {
        return number(
            "select id_disponibilidade_venda from vorta_ven.disponibilidade_venda where codigo_empresa = " +
            std::to_string(company) + " and data = current_date - 1 and id_campanha_fifo is null");
    }

    // The first product of a day with a region row, and that region.
    std::pair<double, double> firstRegionRow(double day) {
        // The second query repeats the first one's subquery as its product filter, so the region
        // returned always belongs to the product returned, and both are the lowest that have a
        // region row.
        return {number("select min(dp.sequencial_produto) from vorta_ven.disponibilidade_produto dp"
                       " join vorta_ven.disponibilidade_regiao r using (id_disponibilidade_produto)"
                       " where dp.id_disponibilidade_venda = " +
                       id(day)),
                number("select min(r.sequencial_regiao_venda) from vorta_ven.disponibilidade_regiao r"
                       " join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)"
                       " where dp.id_disponibilidade_venda = " +
                       id(day) +
                       " and dp.sequencial_produto = (select min(dp2.sequencial_produto)"
                       " from vorta_ven.disponibilidade_produto dp2 join vorta_ven.disponibilidade_regiao r2"
                       " using (id_disponibilidade_produto) where dp2.id_disponibilidade_venda = " +
                       id(day) + ")")};
    }
};

// For each case: open today's day, fingerprint it, write, and check that the newest logged
// operation is of the case's kind, by demo_gerente, with a positive count. Then preview and apply
// its undo and expect the first fingerprint back. The test relies on dayOperations listing the
// newest operation first, both after the write and after the undo.
TEST_F(UndoOfTheEngine, EachWriteOfTheEngineIsOneOperationOfItsKindAndItsUndoBringsBackTheQuotas) {
    // kind is the text expected in the operation log, company selects the demo company, and write
    // performs the change on the given day id.
    struct Case {
        const char* kind;
        int company;
        std::function<void(double day)> write;
    };
    const Case cases[] = {
        {"gravacao", 1,
         [this](double) {
             // Right after openDay the current Q_Produto row is the first one, so this reads its
             // sequence before the cursor moves.
             const int first = static_cast<int>(
                 quotaDay.Q_Produto.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat());
             typeQuota(first, 4321);
             // Typing into the first and the last product rows makes one save change more than one
             // quota.
             quotaDay.Q_Produto.last();
             typeQuota(static_cast<int>(
                           quotaDay.Q_Produto.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat()),
                       1234);
             // One saveQuotas call is expected to be logged as a single "gravacao" operation.
             quotaDay.saveQuotas({});
         }},
        {"gravacao", 2,
         [this](double day) {
             const auto [product, region] = firstRegionRow(day);
             // openBreakdown opens the breakdown of the current product, so the product must be
             // located first or Q_RegiaoVenda would hold another product's regions.
             ASSERT_TRUE(quotaDay.Q_Produto.locate(QStringLiteral("SEQUENCIAL_PRODUTO"), {product}));
             quotaDay.openBreakdown();
             db::Query& regions = quotaDay.Q_RegiaoVenda;
             ASSERT_TRUE(regions.locate(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), {region}));
             regions.edit();
             regions.fieldByName(QStringLiteral("QUANTIDADE_INICIAL")).setFloat(777);
             // There is no saveQuotas here: posting the region row is itself expected to log a
             // "gravacao".
             regions.post();
         }},
        {"importacao", 1,
         [this](double) {
             EXPECT_EQ(quotaDay.importWorkbook(testsupport::importWorkbook("product_plain.xlsx"), {}),
                       quota::ImportOutcome::Done);
         }},
        {"importacao", 2,
         [this](double) {
             // Company 2 is given a sheet with one region column, which is logged as "importacao".
             EXPECT_EQ(quotaDay.importWorkbook(testsupport::importWorkbook("region_single.xlsx"), {}),
                       quota::ImportOutcome::Done);
         }},
        {"copia", 1,
         [this](double) {
             // The copy is planned from yesterday's ordinary day of company 1 and then written.
             // writePlan is what logs the "copia" operation.
             quotaDay.writePlan(quotaDay.planCopy({yesterdayOf(1), 0, 150}));
         }},
        {"rateio", 2, [this](double) { quotaDay.writePlan(quotaDay.planSplit({})); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.kind) + " of company " + std::to_string(test.company));
        const double day = todayOf(test.company);
        // The day record of the previous case is closed first, as the detail screen's own is.
        record.close();
        openDay(test.company, day);
        const std::string before = quotasOf(day);
        test.write(day);
        const std::string written = quotasOf(day);
        // Without a real change, restoring "before" after the undo would pass even if the undo did
        // nothing.
        ASSERT_NE(written, before);

        std::vector<quota::OperationSummary> operations = quota::dayOperations(connection, day);
        ASSERT_FALSE(operations.empty());
        const quota::OperationSummary operation = operations.front();
        EXPECT_EQ(operation.kind, QString::fromLatin1(test.kind));
        EXPECT_EQ(operation.user, QStringLiteral("demo_gerente"));
        EXPECT_GT(operation.quotasChanged, 0);

        // The false flag leaves conflicting quotas out, as the conflict test below shows. A
        // preview must list one item per quota the operation changed.
        const std::vector<quota::UndoItem> preview = quota::previewUndo(connection, operation.id, false);
        EXPECT_EQ(static_cast<int>(preview.size()), operation.quotasChanged);
        EXPECT_EQ(quotasOf(day), written) << "the preview writes nothing";
        // Nothing wrote between the operation and its undo, so every quota still holds what the
        // operation wrote and none is a conflict.
        for (const quota::UndoItem& item : preview) {
            EXPECT_FALSE(item.conflict);
            EXPECT_TRUE(item.undone);
            EXPECT_EQ(item.stored, item.written);
        }

        quota::applyUndo(connection, operation.id, false);
        EXPECT_EQ(quotasOf(day), before);
        // The undo is itself logged, as "desfazer", naming the undone operation and changing the
        // same number of quotas.
        operations = quota::dayOperations(connection, day);
        EXPECT_EQ(operations.front().kind, QStringLiteral("desfazer"));
        EXPECT_EQ(operations.front().undid, operation.id);
        EXPECT_EQ(operations.front().quotasChanged, operation.quotasChanged);
        // Reloads the engine from the database, since the undo changed rows behind its open
        // queries.
        quotaDay.load({});
    }
}

// Worked case: the quota goes from its first value to 500 (operation "saved"), then to 600.
// Undoing "saved" finds 600 where it wrote 500, so the item is a conflict. With false the 600 is
// kept; with true the value from before the 500 comes back.
TEST_F(UndoOfTheEngine, AQuotaChangedSinceIsListedAsAConflictAndKeptUnlessIncluded) {
    const double day = todayOf(1);
    openDay(1, day);
    const int product =
        static_cast<int>(quotaDay.Q_Produto.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat());
    const double before = storedQuota(day, product);
    typeQuota(product, 500);
    quotaDay.saveQuotas({});
    // Captured between the two saves, so the id is the 500 save, not the later 600 save.
    const double saved = quota::dayOperations(connection, day).front().id;
    typeQuota(product, 600);
    quotaDay.saveQuotas({});

    std::vector<quota::UndoItem> items = quota::previewUndo(connection, saved, false);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items.front().conflict);
    EXPECT_FALSE(items.front().undone);
    EXPECT_EQ(items.front().stored, 600);
    EXPECT_EQ(items.front().written, 500);
    quota::applyUndo(connection, saved, false);
    EXPECT_EQ(storedQuota(day, product), 600);

    // applyUndo returns the items it handled, so the forced undo can be checked like a preview.
    items = quota::applyUndo(connection, saved, true);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items.front().undone);
    EXPECT_EQ(storedQuota(day, product), before);
}

// The engine is driven through a connection opened as demo_visitante, and the undo must fail with
// the server's permission message and leave the day untouched.
TEST_F(UndoOfTheEngine, ALoginWithoutTheRightToChangeQuotasIsRefused) {
    const double day = todayOf(1);
    openDay(1, day);
    typeQuota(
        static_cast<int>(quotaDay.Q_Produto.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat()),
        321);
    quotaDay.saveQuotas({});
    const double saved = quota::dayOperations(connection, day).front().id;
    const std::string written = quotasOf(day);

    testsupport::PgConnection visitor = database.connect("demo_visitante");
    db::Connection visitorConnection;
    // The db::Connection takes over the visitor's session handle, so applyUndo runs under that
    // login instead of the fixture's.
    visitorConnection.adopt(visitor.handle());
    try {
        quota::applyUndo(visitorConnection, saved, true);
        // Reached only if applyUndo returned without throwing.
        ADD_FAILURE() << "the undo was not refused";
    } catch (const std::exception& refusal) {
        EXPECT_NE(std::string(refusal.what()).find("VORTA-20012: Sem permissão para alterar cotas."),
                  std::string::npos)
            << refusal.what();
    }
    // The refused undo, even with conflicts included, leaves the quotas as the save wrote them.
    EXPECT_EQ(quotasOf(day), written);
}

} // namespace
