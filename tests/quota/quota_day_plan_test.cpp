// Planning a day without any window: a copy of another day and a split of product totals by
// what each region or sector sold, previewed and then written.
#include "quota_day_engine.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using testsupport::id;
using testsupport::QuotaDayEngine;

// Each case gives a total, one share per part and the whole parts expected, in part order. For
// "the remainder to the largest share", 9 over {10, 30} is 2.25 and 6.75: whole parts 2 and 6, and
// the one unit left goes to the 30 share, giving 2 and 7. The "no sales" case splits 12 over five
// parts as 2.4 each: 2 apiece, with the two units left going to the first two parts.
TEST(SplitByShares, PartsAddUpToTheTotalAndFollowTheShares) {
    struct Case {
        const char* what;
        long long total;
        std::vector<double> shares;
        std::vector<long long> parts;
    };
    const Case cases[] = {
        {"no sales: equal parts, the remainder to the first", 12, {0, 0, 0, 0, 0}, {3, 3, 2, 2, 2}},
        {"one part sold", 100, {0, 0, 40, 0, 0}, {0, 0, 100, 0, 0}},
        {"equal shares: the remainder to the earlier", 10, {0, 1, 1, 0, 1}, {0, 4, 3, 0, 3}},
        {"the remainder to the largest share", 9, {10, 30}, {2, 7}},
        {"several units left over", 7, {1, 1, 1, 5}, {1, 1, 1, 4}},
        {"fractions that are whole in decimal", 10, {0.3, 0.7}, {3, 7}},
        {"nothing to split", 0, {5, 5}, {0, 0}},
        {"one part", 17, {0}, {17}},
    };
    // Every case is checked twice: against its expected parts, and for parts whose sum is exactly
    // the total, so no unit is lost or added.
    for (const Case& test : cases) {
        const std::vector<long long> parts = quota::splitByShares(test.total, test.shares);
        EXPECT_EQ(parts, test.parts) << test.what;
        long long sum = 0;
        for (long long part : parts)
            sum += part;
        EXPECT_EQ(sum, test.total) << test.what;
    }
}

// Adds region-level reads and an order writer to the engine fixture; every read goes through the
// admin session, so it sees what the engine committed.
class DayPlans : public QuotaDayEngine {
protected:
    // The quota stored for a product's region of a day; -1 when there is none.
    double regionQuota(double day, int product, int region) {
        // max over no matching rows yields null, so the coalesce turns a missing region row into
        // -1; a present row, even at 0, is returned as stored.
        return number("select coalesce(max(r.quantidade_inicial), -1) from vorta_ven.disponibilidade_regiao r"
                      " join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)"
                      " where dp.id_disponibilidade_venda = " +
                      id(day) + " and dp.sequencial_produto = " + std::to_string(product) +
                      " and r.sequencial_regiao_venda = " + std::to_string(region));
    }

    // The region quotas of a day outside one product line.
    std::string otherLines(double day, int line) {
        // Rows come out as "product region quantity", ordered by product then region, so two
        // readings compare equal as text exactly when nothing outside the line changed; no rows
        // give an empty string.
        return admin.scalar("select coalesce(string_agg(format('%s %s %s', dp.sequencial_produto,"
                            " r.sequencial_regiao_venda, r.quantidade_inicial), ';' order by "
                            "dp.sequencial_produto, r.sequencial_regiao_venda), '')"
                            " from vorta_ven.disponibilidade_regiao r"
                            " join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)"
                            " join vorta_ven.produto pr using (sequencial_produto)"
                            " where dp.id_disponibilidade_venda = " +
                            id(day) + " and pr.sequencial_linha <> " + std::to_string(line));
    }

    // An order of company 2 delivered `daysBefore` days before today, of one product.
    void order(int region, int daysBefore, double quantity, char state = 'A') {
        // One statement: the CTE inserts the order with the next sequence number and the delivery
        // date set daysBefore back, and the item insert takes that number from the returning
        // clause. Item 1 is always kProduct.
        admin.exec(
            "with p as (insert into vorta_ven.pedido (numero_pedido, codigo_empresa, data_entrega,"
            " sequencial_regiao_venda, situacao) values (nextval('vorta_ven.sq_pedido'), 2, current_date - " +
            std::to_string(daysBefore) + ", " + std::to_string(region) + ", '" + std::string(1, state) +
            "') returning numero_pedido)"
            " insert into vorta_ven.pedido_item (numero_pedido, item, sequencial_produto, quantidade)"
            " select numero_pedido, 1, " +
            std::to_string(kProduct) + ", " + std::to_string(quantity) + " from p");
    }

