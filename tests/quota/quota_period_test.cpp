// A period of quota days without any window: its dates and rows, and its plans (a spread by the
// weekday pattern of sales, a week's copy, a carry-over) previewed and written all or nothing.
#include "db/connection.h"
#include "engine/quota_period.h"
#include "test_database.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

std::string text(double value) {
    return std::to_string(static_cast<long long>(value));
}

class QuotaPeriods : public testing::Test {
protected:
    void SetUp() override {
        connection.adopt(host.handle());
        // The product's figures are the tests' own: no campaign reserves it, no order names it.
        admin.exec(
            "delete from vorta_ven.campanha_fifo_item where sequencial_produto = " + text(kProduct) +
            "; delete from vorta_ven.pedido_item where sequencial_produto = " + text(kProduct) +
            "; update vorta_ven.disponibilidade_produto set quantidade_venda = 0, quantidade_campanha = 0"
            "  where sequencial_produto = " +
            text(kProduct));
    }

    double number(const std::string& sql) { return std::stod(admin.scalar(sql)); }

    // The ordinary day of company 1 `offset` days from today; 0 when there is none.
    double dayAt(int offset) {
        return number("select coalesce(max(id_disponibilidade_venda), 0) from vorta_ven.disponibilidade_venda"
                      " where codigo_empresa = 1 and id_campanha_fifo is null and data = current_date + " +
                      std::to_string(offset));
    }

    // Stores the product's quota and sold units on company 1's ordinary day `offset` days from
    // today, as the server's own writes would have left them.
    void store(int offset, double quota, double sold) {
        const std::string day = text(dayAt(offset));
        admin.exec(
            "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto,"
            " id_disponibilidade_venda, sequencial_produto, quantidade, peso, quantidade_venda, peso_venda,"
            " quantidade_campanha, peso_campanha)"
            " values (nextval('vorta_ven.sq_disponibilidade_produto'), " +
            day + ", " + text(kProduct) + ", " + text(quota) + ", 0, " + text(sold) +
            ", 0, 0, 0)"
            " on conflict (id_disponibilidade_venda, sequencial_produto) do update"
            " set quantidade = excluded.quantidade, quantidade_venda = excluded.quantidade_venda,"
            " quantidade_campanha = 0");
    }

    // The product's stored quota on company 1's date `offset` days from today; -1 without one.
    double stored(int offset) {
        return number("select coalesce(max(dp.quantidade), -1) from vorta_ven.disponibilidade_produto dp"
                      " join vorta_ven.disponibilidade_venda dv using (id_disponibilidade_venda)"
                      " where dv.codigo_empresa = 1 and dv.id_campanha_fifo is null"
                      " and dv.data = current_date + " +
                      std::to_string(offset) + " and dp.sequencial_produto = " + text(kProduct));
    }

    // An open order of the product for company 1 delivered on a date.
    void order(const QDate& delivery, double quantity) {
        admin.exec("with p as (insert into vorta_ven.pedido (numero_pedido, codigo_empresa, data_entrega,"
                   " sequencial_regiao_venda) select nextval('vorta_ven.sq_pedido'), 1, '" +
                   delivery.toString(Qt::ISODate).toStdString() +
                   "', min(sequencial_regiao_venda) from vorta_fin.regiao_venda where codigo_empresa = 1"
                   " returning numero_pedido)"
                   " insert into vorta_ven.pedido_item (numero_pedido, item, sequencial_produto, quantidade)"
                   " select numero_pedido, 1, " +
                   text(kProduct) + ", " + text(quantity) + " from p");
    }

    // The plan's quotas of the product by date offset from today.
    std::map<int, double> afterByDate(const quota::PeriodPlan& plan) {
        std::map<int, double> after;
        const int row = period.rowIndex(kProduct);
        for (const quota::PlannedCell& cell : plan.cells)
            if (cell.row == row)
                after[static_cast<int>(QDate::currentDate().daysTo(period.days()[cell.day].date))] =
                    cell.after;
        return after;
    }

    static constexpr double kProduct = 7;

    testsupport::TestDatabase database;
    testsupport::PgConnection admin = database.connect();
    testsupport::PgConnection host = database.connect("demo_gerente");
    db::Connection connection;
    quota::QuotaPeriod period{connection};
};

