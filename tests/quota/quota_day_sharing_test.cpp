// Several administrators on one quota day, each with the engine on a session of their own:
// what one saves is never undone by another's save, conflicts are put to the user, and a
// save is written whole or not at all.
#include "db/connection.h"
#include "db/query.h"
#include "engine/quota_day.h"
#include "engine/quota_statements.h"
#include "test_database.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drops any fractional part, so a key read back as 42.0 is written into SQL as 42.
std::string id(double key) {
    return std::to_string(static_cast<long long>(key));
}

// One administrator's session with the day open in the engine, as the detail screen opens it.
class Administrator {
public:
    // Each administrator logs in as demo_gerente on a server session of its own, selects the
    // company there, and only then opens the day. Two instances therefore read the same day
    // independently and do not share a transaction.
    Administrator(const testsupport::TestDatabase& database, int company, double day)
        : host_(database.connect("demo_gerente")) {
        connection_.adopt(host_.handle());
        host_.exec("call pkg_vorta.set_empresa(" + std::to_string(company) + ")");
        record_.setSql(quota::dayRecord());
        record_.param(QStringLiteral("ID_DISPONIBILIDADE_VENDA")).setFloat(day);
        record_.open();
        quotaDay.setDayRecord(record_);
        quota::DayHooks hooks;
        // Every conflict of a save is recorded and answered with whatever `choice` holds when the
        // hook runs. A test sets `choice` before calling the save that raises the conflicts.
        hooks.resolveConflicts = [this](const std::vector<quota::QuotaConflict>& conflicts) {
            shownConflicts = conflicts;
            return std::vector<quota::ConflictChoice>(conflicts.size(), choice);
        };
        quotaDay.setHooks(hooks);
        quotaDay.open();
        quotaDay.load({});
    }

    // A failing ASSERT inside this void helper returns from the helper only; the calling test goes
    // on and is reported as failed.
    void type(double product, double quantity) {
        ASSERT_TRUE(quotaDay.Q_Produto.locate(QStringLiteral("SEQUENCIAL_PRODUTO"), {product}));
        quotaDay.Q_Produto.edit();
        quotaDay.Q_Produto.fieldByName(QStringLiteral("QUANTIDADE")).setFloat(quantity);
        quotaDay.Q_Produto.post();
    }

    // EXPECT rather than ASSERT lets the helper still return a value. If the product is not found,
    // the quantity is read from whichever row is current.
    double shown(double product) {
        EXPECT_TRUE(quotaDay.Q_Produto.locate(QStringLiteral("SEQUENCIAL_PRODUTO"), {product}));
        return quotaDay.Q_Produto.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
    }

    quota::QuotaDay quotaDay{connection_};
    quota::ConflictChoice choice = quota::ConflictChoice::TakeStored;
    std::vector<quota::QuotaConflict> shownConflicts;

private:
    testsupport::PgConnection host_;
    db::Connection connection_;
    db::Query record_{connection_};
};

class SharedDay : public testing::Test {
protected:
    double number(const std::string& sql) { return QString::fromStdString(admin.scalar(sql)).toDouble(); }

    // coalesce(max(...), -1) yields -1 when the day has no row for the product, so a missing row
    // is told apart from a stored 0.
    double stored(int product) {
        return number("select coalesce(max(quantidade), -1) from vorta_ven.disponibilidade_produto"
                      " where id_disponibilidade_venda = " +
                      id(day) + " and sequencial_produto = " + std::to_string(product));
    }

    // Three unsold products of the day, given a quota of 0 before any screen reads the day.
    std::vector<int> unsoldWithoutQuota() {
        // The update zeroes at most three unsold, campaign-free rows and returns their product
        // numbers, so fewer than three may come back. Callers assert the count.
        std::vector<int> products;
        for (const std::string& product :
             admin
                 .exec("update vorta_ven.disponibilidade_produto set quantidade = 0, peso = 0"
                       " where id_disponibilidade_produto in (select id_disponibilidade_produto"
                       "   from vorta_ven.disponibilidade_produto where id_disponibilidade_venda = " +
                       id(day) +
                       "    and coalesce(quantidade_venda, 0) = 0 and coalesce(quantidade_campanha, 0) = 0"
                       "  order by sequencial_produto limit 3)"
                       " returning sequencial_produto")
                 .column0())
            products.push_back(std::stoi(product));
        // RETURNING gives no order, so the products are sorted to make products[0], [1] and [2]
        // stable.
        std::sort(products.begin(), products.end());
        return products;
    }

    testsupport::TestDatabase database;
    testsupport::PgConnection admin = database.connect();
    double day = number("select id_disponibilidade_venda from vorta_ven.disponibilidade_venda"
                        " where codigo_empresa = 1 and data = current_date and id_campanha_fifo is null");
};

// Both screens read the day before `late` saves. `early` typed only product 6, so its save must
// neither write its stale quota of product 2 back nor report a conflict.
TEST_F(SharedDay, ASaveWritesOnlyWhatItsUserChanged) {
    Administrator early(database, 1, day);
    Administrator late(database, 1, day);
    late.type(2, 777);
    late.quotaDay.saveQuotas({});
    // The earlier screen still shows the old quota of product 2 and changes product 6 only.
    early.type(6, 555);
    early.quotaDay.saveQuotas({});
    EXPECT_EQ(stored(2), 777);
    EXPECT_EQ(stored(6), 555);
    EXPECT_TRUE(early.shownConflicts.empty());
}