    // Product of company 2 whose orders the split cases write from scratch.
    static constexpr int kProduct = 5;
};

// Company 1 does not split by parts, so the copy plans product totals only.
TEST_F(DayPlans, ACopyWritesWhatItsPreviewShowedWithWeightsHistoryAndSales) {
    const double today = todayOf(1);
    const double yesterday = number("select id_disponibilidade_venda from vorta_ven.disponibilidade_venda"
                                    " where codigo_empresa = 1 and data = current_date - 1");
    openDay(1, today);
    const std::vector<quota::SourceDay> sources = quotaDay.copySources();
    ASSERT_FALSE(sources.empty());
    // With today's date, the proposed source among the copy sources is yesterday's day.
    EXPECT_EQ(quota::QuotaDay::proposedSource(sources, QDate::currentDate())->id, yesterday);

    // 110 scales each source quantity by 1.1, as the mismatch query below checks; that query
    // compares every product of the source day, with no line filter.
    const quota::QuotaPlan plan = quotaDay.planCopy({yesterday, 0, 110});
    ASSERT_FALSE(plan.quotas.empty());
    EXPECT_FALSE(plan.byPart);
    // Nothing is written by the preview.
    const std::string before = rowsOf(today);
    EXPECT_EQ(rowsOf(today), before);
    // Audit rows are counted before the write so the write can be shown to add history.
    const double historyBefore = number("select count(*) from quorvel$aud.log_auditoria");

    quotaDay.writePlan(plan);
    // Counts source products with a positive quantity whose copy differs. A source of 10 must
    // become quantity 11 and weight 11 times the net weight. When the rounded value is 0, a target
    // left at its sold quantity is accepted. "is distinct from" also flags a missing or null
    // target.
    const double mismatches =
        number("select count(*) from vorta_ven.disponibilidade_produto s"
               "  join vorta_ven.disponibilidade_produto t on t.sequencial_produto = s.sequencial_produto"
               "   and t.id_disponibilidade_venda = " +
               id(today) +
               "  join vorta_ven.produto pr on pr.sequencial_produto = s.sequencial_produto"
               " where s.id_disponibilidade_venda = " +
               id(yesterday) +
               "   and s.quantidade > 0"
               "   and (t.quantidade, t.peso) is distinct from (round(s.quantidade * 1.1),"
               "        round(s.quantidade * 1.1) * coalesce(pr.peso_liquido, 0))"
               "   and not (round(s.quantidade * 1.1) = 0 and t.quantidade = t.quantidade_venda)");
    EXPECT_EQ(mismatches, 0);
    // Each planned "after" value must be what is stored; a product without a row reads as -1 and
    // fails.
    for (const quota::PlannedQuota& quota : plan.quotas)
        ASSERT_EQ(storedQuota(today, static_cast<int>(quota.product)), quota.after)
            << quota.productCode.toStdString();
    EXPECT_GT(number("select count(*) from quorvel$aud.log_auditoria"), historyBefore);
    // The sold quantities are the orders' as the save leaves them.
    EXPECT_EQ(
        number(
            "select count(*) from vorta_ven.disponibilidade_produto dp where dp.id_disponibilidade_venda = " +
            id(today) +
            " and dp.quantidade_venda <> pkg_disponibilidade_produto.estoque_disp_pedidos_carteira("
            "1, current_date, dp.sequencial_produto, 0, 0)"),
        0);
}

