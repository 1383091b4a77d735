// Days split over regions or sectors, written by every path the engine has: whatever writes,
// the stored product total is the sum of its parts, and a later save of the same day, by the
// same user or another one, meets no conflict it did not cause.
#include "db/connection.h"
#include "db/query.h"
#include "engine/quota_day.h"
#include "engine/quota_statements.h"
#include "import_workbooks.h"
#include "test_database.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string id(double key) {
    return std::to_string(static_cast<long long>(key));
}

// Company 2 splits its quotas over regions, company 3 over sectors; product 3 has parts today
// at company 2, and the demo login sees regions 7 to 11 of company 2 and sectors 2 to 4 of
// company 3.
struct Mode {
    const char* name;
    int company;
    const char* table;
    const char* key;
    const char* workbook;
    double firstPart;
    double secondPart;
};

const Mode kRegions{"regions", 2, "disponibilidade_regiao", "SEQUENCIAL_REGIAO_VENDA", "region.xlsx", 7, 8};
const Mode kSectors{"sectors", 3, "disponibilidade_setor", "SEQUENCIAL_SETOR_VENDA", "sector.xlsx", 2, 3};

// One administrator with the day open in the engine, on a session of its own.
class Administrator {
public:
    Administrator(const testsupport::TestDatabase& database, const Mode& mode, double day)
        : mode_(mode), host_(database.connect("demo_gerente")) {
        connection_.adopt(host_.handle());
        host_.exec("call pkg_vorta.set_empresa(" + std::to_string(mode.company) + ")");
        record_.setSql(quota::dayRecord());
        record_.param(QStringLiteral("ID_DISPONIBILIDADE_VENDA")).setFloat(day);
        record_.open();
        quotaDay.setDayRecord(record_);
        quota::DayHooks hooks;
        hooks.ask = [](quota::Question) { return true; };
        hooks.resolveConflicts = [this](const std::vector<quota::QuotaConflict>& conflicts) {
            met.insert(met.end(), conflicts.begin(), conflicts.end());
            return std::vector<quota::ConflictChoice>(conflicts.size(), quota::ConflictChoice::KeepTyped);
        };
        quotaDay.setHooks(hooks);
        quotaDay.open();
        quotaDay.load({});
    }

    // The product's row made current, as a click on it does: its breakdown is read now.
    void focus(double product) {
        if (!quotaDay.Q_Produto.isEmpty() &&
            quotaDay.Q_Produto.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat() == product)
            return;
        ASSERT_TRUE(quotaDay.Q_Produto.locate(QStringLiteral("SEQUENCIAL_PRODUTO"), {product}));
    }

    // A part's quota typed into the breakdown grid of a product, as the grid posts it.
    void post(double product, double part, double quantity) {
        focus(product);
        db::Query& parts = mode_.company == kRegions.company ? quotaDay.Q_RegiaoVenda : quotaDay.Q_SetorVenda;
        ASSERT_TRUE(parts.locate(QString::fromLatin1(mode_.key), {part}));
        parts.edit();
        parts.fieldByName(QStringLiteral("QUANTIDADE_INICIAL")).setFloat(quantity);
        parts.post();
    }

    void exec(const std::string& sql) { host_.exec(sql); }

    quota::QuotaDay quotaDay{connection_};
    std::vector<quota::QuotaConflict> met;

private:
    const Mode& mode_;
    testsupport::PgConnection host_;
    db::Connection connection_;
    db::Query record_{connection_};
};

class PartTotals : public testing::TestWithParam<Mode> {
protected:
    double number(const std::string& sql) { return QString::fromStdString(admin.scalar(sql)).toDouble(); }

    double today() {
        return number(
            "select id_disponibilidade_venda from vorta_ven.disponibilidade_venda where codigo_empresa = " +
            std::to_string(GetParam().company) + " and data = current_date and id_campanha_fifo is null");
    }

    // The product rows of the day whose quota or weight is not the sum of their parts, as text.
    std::string outOfStep(double day) {
        const Mode& mode = GetParam();
        return admin.scalar(
            "select coalesce(string_agg(format('%s: %s/%s, parts %s/%s', dp.sequencial_produto, "
            "dp.quantidade,"
            "  dp.peso, s.quantidade, s.peso), '; '), '')"
            "  from vorta_ven.disponibilidade_produto dp"
            "  join vorta_ven.produto pr using (sequencial_produto)"
            "  cross join lateral (select coalesce(sum(r.quantidade_inicial), 0) quantidade,"
            "         coalesce(sum(r.quantidade_inicial * pr.peso_liquido), 0) peso"
            "    from vorta_ven." +
            std::string(mode.table) +
            " r where r.id_disponibilidade_produto = dp.id_disponibilidade_produto) s"
            " where dp.id_disponibilidade_venda = " +
            id(day) +
            "   and (coalesce(dp.quantidade, 0) <> s.quantidade or coalesce(dp.peso, 0) <> s.peso)");
    }

