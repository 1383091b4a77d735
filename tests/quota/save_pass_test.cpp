#include "detail_session.h"
#include "errors/tf_erro.h"
#include "gui_support.h"
#include "ui/error_guard.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace quotatest;

// Two open days of company 1 (quotas per product, each day judged by its own date), 970 in
// 30 days and 971 the day after, with the same rows: product 1 (line Laticínios, quota 10,
// a region row of 5), product 2 (Laticínios, quota 4, net weight 1.2345), product 51 (line
// Massas, quota 12), product 101 (line Biscoitos, quota 5, 3 sold in the order book, 4 held
// for campaigns). Product 52 (Massas) has no row. Nothing else of the days has a row, and
// nothing else is on order for their dates.
class SavePass : public testing::Test {
protected:
    void SetUp() override {
        admin.exec(
            "insert into vorta_ven.disponibilidade_venda values (970, 1, current_date + 30, null),"
            " (971, 1, current_date + 31, null);"
            "update vorta_ven.produto set peso_liquido = 1.2345 where sequencial_produto = 2;"
            "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, "
            "id_disponibilidade_venda,"
            " sequencial_produto, quantidade, peso, quantidade_venda, peso_venda, quantidade_campanha, "
            "peso_campanha)"
            " select d * 1000 + p, d, p, q, w, s, s * 0.2, c, c * 0.2"
            "   from (values (1, 10, 2, 0, 0), (2, 4, 4.938, 0, 0), (51, 12, 2.4, 0, 0), (101, 5, 1, 3, 4))"
            "        v (p, q, w, s, c)"
            "  cross join (values (970), (971)) days (d);"
            "insert into vorta_ven.disponibilidade_regiao values (970001, 970001, 1, 5, 0, 0),"
            " (971001, 971001, 1, 5, 0, 0);"
            "insert into vorta_ven.pedido values (900001, 1, current_date + 30, 1, 'A'),"
            " (900002, 1, current_date + 31, 1, 'A');"
            "insert into vorta_ven.pedido_item values (900001, 1, 101, 3), (900002, 1, 101, 3)");
    }

    // Quota/weight of the day's rows of products 1, 2, 51, 52 and 101 and the quota of product
    // 1's region row, as committed.
    std::string quotasOf(int day) {
        return admin.scalar(
            "select string_agg(dp.sequencial_produto || ':' || trim_scale(dp.quantidade) || '/' ||"
            "                  trim_scale(dp.peso), ' ' order by dp.sequencial_produto) || ' r1:' ||"
            "       coalesce((select trim_scale(dr.quantidade_inicial)::text"
            "                   from vorta_ven.disponibilidade_regiao dr"
            "                  where dr.id_disponibilidade_produto = $1::numeric * 1000 + 1), '-')"
            "  from vorta_ven.disponibilidade_produto dp"
            " where dp.id_disponibilidade_venda = $1::numeric and dp.sequencial_produto in (1, 2, 51, 52, "
            "101)",
            {std::to_string(day)});
    }

    testsupport::TestDatabase database;
    testsupport::PgConnection admin = database.connect();
    Session session{database, "demo_gerente"};
    testsupport::ScriptedPrompts prompts;
};

// Ticks "Filtrar Linha" and picks a line in its list, as a user does.
void filterLine(Detail& detail, const QString& line) {
    detail.ckbFiltrarLinha->click();
    const int index = detail.cmbLinhaProduto->findText(line);
    ASSERT_GE(index, 0) << line.toStdString();
    detail.cmbLinhaProduto->setCurrentIndex(index);
    emit detail.cmbLinhaProduto->activated(index);
}

struct SaveCase {
    const char* name;
    const char* line; // picked with "Filtrar Linha"; none: no line filter
    bool dynamicFilters;
    std::vector<std::pair<double, double>> typed; // product, quota
    const char* stored;
};