TEST_F(QuotaPeriods, TheDatesShowTheirDayLockCampaignOrNoneAndTheRowsFollowTheLines) {
    // Company 1: ordinary days from two days ago; the date after today has only its campaign day.
    admin.exec("delete from vorta_ven.disponibilidade_venda where id_disponibilidade_venda = " +
               text(dayAt(1)));
    const QDate today = QDate::currentDate();
    period.load(1, today.addDays(-3), today.addDays(5));
    ASSERT_EQ(period.days().size(), 9u);
    struct Expected {
        int offset;
        bool exists;
        bool campaign;
        bool locked;
    };
    const Expected expected[] = {{-3, false, false, true}, {-2, true, false, true}, {-1, true, false, true},
                                 {0, true, false, false},  {1, true, true, true},   {2, true, false, false},
                                 {3, true, false, false},  {4, true, false, false}, {5, false, false, false}};
    for (const Expected& date : expected) {
        const quota::PeriodDay& day = period.days()[static_cast<std::size_t>(date.offset + 3)];
        EXPECT_EQ(day.date, today.addDays(date.offset));
        EXPECT_EQ(day.exists(), date.exists) << date.offset;
        EXPECT_EQ(day.campaignDay(), date.campaign) << date.offset;
        EXPECT_EQ(day.locked, date.locked) << date.offset;
        EXPECT_EQ(day.writable(), !date.locked && !date.campaign) << date.offset;
    }
    EXPECT_EQ(period.carryOverRule(), quota::CarryOverRule::Unsold);
    EXPECT_EQ(
        static_cast<double>(period.rows().size()),
        number("select count(*) from vorta_ven.produto pr join vorta_mat.material m using (codigo_material)"
               " where m.situacao = 'D' and m.tipo_material = 'P'"));
    // The lines' rows follow each other and add up to every row; a line total is its rows' sum.
    int rows = 0;
    for (std::size_t group = 0; group < period.lines().size(); ++group) {
        const quota::LineGroup& line = period.lines()[group];
        EXPECT_EQ(line.firstRow, rows);
        rows += line.rowCount;
        double sum = 0;
        for (int row = line.firstRow; row < line.firstRow + line.rowCount; ++row) {
            EXPECT_EQ(period.rows()[static_cast<std::size_t>(row)].line, line.line);
            sum += period.cell(row, 3).quota;
        }
        EXPECT_EQ(period.lineTotal(static_cast<int>(group), 3).quota, sum);
    }
    EXPECT_EQ(rows, static_cast<int>(period.rows().size()));
    // Today's cells are the day's stored figures.
    EXPECT_EQ(number("select sum(quantidade) from vorta_ven.disponibilidade_produto where "
                     "id_disponibilidade_venda = " +
                     text(dayAt(0))),
              [&] {
                  double sum = 0;
                  for (int row = 0; row < static_cast<int>(period.rows().size()); ++row)
                      sum += period.cell(row, 3).quota;
                  return sum;
              }());
    EXPECT_THROW(period.load(1, today, today.addDays(31)), quota::PeriodRangeError);
    EXPECT_THROW(period.load(1, today, today.addDays(-1)), quota::PeriodRangeError);
}

TEST_F(QuotaPeriods, ATotalIsSpreadByTheWeekdayPatternOfTheLastWeeksSalesInWholeUnits) {
    const QDate start = QDate::currentDate();
    // The weekday of a date `offset` days into the period, over each of the four weeks before it.
    const auto sellOn = [&](int offset, double quantity) {
        for (int week = 1; week <= 4; ++week)
            order(start.addDays(offset - 7 * week), quantity);
    };
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> sales; // period offset, units per week
        double total;
        std::vector<double> parts; // by period offset 0..6
    };
    const Case cases[] = {
        {"no sales: equal parts, the remainder to the earlier dates", {}, 10, {2, 2, 2, 1, 1, 1, 1}},
        {"one weekday only", {{2, 5}}, 20, {0, 0, 20, 0, 0, 0, 0}},
        {"two weekdays 1:3", {{0, 1}, {4, 3}}, 40, {10, 0, 0, 0, 30, 0, 0}},
        {"remainders to the largest share", {{1, 1}, {3, 1}, {5, 1}}, 10, {0, 4, 0, 3, 0, 3, 0}},
    };
    for (const Case& test : cases) {
        admin.exec("delete from vorta_ven.pedido_item where sequencial_produto = " + text(kProduct));
        for (const auto& [offset, quantity] : test.sales)
            sellOn(offset, quantity);
        period.load(1, start, start.addDays(6));
        const int row = period.rowIndex(kProduct);
        ASSERT_GE(row, 0);
        const quota::PeriodPlan plan = period.planSpread({{row}, {0, 1, 2, 3, 4, 5, 6}}, test.total);
        double sum = 0;
        for (int offset = 0; offset < 7; ++offset) {
            const auto after = afterByDate(plan);
            const double part = after.count(offset) ? after.at(offset) : period.cell(row, offset).quota;
            EXPECT_EQ(part, test.parts[static_cast<std::size_t>(offset)]) << test.what << ", date " << offset;
            sum += part;
        }
        EXPECT_EQ(sum, test.total) << test.what;
    }
}