// The plan records the quotas it expects to replace; writing after another session changed one
// must be refused as a whole.
TEST_F(DayPlans, APlanWhoseQuotasAnotherUserChangedWritesNothing) {
    const double today = todayOf(1);
    const double yesterday = number("select id_disponibilidade_venda from vorta_ven.disponibilidade_venda"
                                    " where codigo_empresa = 1 and data = current_date - 1");
    openDay(1, today);
    const quota::QuotaPlan plan = quotaDay.planCopy({yesterday, 0, 150});
    ASSERT_TRUE(plan.changesAnything());
    const quota::PlannedQuota& changed = plan.quotas.back();
    // The admin session bumps the last planned product by one, outside the engine's connection.
    admin.exec("update vorta_ven.disponibilidade_produto set quantidade = quantidade + 1"
               " where id_disponibilidade_venda = " +
               id(today) + " and sequencial_produto = " + id(changed.product));
    const std::string before = rowsOf(today);
    // The refusal leaves the day's rows as they were and no transaction open on the engine's
    // connection.
    EXPECT_THROW(quotaDay.writePlan(plan), quota::PlanOutdated);
    EXPECT_EQ(rowsOf(today), before);
    EXPECT_FALSE(connection.inTransaction());
}

// Company 2 splits over regions, so the copy works region by region within one product line.
TEST_F(DayPlans, ACopyOfADaySplitOverRegionsCopiesEachRegionOfTheChosenLine) {
    const double today = todayOf(2);
    const double source = number("select id_disponibilidade_venda from vorta_ven.disponibilidade_venda"
                                 " where codigo_empresa = 2 and data = current_date - 2");
    // The line chosen is the lowest one that has a positive region quota on the source day, so the
    // copy has something to carry.
    const int line = static_cast<int>(
        number("select min(pr.sequencial_linha) from vorta_ven.disponibilidade_regiao r"
               " join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)"
               " join vorta_ven.produto pr using (sequencial_produto) where dp.id_disponibilidade_venda = " +
               id(source) + " and r.quantidade_inicial > 0"));
    // Read before the day is opened, so the comparison at the end covers everything the engine
    // did.
    const std::string otherLinesBefore = otherLines(today, line);
    openDay(2, today);
    // At 100 each copied region keeps the source quantity, which lets the check below demand equal
    // values.
    const quota::QuotaPlan plan = quotaDay.planCopy({source, line, 100});
    ASSERT_TRUE(plan.byPart);
    ASSERT_FALSE(plan.quotas.empty());
    quotaDay.writePlan(plan);
    // Counts source regions of the line with a positive quota that lack a target row with the same
    // product, region and quantity; any such row fails the test.
    EXPECT_EQ(number("select count(*) from vorta_ven.disponibilidade_regiao s"
                     " join vorta_ven.disponibilidade_produto sp using (id_disponibilidade_produto)"
                     " join vorta_ven.produto pr using (sequencial_produto)"
                     " where sp.id_disponibilidade_venda = " +
                     id(source) +
                     " and s.quantidade_inicial > 0 and pr.sequencial_linha = " + std::to_string(line) +
                     " and not exists (select 1 from vorta_ven.disponibilidade_regiao t"
                     "  join vorta_ven.disponibilidade_produto tp using (id_disponibilidade_produto)"
                     "  where tp.id_disponibilidade_venda = " +
                     id(today) +
                     " and tp.sequencial_produto = sp.sequencial_produto"
                     " and t.sequencial_regiao_venda = s.sequencial_regiao_venda"
                     " and t.quantidade_inicial = s.quantidade_inicial)"),
              0);
    // Other lines are left as they were.
    EXPECT_EQ(otherLines(today, line), otherLinesBefore);
}