// Test names and failure messages name the case.
void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveWhatTheGridShows : public SavePass, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveWhatTheGridShows, AndClearTheUnsoldUnlistedQuotas) {
    const SaveCase& c = GetParam();
    onDetailScreen(session, 1, 970, [&](Detail& detail) {
        if (c.line)
            filterLine(detail, QString::fromUtf8(c.line));
        else if (c.dynamicFilters)
            detail.ckbFiltrosDinamicos->click();
        ASSERT_EQ(detail.ckbFiltrosDinamicos->isChecked(), c.dynamicFilters);
        if (c.line) {
            ASSERT_LT(positionOf(detail.day().Q_Produto, "SEQUENCIAL_PRODUTO", 51), 0);
        }
        for (const auto& [product, quota] : c.typed)
            ASSERT_TRUE(typeProductQuota(detail, product, quota)) << product;
        detail.B_Grava->click();
        EXPECT_FALSE(detail.isVisible());
    });
    EXPECT_EQ(quotasOf(970), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveWhatTheGridShows,
    testing::Values(
        // Only quotas above 0 are listed: product 1 is cleared with its region row, product 52
        // gets no row.
        SaveCase{"DynamicFilters", nullptr, true, {{1, 0}}, "1:0/0 2:4/4.938 51:12/2.4 101:5/1 r1:0"},
        // Every product is written: product 1 keeps its region row, product 52 gets a row.
        SaveCase{
            "NoDynamicFilters", nullptr, false, {{1, 0}}, "1:0/0 2:4/4.938 51:12/2.4 52:0/0 101:5/1 r1:5"},
        // The clear-out stays within the line: product 51 is not on screen and keeps its quota.
        SaveCase{"LineFilter", "Laticínios", true, {{1, 0}}, "1:0/0 2:4/4.938 51:12/2.4 101:5/1 r1:0"},
        // Nothing listed: every unsold quota of the line is cleared.
        SaveCase{"EmptyList", "Laticínios", true, {{1, 0}, {2, 0}}, "1:0/0 2:0/0 51:12/2.4 101:5/1 r1:0"},
        // Written as shown, read back with the workstation's separators: whole units, weights
        // to three decimals (7.6 x 1.2345 = 9.3822 shows "9,382"; 1234.4 shows "1.234").
        SaveCase{"AsShown",
                 nullptr,
                 true,
                 {{2, 7.6}, {51, 1234.4}},
                 "1:10/2 2:8/9.382 51:1234/246.88 101:5/1 r1:5"}),
    [](const testing::TestParamInfo<SaveCase>& param) { return std::string(param.param.name); });

TEST_F(SavePass, TheButtonSavesAndClosesAReloadSavesAndKeepsTheScreenOpen) {
    struct Case {
        const char* how;
        double quota;
        bool byButton;
    };
    for (const Case& c : {Case{"button", 9, true}, Case{"reload", 6, false}}) {
        onDetailScreen(session, 1, 970, [&](Detail& detail) {
            ASSERT_TRUE(typeProductQuota(detail, 2, c.quota));
            if (c.byButton)
                detail.B_Grava->click();
            else
                detail.ckbFiltrosDinamicos->click(); // reloads the rows
            EXPECT_EQ(detail.isVisible(), !c.byButton) << c.how;
            if (!c.byButton) {
                EXPECT_FALSE(detail.day().Q_Produto.updatesPending());
                EXPECT_EQ(shown(*detail.grdProdutos,
                                positionOf(detail.day().Q_Produto, "SEQUENCIAL_PRODUTO", 2), "QUANTIDADE"),
                          QString::number(c.quota));
            }
        });
        EXPECT_EQ(admin.scalar("select trim_scale(quantidade) from vorta_ven.disponibilidade_produto"
                               " where id_disponibilidade_produto = 970002"),
                  std::to_string(static_cast<int>(c.quota)))
            << c.how;
    }
}

TEST_F(SavePass, AQuotaBelowSoldAndCampaignIsWrittenAndListedOnce) {
    admin.exec("update vorta_ven.disponibilidade_produto set quantidade = 6 where id_disponibilidade_produto "
               "= 970101");
    onDetailScreen(session, 1, 970, [&](Detail& detail) {
        EXPECT_TRUE(detail.btnVisualizar->isHidden());
        ASSERT_TRUE(typeProductQuota(detail, 101, 5));
        detail.B_Grava->click();
        EXPECT_FALSE(detail.btnVisualizar->isHidden());
        QStringList listed;
        db::Dataset& list = detail.day().cds_Inconsistencias;
        auto number = [&list](const char* field) { return list.fieldByName(QLatin1String(field)).asFloat(); };
        for (list.first(); !list.eof(); list.next())
            listed.append(QStringLiteral("%1 %2/%3 %4/%5 %6/%7")
                              .arg(number("CODIGO_PRODUTO"))
                              .arg(number("QUANTIDADE"))
                              .arg(number("PESO"))
                              .arg(number("QUANTIDADE_VENDA"))
                              .arg(number("PESO_VENDA"))
                              .arg(number("QUANTIDADE_CAMPANHA"))
                              .arg(number("PESO_CAMPANHA")));
        EXPECT_EQ(listed, QStringList{"1101 5/1 3/0.6 4/0.8"});
    });
    EXPECT_EQ(quotasOf(970), "1:10/2 2:4/4.938 51:12/2.4 52:0/0 101:5/1 r1:5");
}

TEST_F(SavePass, AWriteThatFailsRollsTheWholePassBackAndReachesTheErrorWindow) {
    admin.exec("create function public.recusa_produto() returns trigger language plpgsql as $$"
               " begin raise exception 'VORTA-20999: Produto % recusado.', new.sequencial_produto; end $$;"
               "create trigger recusa_produto before update on vorta_ven.disponibilidade_produto for each row"
               " when (new.sequencial_produto = 2 and new.id_disponibilidade_venda = 970)"
               " execute function public.recusa_produto()");
    const std::string before = quotasOf(970);
    TF_Erro errorWindow;
    errorWindow.setDatabase(&session.connection);
    ui::setUnhandledErrorHandler(
        [&errorWindow](const std::exception& error) { errorWindow.Translate(error); });
    const auto restoreHandler = qScopeGuard([] { ui::setUnhandledErrorHandler({}); });
    QString reported;
    onDetailScreen(session, 1, 970, [&](Detail& detail) {
        detail.ckbFiltrosDinamicos->click();
        // Product 1 goes to the clear-out, 51 and 101 are written before 2 (grid order), whose
        // changed quota meets the refusing trigger.
        ASSERT_TRUE(typeProductQuota(detail, 1, 0));
        ASSERT_TRUE(typeProductQuota(detail, 51, 20));
        ASSERT_TRUE(typeProductQuota(detail, 2, 6));
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* shownError = qobject_cast<TF_Erro*>(QApplication::activeModalWidget())) {
                watch.stop();
                reported = shownError->Memo1->toPlainText();
                shownError->SpeedButton1->click();
            }
        });
        watch.start(10);
        detail.B_Grava->click();
        // The screen stays open with what was typed.
        EXPECT_TRUE(detail.isVisible());
        EXPECT_TRUE(detail.day().Q_Produto.updatesPending());
        EXPECT_EQ(shown(*detail.grdProdutos, positionOf(detail.day().Q_Produto, "SEQUENCIAL_PRODUTO", 51),
                        "QUANTIDADE"),
                  "20");
        EXPECT_GE(positionOf(detail.day().Q_Produto, "SEQUENCIAL_PRODUTO", 52),
                  0); // the pass's filter is gone
        EXPECT_TRUE(detail.pnlAguarde->isHidden());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(session.connection.inTransaction());
        // Leaving, the typed quotas are given up.
        prompts.answers = {ui::Answer::No};
    });
    EXPECT_EQ(reported, "Produto 2 recusado.");
    EXPECT_EQ(quotasOf(970), before);
}