TEST_F(QuotaPeriods, ASpreadCreatesTheMissingDatesAndWritesWhatItsPreviewShowed) {
    const QDate start = QDate::currentDate();
    period.load(1, start, start.addDays(6));
    ASSERT_FALSE(period.days()[6].exists());
    const int row = period.rowIndex(kProduct);
    const double historyBefore = number("select count(*) from vorta.parametro_log");
    const quota::PeriodPlan plan = period.planSpread({{row}, {0, 1, 2, 3, 4, 5, 6}}, 70);
    ASSERT_TRUE(plan.changesAnything());
    EXPECT_EQ(stored(6), -1); // the preview wrote nothing
    period.write(plan);
    for (int offset = 0; offset < 7; ++offset)
        EXPECT_EQ(stored(offset), 10) << offset;
    EXPECT_GT(dayAt(6), 0);
    EXPECT_GT(number("select count(*) from vorta.parametro_log"), historyBefore);
    EXPECT_FALSE(connection.inTransaction());
    period.reload();
    EXPECT_TRUE(period.days()[6].exists());
    EXPECT_EQ(period.cell(row, 6).quota, 10);
}

TEST_F(QuotaPeriods, AWeekIsCopiedOntoTheNextWithAPercentage) {
    const QDate start = QDate::currentDate().addDays(-2);
    // Source week: two days ago to four days ahead; the copy lands from five days ahead.
    for (const auto& [offset, quota] :
         std::map<int, double>{{-2, 10}, {-1, 0}, {0, 15}, {1, 0}, {2, 0}, {3, 0}, {4, 7}})
        store(offset, quota, 0);
    period.load(1, start.addDays(7), start.addDays(13));
    const quota::PeriodPlan plan = period.planWeekCopy(start, 110);
    const std::map<int, double> after = afterByDate(plan);
    // 10 -> 11, 15 -> 16.5 -> 17 (halves away from zero), 7 -> 7.7 -> 8; a quota of 0 is not copied.
    EXPECT_EQ(after, (std::map<int, double>{{5, 11}, {7, 17}, {11, 8}}));
    period.write(plan);
    EXPECT_EQ(stored(5), 11);
    EXPECT_EQ(stored(7), 17);
    EXPECT_EQ(stored(11), 8);
    EXPECT_EQ(stored(6), -1);
}

TEST_F(QuotaPeriods, CarryOverFollowsTheRuleAcrossLockedCampaignAndMissingDates) {
    // Dates -2 and -1 are locked, +1 is a campaign day only, +3 has no day: the open dates are
    // 0, +2, +3 and +4.
    for (const int offset : {1, 3})
        admin.exec("delete from vorta_ven.disponibilidade_venda where id_disponibilidade_venda = " +
                   text(dayAt(offset)));
    store(-2, 10, 4);
    store(-1, 5, 8);
    store(0, 20, 2);
    store(2, 6, 0);
    store(4, 1, 0);
    const QDate today = QDate::currentDate();
    struct Case {
        const char* what;
        quota::CarryOverRule rule;
        int first;
        int last; // offsets from today
        std::map<int, double> after;
    };
    const Case cases[] = {
        {"unsold of the locked dates to today", quota::CarryOverRule::Unsold, -2, -1, {{0, 26}}},
        {"unsold passed on past the campaign day, today keeping what it sold",
         quota::CarryOverRule::Unsold,
         -2,
         0,
         {{0, 2}, {2, 30}}},
        {"unsold to a date without a day", quota::CarryOverRule::Unsold, 2, 2, {{2, 0}, {3, 6}}},
        {"the last open date keeps its unsold", quota::CarryOverRule::Unsold, 4, 4, {}},
        {"overrun of a locked date taken from today", quota::CarryOverRule::Overrun, -2, -1, {{0, 17}}},
        {"nothing with the rule none", quota::CarryOverRule::None, -2, 4, {}},
    };
    period.load(1, today.addDays(-2), today.addDays(4));
    for (const Case& test : cases) {
        const int first = period.dayIndex(today.addDays(test.first));
        const int last = period.dayIndex(today.addDays(test.last));
        const quota::PeriodPlan plan = period.planCarryOver(first, last, test.rule);
        EXPECT_EQ(plan.kind, quota::PlanKind::CarryOver);
        EXPECT_EQ(afterByDate(plan), test.after) << test.what;
    }
    // The company's own rule (unsold) is the default; written, the carried quantities are stored.
    period.write(period.planCarryOver(0, period.dayIndex(today.addDays(2))));
    EXPECT_EQ(stored(0), 2);
    EXPECT_EQ(stored(2), 0);
    EXPECT_EQ(stored(3), 30);
    EXPECT_EQ(stored(-2), 10);
}