    // Plain writes as a login are among the write paths whose totals the triggers keep.
    void SetUp() override { testsupport::allowPlainQuotaWrites(admin); }

    testsupport::TestDatabase database;
    testsupport::PgConnection admin = database.connect();
};

TEST_P(PartTotals, EveryWritePathKeepsTheProductTotalsAndTheNextSavesMeetNoConflict) {
    const Mode& mode = GetParam();
    const double day = today();
    const double product = 3;
    const std::string partsOfProduct3 =
        "(select id_disponibilidade_produto from vorta_ven.disponibilidade_produto"
        " where sequencial_produto = 3 and id_disponibilidade_venda = " +
        id(day) + ")";
    // Each path as a user runs it, by the engine that also saves afterwards.
    const std::pair<const char*, std::function<void(Administrator&)>> paths[] = {
        {"a grid post", [&](Administrator& user) { user.post(product, mode.firstPart, 41); }},
        {"a save",
         [&](Administrator& user) {
             user.post(product, mode.firstPart, 42);
             user.quotaDay.saveQuotas({});
         }},
        {"an import",
         [&](Administrator& user) {
             EXPECT_EQ(user.quotaDay.importWorkbook(testsupport::importWorkbook(mode.workbook), {}),
                       quota::ImportOutcome::Done);
         }},
        {"a copy",
         [&](Administrator& user) {
             const std::vector<quota::SourceDay> sources = user.quotaDay.copySources();
             ASSERT_FALSE(sources.empty());
             user.quotaDay.writePlan(user.quotaDay.planCopy({sources.front().id, 0, 150}));
         }},
        {"a split",
         [&](Administrator& user) {
             quota::SplitOptions options;
             options.product = product;
             options.total = 97;
             user.quotaDay.writePlan(user.quotaDay.planSplit(options));
         }},
        {"a part deleted",
         [&](Administrator& user) {
             user.exec("delete from vorta_ven." + std::string(mode.table) + " where " + mode.key + " = " +
                       id(mode.firstPart) + " and id_disponibilidade_produto = " + partsOfProduct3);
         }},
        {"a part changed by plain SQL",
         [&](Administrator& user) {
             user.exec("update vorta_ven." + std::string(mode.table) + " set quantidade_inicial = 5 where " +
                       mode.key + " = " + id(mode.secondPart) +
                       " and id_disponibilidade_produto = " + partsOfProduct3);
         }},
        {"a product total changed by plain SQL",
         [&](Administrator& user) {
             user.exec("update vorta_ven.disponibilidade_produto set quantidade = 999, peso = 1"
                       " where id_disponibilidade_produto = " +
                       partsOfProduct3);
         }},
        {"a product row deleted",
         [&](Administrator& user) {
             user.exec("delete from vorta_ven.disponibilidade_produto where id_disponibilidade_produto = " +
                       partsOfProduct3);
         }},
    };
    EXPECT_EQ(outOfStep(day), "") << mode.name << ": the demo day";
    for (const auto& [path, write] : paths) {
        Administrator user(database, mode, day);
        write(user);
        EXPECT_EQ(outOfStep(day), "") << mode.name << ", after " << path;

        // Another user opens the day now, changes a part and saves.
        Administrator colleague(database, mode, day);
        colleague.post(product, mode.secondPart, 13);
        colleague.quotaDay.saveQuotas({});
        EXPECT_TRUE(colleague.met.empty()) << mode.name << ", after " << path << ": the colleague's save";
        // The first user's screen shows the day again; he changes another part and saves.
        user.quotaDay.load({});
        user.post(product, mode.firstPart, 17);
        user.quotaDay.saveQuotas({});
        EXPECT_TRUE(user.met.empty()) << mode.name << ", after " << path << ": the same user's save";
        EXPECT_FALSE(user.quotaDay.hasUnsavedQuotas()) << mode.name << ", after " << path;
        EXPECT_EQ(outOfStep(day), "") << mode.name << ", after " << path << " and both saves";
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, PartTotals, testing::Values(kRegions, kSectors),
                         [](const testing::TestParamInfo<Mode>& tested) {
                             return std::string(tested.param.name);
                         });

// Two users on one part: the later post is told, the row keeps what was typed until the user
// has chosen, and the stored value is the one chosen.
struct PartConflictCase {
    const char* name;
    quota::ConflictChoice choice;
    double expected;
};

class PartConflicts : public testing::TestWithParam<PartConflictCase> {
protected:
    testsupport::TestDatabase database;
    testsupport::PgConnection admin = database.connect();
};

TEST_P(PartConflicts, AreAskedAfterThePostAndTheChoiceIsStored) {
    const PartConflictCase& test = GetParam();
    const double day = QString::fromStdString(admin.scalar("select id_disponibilidade_venda"
                                                           "  from vorta_ven.disponibilidade_venda"
                                                           " where codigo_empresa = 2 and data = current_date"
                                                           "   and id_campanha_fifo is null"))
                           .toDouble();
    Administrator early(database, kRegions, day);
    early.focus(3);
    Administrator late(database, kRegions, day);
    late.post(3, 7, 70);
    ASSERT_TRUE(late.met.empty());

    bool pending = false;
    quota::DayHooks hooks;
    hooks.conflictPending = [&] { pending = true; };
    std::vector<quota::QuotaConflict> asked;
    hooks.resolveConflicts = [&](const std::vector<quota::QuotaConflict>& conflicts) {
        asked = conflicts;
        return std::vector<quota::ConflictChoice>(conflicts.size(), test.choice);
    };
    early.quotaDay.setHooks(hooks);
    early.post(3, 7, 50);
    // The post is over and nothing was asked yet: the row holds what was typed.
    ASSERT_TRUE(pending);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(early.quotaDay.conflictPending());
    db::Query& regions = early.quotaDay.Q_RegiaoVenda;
    ASSERT_TRUE(regions.locate(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), {7.0}));
    EXPECT_EQ(regions.fieldByName(QStringLiteral("QUANTIDADE_INICIAL")).asFloat(), 50);
    const auto storedPart = [&] {
        return QString::fromStdString(
                   admin.scalar("select r.quantidade_inicial from vorta_ven.disponibilidade_regiao r"
                                " join vorta_ven.disponibilidade_produto dp"
                                " using (id_disponibilidade_produto)"
                                " where dp.id_disponibilidade_venda = " +
                                id(day) +
                                " and dp.sequencial_produto = 3"
                                " and r.sequencial_regiao_venda = 7"))
            .toDouble();
    };
    EXPECT_EQ(storedPart(), 70);

    early.quotaDay.resolvePendingConflict();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().stored, 70);
    EXPECT_EQ(asked.front().typed, 50);
    EXPECT_FALSE(early.quotaDay.conflictPending());
    EXPECT_EQ(storedPart(), test.expected);
    ASSERT_TRUE(regions.locate(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), {7.0}));
    EXPECT_EQ(regions.fieldByName(QStringLiteral("QUANTIDADE_INICIAL")).asFloat(), test.expected);
    EXPECT_EQ(
        early.quotaDay.Q_Produto.fieldByName(QStringLiteral("QUANTIDADE")).asFloat(),
        QString::fromStdString(admin.scalar("select quantidade from vorta_ven.disponibilidade_produto"
                                            " where sequencial_produto = 3 and id_disponibilidade_venda = " +
                                            id(day)))
            .toDouble());
    EXPECT_FALSE(early.quotaDay.hasUnsavedQuotas());
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PartConflicts,
    testing::Values(PartConflictCase{"TakeStored", quota::ConflictChoice::TakeStored, 70},
                    PartConflictCase{"KeepTyped", quota::ConflictChoice::KeepTyped, 50}),
    [](const testing::TestParamInfo<PartConflictCase>& tested) { return std::string(tested.param.name); });