TEST_F(SavePass, TwoSessionsSavingAtOnceKeepTheirOwnQuotas) {
    Session other(database, "demo_gerente");
    onDetailScreen(other, 1, 971, [&](Detail& second) {
        second.ckbFiltrosDinamicos->click();
        ASSERT_TRUE(typeProductQuota(second, 1, 0));
        onDetailScreen(session, 1, 970, [&](Detail& first) {
            first.ckbFiltrosDinamicos->click();
            ASSERT_TRUE(typeProductQuota(first, 2, 0));
            // The second session saves after the first has listed its products and before
            // its clear-out runs.
            bool secondSaved = false;
            QObject::connect(first.ProgressBar1, &QProgressBar::valueChanged, &first, [&](int position) {
                if (position != 33 || secondSaved)
                    return;
                secondSaved = true;
                ui::guarded([&] { second.B_GravaClick(nullptr); });
            });
            first.B_Grava->click();
            EXPECT_TRUE(secondSaved);
            EXPECT_FALSE(first.isVisible());
        });
    });
    EXPECT_EQ(quotasOf(970), "1:10/2 2:0/0 51:12/2.4 101:5/1 r1:5");
    EXPECT_EQ(quotasOf(971), "1:0/0 2:4/4.938 51:12/2.4 101:5/1 r1:0");
}

} // namespace