TEST_F(QuotaPeriods, ARefusalOnALaterDateLeavesEveryDateAsItWas) {
    const QDate today = QDate::currentDate();
    store(0, 3, 0);
    period.load(1, today, today.addDays(6));
    const int row = period.rowIndex(kProduct);
    const quota::PeriodPlan plan = period.planSameQuota({{row}, {0, 6}}, 9);
    ASSERT_EQ(plan.cells.size(), 2u);
    // Another user creates the last date's day after the preview: its creation is refused.
    admin.exec("insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, data, codigo_empresa)"
               " values (nextval('vorta_ven.sq_disponibilidade_venda'), current_date + 6, 1)");
    const double days = number("select count(*) from vorta_ven.disponibilidade_venda");
    EXPECT_ANY_THROW(period.write(plan));
    EXPECT_EQ(stored(0), 3);
    EXPECT_EQ(stored(6), -1);
    EXPECT_EQ(number("select count(*) from vorta_ven.disponibilidade_venda"), days);
    EXPECT_FALSE(connection.inTransaction());
}

TEST_F(QuotaPeriods, AQuotaAnotherUserChangedAfterThePreviewWritesNothing) {
    const QDate today = QDate::currentDate();
    store(0, 3, 0);
    store(2, 4, 0);
    period.load(1, today, today.addDays(6));
    const int row = period.rowIndex(kProduct);
    const quota::PeriodPlan plan = period.planSameQuota({{row}, {0, 2}}, 9);
    store(2, 5, 0);
    EXPECT_THROW(period.write(plan), quota::PlanOutdated);
    EXPECT_EQ(stored(0), 3);
    EXPECT_EQ(stored(2), 5);
}

TEST_F(QuotaPeriods, ByRegionNewDatesOfACompanyJudgedByItsLatestDayAreCreatedInOrder) {
    // Company 2 splits its quotas over regions and keeps only its latest day (today) open.
    const QDate today = QDate::currentDate();
    host.exec("call pkg_vorta.set_empresa(2)");
    period.load(2, today.addDays(-1), today.addDays(2));
    ASSERT_TRUE(period.byPart());
    EXPECT_TRUE(period.days()[0].locked);
    EXPECT_FALSE(period.days()[1].locked);
    EXPECT_FALSE(period.days()[2].exists());
    const double region = number("select min(sequencial_regiao_venda) from vorta_fin.regiao_venda"
                                 " where codigo_empresa = 2");
    const int row = period.rowIndex(kProduct, region);
    ASSERT_GE(row, 0);
    EXPECT_EQ(period.rows()[static_cast<std::size_t>(row)].part, region);
    const quota::PeriodPlan plan = period.planSameQuota({{row}, {0, 1, 2, 3}}, 12);
    EXPECT_EQ(plan.cells.size(), 3u); // the locked date is left out
    period.write(plan);
    // Each date has the region's quota, and the product's total is the sum of its regions.
    for (const int offset : {0, 1, 2}) {
        const std::string ofDate = " join vorta_ven.disponibilidade_venda dv using (id_disponibilidade_venda)"
                                   " where dv.codigo_empresa = 2 and dv.data = current_date + " +
                                   std::to_string(offset) + " and dp.sequencial_produto = " + text(kProduct);
        EXPECT_EQ(
            number("select coalesce(max(r.quantidade_inicial), -1) from vorta_ven.disponibilidade_regiao r"
                   " join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)" +
                   ofDate + " and r.sequencial_regiao_venda = " + text(region)),
            12)
            << offset;
        EXPECT_EQ(number("select max(dp.quantidade) - (select sum(r.quantidade_inicial)"
                         " from vorta_ven.disponibilidade_regiao r"
                         " where r.id_disponibilidade_produto = max(dp.id_disponibilidade_produto))"
                         " from vorta_ven.disponibilidade_produto dp" +
                         ofDate),
                  0)
            << offset;
    }
}

} // namespace