// A post whose transaction fails after the part was written (at its commit, here) leaves
// nothing of it behind: neither the part nor a product total to save.
TEST(PartPostFailure, LeavesNoProductTotalPending) {
    testsupport::TestDatabase database;
    testsupport::PgConnection admin = database.connect();
    const double day = QString::fromStdString(admin.scalar("select id_disponibilidade_venda"
                                                           "  from vorta_ven.disponibilidade_venda"
                                                           " where codigo_empresa = 2 and data = current_date"
                                                           "   and id_campanha_fifo is null"))
                           .toDouble();
    admin.exec("create function public.recusa_no_fim() returns trigger language plpgsql as $$"
               " begin raise exception 'recusada ao confirmar'; end $$");
    admin.exec("create constraint trigger recusa_no_fim after update on vorta_ven.disponibilidade_regiao"
               " deferrable initially deferred for each row when (new.quantidade_inicial = 6543)"
               " execute function public.recusa_no_fim()");
    Administrator user(database, kRegions, day);
    ASSERT_TRUE(user.quotaDay.Q_Produto.locate(QStringLiteral("SEQUENCIAL_PRODUTO"), {3.0}));
    const double shownBefore = user.quotaDay.Q_Produto.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
    EXPECT_THROW(user.post(3, 7, 6543), std::exception);
    EXPECT_FALSE(user.quotaDay.hasUnsavedQuotas());
    ASSERT_TRUE(user.quotaDay.Q_Produto.locate(QStringLiteral("SEQUENCIAL_PRODUTO"), {3.0}));
    EXPECT_EQ(user.quotaDay.Q_Produto.fieldByName(QStringLiteral("QUANTIDADE")).asFloat(), shownBefore);
}

} // namespace