// The {true, ...} option saves positive quotas only. products[0] was 0 on `early`'s screen when
// `late` stored 40; `early`'s later save must leave that 40 in place.
TEST_F(SharedDay, WithOnlyPositiveQuotasSavedAQuotaTheScreenShowedAs0IsNotCleared) {
    const std::vector<int> products = unsoldWithoutQuota();
    ASSERT_EQ(products.size(), 3u);
    Administrator early(database, 1, day);
    Administrator late(database, 1, day);
    late.type(products[0], 40);
    late.quotaDay.saveQuotas({true, {}});
    early.type(products[1], 25);
    early.quotaDay.saveQuotas({true, {}});
    EXPECT_EQ(stored(products[0]), 40);
    EXPECT_EQ(stored(products[1]), 25);
    // A quota the user sets back to 0 is cleared, as read.
    early.type(products[1], 0);
    early.quotaDay.saveQuotas({true, {}});
    EXPECT_EQ(stored(products[1]), 0);
}

struct ConflictCase {
    const char* name;
    quota::ConflictChoice choice;
    double typed;    // what the earlier screen types over the quota stored since
    double expected; // stored and shown afterwards
};

class Conflicts : public SharedDay, public testing::WithParamInterface<ConflictCase> {};

// `loaded` is read before either administrator opens the day. After `late` stores 777, `early`
// types over product 2, so its save must report exactly one conflict carrying the loaded, stored
// and typed values and the login that stored them.
TEST_P(Conflicts, AreListedAndTheUsersChoiceIsWhatIsStored) {
    const ConflictCase& c = GetParam();
    const double loaded = stored(2);
    Administrator early(database, 1, day);
    Administrator late(database, 1, day);
    late.type(2, 777);
    late.quotaDay.saveQuotas({});

    early.choice = c.choice;
    early.type(2, c.typed);
    early.type(6, 444);
    early.quotaDay.saveQuotas({true, {}});
    ASSERT_EQ(early.shownConflicts.size(), 1u);
    const quota::QuotaConflict& conflict = early.shownConflicts.front();
    EXPECT_EQ(conflict.product, 2);
    EXPECT_EQ(conflict.part, 0);
    EXPECT_EQ(conflict.loaded, loaded);
    EXPECT_EQ(conflict.stored, 777);
    EXPECT_EQ(conflict.storedBy, QStringLiteral("demo_gerente"));
    EXPECT_EQ(conflict.typed, c.typed);
    EXPECT_FALSE(conflict.productName.isEmpty());

    EXPECT_EQ(stored(2), c.expected);
    EXPECT_EQ(early.shown(2), c.expected);
    // The conflict is answered while the save runs; product 6 is written in the same save
    // whichever choice was made.
    EXPECT_EQ(stored(6), 444) << "the save went on";
    EXPECT_FALSE(early.quotaDay.hasUnsavedQuotas());
}

std::string conflictCaseName(const testing::TestParamInfo<ConflictCase>& tested) {
    return tested.param.name;
}

// KeepTypedClear checks that a typed 0 wins even though the positive-only option is passed in the
// save.
INSTANTIATE_TEST_SUITE_P(
    Choices, Conflicts,
    testing::Values(ConflictCase{"TakeStored", quota::ConflictChoice::TakeStored, 111, 777},
                    ConflictCase{"KeepTyped", quota::ConflictChoice::KeepTyped, 111, 111},
                    ConflictCase{"KeepTypedClear", quota::ConflictChoice::KeepTyped, 0, 0}),
    conflictCaseName);

TEST_F(SharedDay, AFailingRowLeavesTheWholeSaveUnwrittenAndStillTyped) {
    const std::vector<int> products = unsoldWithoutQuota();
    ASSERT_EQ(products.size(), 3u);
    // The trigger refuses only products[1] at quantity 20. The loop below types 10, 20 and 30, so
    // the second row of the save fails.
    admin.exec("create function public.recusa() returns trigger language plpgsql as $$"
               " begin raise exception 'linha recusada'; end $$");
    admin.exec(
        "create trigger recusa before update or insert on vorta_ven.disponibilidade_produto for each row"
        " when (new.sequencial_produto = " +
        std::to_string(products[1]) + " and new.quantidade = 20) execute function public.recusa()");
    Administrator user(database, 1, day);
    for (std::size_t index = 0; index < products.size(); ++index)
        user.type(products[index], 10.0 * double(index + 1));
    // The refusal of one row throws out of the save. Every product stays at 0 in the database, and
    // the typed values are still unsaved and shown on the screen.
    EXPECT_THROW(user.quotaDay.saveQuotas({}), std::exception);
    for (const int product : products)
        EXPECT_EQ(stored(product), 0) << product;
    EXPECT_TRUE(user.quotaDay.hasUnsavedQuotas());
    EXPECT_EQ(user.shown(products[0]), 10);
}

} // namespace