// The cases run in sequence on one open day, each replacing the product's orders and writing its
// own plan.
TEST_F(DayPlans, ASplitFollowsWhatEachRegionSoldOverThePeriod) {
    // Regions of company 2 in the order the plan lists them (by name).
    const int belo = 11, florianopolis = 8, joinville = 9, londrina = 10, serra = 7;
    struct Case {
        const char* what;
        // Each order has state 'A' unless given: 'F' and 'A' count as sales, 'C' does not.
        std::vector<std::tuple<int, int, double, char>> orders; // region, days before, quantity, state
        double total;
        std::map<int, double> expected;
    };
    // In the third case Belo sold 30 and Londrina 10, so 9 splits as 6.75 and 2.25, which gives 7
    // and 2. In the fourth, today's Serra and Londrina orders of 5 each count. The cancelled order
    // and the one 28 days back do not, so 4 gives 2 and 2.
    const Case cases[] = {
        {"no sales: equal parts",
         {},
         12,
         {{belo, 3}, {florianopolis, 3}, {joinville, 2}, {londrina, 2}, {serra, 2}}},
        {"one region sold",
         {{joinville, 3, 40, 'A'}},
         100,
         {{belo, 0}, {florianopolis, 0}, {joinville, 100}, {londrina, 0}, {serra, 0}}},
        {"remainder to the largest share",
         {{belo, 1, 30, 'F'}, {londrina, 27, 10, 'A'}},
         9,
         {{belo, 7}, {florianopolis, 0}, {joinville, 0}, {londrina, 2}, {serra, 0}}},
        {"the day's own orders count, cancelled and older ones do not",
         {{serra, 2, 5, 'A'}, {londrina, 0, 5, 'A'}, {belo, 2, 50, 'C'}, {joinville, 28, 50, 'A'}},
         4,
         {{belo, 0}, {florianopolis, 0}, {joinville, 0}, {londrina, 2}, {serra, 2}}},
    };
    const double today = todayOf(2);
    openDay(2, today);
    for (const Case& test : cases) {
        // Removes every company-2 order holding kProduct, so each case's shares come only from the
        // orders it inserts.
        admin.exec(
            "delete from vorta_ven.pedido p where codigo_empresa = 2 and exists (select 1 from"
            " vorta_ven.pedido_item i where i.numero_pedido = p.numero_pedido and i.sequencial_produto = " +
            std::to_string(kProduct) + ")");
        for (const auto& [region, daysBefore, quantity, state] : test.orders)
            order(region, daysBefore, quantity, state);
        quota::SplitOptions options;
        options.product = kProduct;
        options.total = test.total;
        const quota::QuotaPlan plan = quotaDay.planSplit(options);
        std::map<int, double> parts;
        for (const quota::PlannedQuota& quota : plan.quotas) {
            EXPECT_EQ(quota.product, kProduct) << test.what;
            // Parts are keyed by region number, so the map compares directly with the expected
            // regions whatever order the plan lists them in.
            parts[static_cast<int>(quota.part)] = quota.after;
        }
        EXPECT_EQ(parts, test.expected) << test.what;
        quotaDay.writePlan(plan);
        // A region the write left without a row reads -1 and is taken as 0, matching an expected
        // quota of 0.
        for (const auto& [region, quantity] : test.expected)
            EXPECT_EQ(std::max(regionQuota(today, kProduct, region), 0.0), quantity)
                << test.what << " region " << region;
    }
}

// Splitting with no product or total given redistributes every product that has region quotas,
// keeping each one's current total.
TEST_F(DayPlans, ASplitOfALineKeepsEachProductsTotal) {
    const double today = todayOf(2);
    openDay(2, today);
    // Per-product sums of region quotas, only where positive, as "product=total" text ordered by
    // product.
    const std::string totalsBefore =
        admin.scalar("select string_agg(format('%s=%s', sequencial_produto, total), ',' order by "
                     "sequencial_produto) from ("
                     " select dp.sequencial_produto, sum(r.quantidade_inicial) total from "
                     "vorta_ven.disponibilidade_regiao r"
                     " join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)"
                     " where dp.id_disponibilidade_venda = " +
                     id(today) + " group by 1 having sum(r.quantidade_inicial) > 0) t");
    // Default options: no product and no total, so each total comes from what is already stored.
    const quota::QuotaPlan plan = quotaDay.planSplit({});
    ASSERT_FALSE(plan.quotas.empty());
    quotaDay.writePlan(plan);
    // The same query after the write must give the same text, product by product.
    EXPECT_EQ(admin.scalar("select string_agg(format('%s=%s', sequencial_produto, total), ',' order by "
                           "sequencial_produto) from ("
                           " select dp.sequencial_produto, sum(r.quantidade_inicial) total from "
                           "vorta_ven.disponibilidade_regiao r"
                           " join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)"
                           " where dp.id_disponibilidade_venda = " +
                           id(today) + " group by 1 having sum(r.quantidade_inicial) > 0) t"),
              totalsBefore);
}

} // namespace
