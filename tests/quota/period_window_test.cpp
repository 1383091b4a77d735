// The period screen against the test database: the grid shows each date's figures, the
// lines' totals and the period's, dates that take no quotas refuse them, and what a preview
// showed is written only when it is confirmed.
#include "detail_session.h"
#include "engine/quota_weekdays.h"
#include "gui_support.h"
#include "screens/quota_period_table.h"
#include "screens/tf_cota_estoque_comercial.h"
#include "screens/tf_cota_estoque_comercial_periodo.h"
#include "screens/tf_cota_estoque_comercial_periodo_distribuir.h"
#include "screens/tf_cota_estoque_comercial_periodo_intervalo.h"
#include "screens/tf_cota_estoque_comercial_previa_periodo.h"
#include "screens/tf_grafico_cota_comercial.h"
#include "ui/error_guard.h"
#include "ui/language.h"

#include <QAbstractItemModelTester>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QItemSelectionModel>
#include <QLocale>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace {

using quotatest::Session;
using Period = TF_CotaEstoqueComercialPeriodo;

// Builds an SQL date literal from the ISO form of a date, giving date 'YYYY-MM-DD'.
std::string sqlDate(const QDate& date) {
    return "date '" + date.toString(Qt::ISODate).toStdString() + "'";
}

// Each test gets a fresh test database, a superuser connection, a session for demo_gerente and
// scripted prompts. today is read from the server, so date arithmetic matches current_date in its
// queries.
class PeriodWindow : public testing::Test {
protected:
    // Any exception that reaches the UI's unhandled-error handler becomes a test failure. The
    // destructor sets an empty handler, so the lambda does not outlive the fixture.
    PeriodWindow() {
        ui::setUnhandledErrorHandler([](const std::exception& error) { ADD_FAILURE() << error.what(); });
    }
    ~PeriodWindow() override { ui::setUnhandledErrorHandler({}); }

    // Opens the period screen from the calendar of a company for the dates from..to, runs work
    // while it is shown, and closes it.
    void onPeriodScreen(int company, const QDate& from, const QDate& to,
                        const std::function<void(Period&)>& work) {
        // The company is set on the session's host connection before the calendar is built on it.
        session.host.exec("call pkg_vorta.set_empresa(" + std::to_string(company) + ")");
        TF_CotaEstoqueComercial calendar(session.connection);
        calendar.show();
        // One confirmation is queued for the range dialog. onConfirm fills in the dates only when
        // the confirmed dialog is the interval dialog, because qobject_cast gives null for any
        // other.
        prompts.confirmations = {true};
        prompts.onConfirm = [&](QDialog& dialog) {
            if (auto* range = qobject_cast<TF_CotaEstoqueComercialPeriodoIntervalo*>(&dialog)) {
                range->edtDataInicial->setDate(from);
                range->edtDataFinal->setDate(to);
            }
        };
        // The range filler is cleared once the period window is shown, so dialogs opened by work
        // see only the handler the test installs.
        const bool shown = quota::onPeriodWindow(*calendar.B_Periodo, [&](Period& period) {
            prompts.onConfirm = nullptr;
            work(period);
        });
        // False here means the period window never opened.
        EXPECT_TRUE(shown);
    }

    // The stored quota of a product (by its code) on a date of company 1; empty without a row.
    std::string stored(const QString& code, const QDate& date) {
        // The stored quota of a product code on a date, summed over company 1's ordinary days.
        // trim_scale drops trailing zeros so a quota reads "321". The sum over no rows is null,
        // which becomes an empty string.
        return admin.scalar("select coalesce(trim_scale(sum(dp.quantidade))::text, '')"
                            "  from vorta_ven.disponibilidade_produto dp"
                            "  join vorta_ven.disponibilidade_venda dv using (id_disponibilidade_venda)"
                            "  join vorta_ven.produto pr using (sequencial_produto)"
                            " where dv.codigo_empresa = 1 and dv.id_campanha_fifo is null and dv.data = " +
                            sqlDate(date) + " and pr.codigo_produto = '" + code.toStdString() + "'");
    }

    // Row count and total quantity of every product quota in the database, as "count:sum"; the
    // tests compare it before and after an action to show that nothing was written.
    std::string everyQuota() {
        return admin.scalar("select count(*) || ':' || coalesce(sum(dp.quantidade), 0)"
                            "  from vorta_ven.disponibilidade_produto dp");
    }

    static int column(Period& period, const QString& field) {
        return period.grdPeriodo->model()->columnOfField(field);
    }

    static QString shown(Period& period, int position, const QString& field) {
        return quotatest::shown(*period.grdPeriodo, position, field);
    }

    // Selects the cells of one table row over the quota columns of the dates first..last.
    static void selectDays(Period& period, int position, int first, int last) {
        ui::DataGrid& grid = *period.grdPeriodo;
        const int row = grid.model()->displayRow(position);
        grid.focusCell(row, column(period, quota::PeriodTable::quotaField(first)));
        QItemSelection cells(grid.model()->index(row, column(period, quota::PeriodTable::quotaField(first))),
                             grid.model()->index(row, column(period, quota::PeriodTable::quotaField(last))));
        grid.view()->selectionModel()->select(cells, QItemSelectionModel::ClearAndSelect);
    }

    testsupport::TestDatabase database;
    testsupport::PgConnection admin = database.connect();
    Session session{database, "demo_gerente"};
    testsupport::ScriptedPrompts prompts;
    const QDate today =
        QDate::fromString(QString::fromStdString(admin.scalar("select current_date")), Qt::ISODate);
};

TEST_F(PeriodWindow, TheGridShowsEachDateAndTheTotalsOfTheLinesAndThePeriod) {
    // Two locked dates, five with quota days, two without.
    const QDate from = today.addDays(-2), to = today.addDays(6);
    onPeriodScreen(1, from, to, [&](Period& period) {
        quota::PeriodTable& table = period.table();
        const auto& days = period.period().days();
        ASSERT_EQ(days.size(), 9u);
        // Each date's band caption starts with the date and weekday and ends with its state.
        const QString first = period.grdPeriodo->header()->bandCaption(column(period, table.quotaField(0)));
        EXPECT_TRUE(first.startsWith(quota::dateWithWeekday(from))) << first.toStdString();
        EXPECT_TRUE(first.endsWith(QStringLiteral("bloqueado"))) << first.toStdString();
        EXPECT_TRUE(period.grdPeriodo->header()
                        ->bandCaption(column(period, table.quotaField(8)))
                        .endsWith(QStringLiteral("sem cota")));
        EXPECT_EQ(period.grdPeriodo->header()->bandCaption(
                      column(period, table.totalField(QStringLiteral("COTA")))),
                  QStringLiteral("Total do Período"));

        // Each product row shows what is stored; its line's total row sums them.
        double lineQuota = 0, periodQuota = 0;
        int products = 0;
        for (int position = 0; position < table.recordCount(); ++position) {
            if (table.isLineTotal(position)) {
                EXPECT_EQ(shown(period, position, table.quotaField(2)),
                          QLocale().toString(lineQuota, 'f', 0));
                lineQuota = 0;
                continue;
            }
            ++products;
            const QString code =
                table.valueAt(position, table.fieldByName("CODIGO_PRODUTO").index()).toString();
            double rowTotal = 0;
            for (int day = 0; day < 9; ++day) {
                const QString quota = QString::fromStdString(stored(code, from.addDays(day)));
                const QString text = shown(period, position, table.quotaField(day));
                // A date without a stored row shows an empty cell; otherwise the stored figure is
                // shown with no decimals in the current locale.
                EXPECT_EQ(text, quota.isEmpty() ? QString() : QLocale().toString(quota.toDouble(), 'f', 0))
                    << code.toStdString() << " day " << day;
                rowTotal += quota.toDouble();
                if (day == 2)
                    lineQuota += quota.toDouble();
            }
            periodQuota += rowTotal;
            // A row's period total is checked only when it is nonzero.
            if (rowTotal != 0) {
                EXPECT_EQ(shown(period, position, table.totalField(QStringLiteral("COTA"))),
                          QLocale().toString(rowTotal, 'f', 0));
            }
        }
        EXPECT_GT(products, 0);
        EXPECT_GT(periodQuota, 0);
        // Every table row is either a product or one total row per line.
        EXPECT_EQ(period.period().lines().size() + products, static_cast<std::size_t>(table.recordCount()));
    });
}

TEST_F(PeriodWindow, DatesThatTakeNoQuotasRefuseTypingAndPasting) {
    onPeriodScreen(1, today.addDays(-2), today.addDays(4), [&](Period& period) {
        quota::PeriodTable& table = period.table();
        const std::string before = everyQuota();
        // A locked date: neither typed nor pasted.
        EXPECT_FALSE(quotatest::type(*period.grdPeriodo, 0, table.quotaField(0), 5));
        period.grdPeriodo->focusCell(0, column(period, table.quotaField(0)));
        const std::vector<ui::RefusedCell> refused = period.grdPeriodo->editing()->paste(QStringLiteral("7"));
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused.front().reason, QStringLiteral("dia bloqueado"));
        // A line's total takes nothing either.
        int total = 0;
        // Finds the first line-total row, assuming the table has one.
        while (!table.isLineTotal(total))
            ++total;
        period.grdPeriodo->focusCell(period.grdPeriodo->model()->displayRow(total),
                                     column(period, table.quotaField(2)));
        EXPECT_EQ(period.grdPeriodo->editing()->paste(QStringLiteral("9")).size(), 1u);
        // The result of typing into the total row is ignored; hasTypedQuotas staying false proves
        // that neither typing nor pasting was taken.
        quotatest::type(*period.grdPeriodo, total, table.quotaField(2), 9);
        EXPECT_FALSE(table.hasTypedQuotas());
        // Saving with nothing typed only shows the notice and leaves every quota unchanged.
        period.btnGravar->click();
        EXPECT_EQ(prompts.messages.value(prompts.messages.size() - 1),
                  QStringLiteral("Não há cotas digitadas a gravar."));
        EXPECT_EQ(everyQuota(), before);
    });
}

TEST_F(PeriodWindow, ATypedQuotaIsWrittenOnlyWhenItsPreviewIsConfirmed) {
    onPeriodScreen(1, today, today.addDays(6), [&](Period& period) {
        quota::PeriodTable& table = period.table();
        const QString code = table.valueAt(0, table.fieldByName("CODIGO_PRODUTO").index()).toString();
        const std::string before = everyQuota();
        // Today's quota of the first row is typed as 321 without saving.
        ASSERT_TRUE(quotatest::type(*period.grdPeriodo, 0, table.quotaField(0), 321));
        // The row's availability and period total follow what is typed.
        EXPECT_EQ(
            shown(period, 0, table.availableField(0)),
            QLocale().toString(
                321 - table.valueAt(0, table.fieldByName(table.soldField(0)).index()).toDouble(), 'f', 0));
        int previewed = 0;
        prompts.onConfirm = [&](QDialog& dialog) {
            if (auto* preview = qobject_cast<TF_CotaEstoqueComercialPreviaPeriodo*>(&dialog)) {
                // The Fatal model tester stops the test on any inconsistency in the preview's plan
                // model. The plan must hold one row whose After column reads 321.
                QAbstractItemModelTester tester(preview->grdPlano->model(),
                                                QAbstractItemModelTester::FailureReportingMode::Fatal);
                previewed = preview->grdPlano->model()->rowCount();
                EXPECT_EQ(preview->grdPlano->model()->index(0, PeriodPlanModel::After).data().toString(),
                          QStringLiteral("321"));
            }
        };
        // The preview is refused: nothing is stored and the typed quota stays pending on the
        // screen.
        prompts.confirmations = {false};
        period.btnGravar->click();
        EXPECT_EQ(previewed, 1);
        EXPECT_EQ(everyQuota(), before) << "cancelled: nothing written";
        EXPECT_TRUE(table.hasTypedQuotas()) << "the typed quota stays on the screen";

        // Confirmed this time: 321 is stored and shown, and the row no longer counts as typed.
        prompts.confirmations = {true};
        period.btnGravar->click();
        EXPECT_EQ(stored(code, today), "321");
        EXPECT_FALSE(table.hasTypedQuotas());
        EXPECT_EQ(shown(period, 0, table.quotaField(0)), QStringLiteral("321"));
    });
}

TEST_F(PeriodWindow, ASpreadIsPreviewedAndWrittenOnNewAndExistingDatesAlike) {
    const QDate from = today, to = today.addDays(6);
    onPeriodScreen(1, from, to, [&](Period& period) {
        quota::PeriodTable& table = period.table();
        const QString code = table.valueAt(0, table.fieldByName("CODIGO_PRODUTO").index()).toString();
        const std::string days =
            "select count(*) from vorta_ven.disponibilidade_venda where codigo_empresa = 1";
        const std::string daysBefore = admin.scalar(days);
        const std::string before = everyQuota();
        // Selects the first row's quota cells for all seven dates, today through six days ahead.
        selectDays(period, 0, 0, 6);
        // The distribute dialog opens with the period-total option checked, and 700 is entered as
        // the amount.
        prompts.onConfirm = [&](QDialog& dialog) {
            if (auto* choice = qobject_cast<TF_CotaEstoqueComercialPeriodoDistribuir*>(&dialog)) {
                EXPECT_TRUE(choice->rbTotalPeriodo->isChecked());
                choice->edtQuantidade->setValue(700);
            }
        };
        // The first confirmation accepts the distribute dialog and the second refuses the preview,
        // so nothing may be written and no day created.
        prompts.confirmations = {true, false};
        period.btnDistribuir->click();
        EXPECT_EQ(everyQuota(), before) << "cancelled: nothing written";
        EXPECT_EQ(admin.scalar(days), daysBefore) << "cancelled: no day created";

        prompts.confirmations = {true, true};
        period.btnDistribuir->click();
        // After both are confirmed, each of the seven dates has a stored quota and the quotas add
        // up to the 700 distributed.
        double sum = 0;
        for (int day = 0; day < 7; ++day) {
            const std::string quota = stored(code, from.addDays(day));
            EXPECT_FALSE(quota.empty()) << "day " << day;
            sum += QString::fromStdString(quota).toDouble();
        }
        EXPECT_EQ(sum, 700);
        // The two dates that had no quota day each got one.
        EXPECT_EQ(std::stoi(admin.scalar(days)), std::stoi(daysBefore) + 2)
            << "the two dates without a day got one";
        EXPECT_EQ(shown(period, 0, table.totalField(QStringLiteral("COTA"))),
                  QLocale().toString(700.0, 'f', 0));
    });
}

TEST_F(PeriodWindow, InModeRTheRowsAreTheProductsByEveryRegionTheLoginSees) {
    onPeriodScreen(2, today.addDays(-1), today.addDays(1), [&](Period& period) {
        quota::PeriodTable& table = period.table();
        // Company 2 shows the PARTE column, captioned Região, because its rows are per region.
        EXPECT_FALSE(period.grdPeriodo->view()->isColumnHidden(column(period, QStringLiteral("PARTE"))));
        const int products =
            std::stoi(admin.scalar("select count(*) from vorta_ven.produto pr"
                                   "  join vorta_mat.material mt on mt.codigo_material = pr.codigo_material"
                                   "   and mt.situacao = 'D' and mt.tipo_material = 'P'"));
        const int regions =
            std::stoi(admin.scalar("select count(*) from vorta_fin.regiao_venda where codigo_empresa = 2"));
        // One row per active product ('D' status, 'P' type) and region of company 2, plus one
        // total row per line.
        EXPECT_EQ(table.recordCount(), products * regions + static_cast<int>(period.period().lines().size()));
        EXPECT_EQ(period.grdPeriodo->model()
                      ->headerData(column(period, QStringLiteral("PARTE")), Qt::Horizontal)
                      .toString(),
                  QStringLiteral("Região"));
        // Company 2 keeps only its latest ordinary day open: yesterday is locked.
        EXPECT_TRUE(period.grdPeriodo->header()
                        ->bandCaption(column(period, table.quotaField(0)))
                        .endsWith(QStringLiteral("bloqueado")));
    });
}

TEST_F(PeriodWindow, TheScreenFollowsTheLanguage) {
    onPeriodScreen(1, today, today.addDays(6), [&](Period& period) {
        ui::Language language;
        // The distribute dialog is built once, before the switches, so its title must follow each
        // language change without being reopened.
        TF_CotaEstoqueComercialPeriodoDistribuir choice(1, 7, &period);
        const std::tuple<int, const char*, const char*, const char*> cases[] = {
            {ui::Language::English, "&Distribute", "Period Total", "Distribute Quotas"},
            {ui::Language::Spanish, "&Distribuir", "Total del Período", "Distribuir Cuotas"},
            {ui::Language::Portuguese, "&Distribuir", "Total do Período", "Distribuir Cotas"},
        };
        for (const auto& [chosen, command, total, dialog] : cases) {
            // Each active language must relabel the open window's command, its period-total band
            // and the dialog's title.
            language.setActive(chosen);
            EXPECT_EQ(period.btnDistribuir->text(), QString::fromUtf8(command));
            EXPECT_EQ(period.grdPeriodo->header()->bandCaption(
                          column(period, quota::PeriodTable::totalField(QStringLiteral("COTA")))),
                      QString::fromUtf8(total));
            EXPECT_EQ(choice.windowTitle(), QString::fromUtf8(dialog));
        }
    });
}

TEST_F(PeriodWindow, TheChartDrawsTheGridsQuotaAndSoldPerDateForThePeriodAndEachLine) {
    onPeriodScreen(1, today.addDays(-2), today.addDays(4), [&](Period& period) {
        quota::PeriodTable& table = period.table();
        const int days = static_cast<int>(period.period().days().size());
        const bool shown = quota::onChartWindow(*period.btnGrafico, [&](TF_GraficoCotaComercial& chart) {
            ASSERT_EQ(chart.pgGraficos->count(), 1 + static_cast<int>(period.period().lines().size()));
            // The bar set with index figure in the first series of a tab: 0 holds the quota and 1
            // the sold figure.
            const auto bars = [&](int tab, int figure) {
                return static_cast<QBarSeries*>(chart.chart(tab)->series().constFirst())
                    ->barSets()
                    .at(figure);
            };
            EXPECT_EQ(bars(0, 1)->label(), QStringLiteral("Vendido + Reservado"));
            // Tab 1 + n is the line whose total row is the n-th; tab 0 is every line.
            for (int figure = 0; figure < 2; ++figure) {
                // Maps a date to the table column of the figure being checked, quota or sold.
                const auto field = [&](int day) {
                    return table.fieldByName(figure == 0 ? table.quotaField(day) : table.soldField(day))
                        .index();
                };
                // whole accumulates each date's line totals; tab 0, the whole period, must equal
                // these sums.
                std::vector<double> whole(static_cast<std::size_t>(days));
                int line = 0;
                for (int position = 0; position < table.recordCount(); ++position) {
                    if (!table.isLineTotal(position))
                        continue;
                    // line counts the total rows met so far, so the n-th total row is checked
                    // against tab n and its caption against the row's LINHA.
                    ++line;
                    EXPECT_EQ(chart.pgGraficos->tabText(line),
                              table.valueAt(position, table.fieldByName("LINHA").index()).toString());
                    for (int day = 0; day < days; ++day) {
                        const double total = table.valueAt(position, field(day)).toDouble();
                        EXPECT_EQ(bars(line, figure)->at(day), total) << "line " << line << " day " << day;
                        whole[static_cast<std::size_t>(day)] += total;
                    }
                }
                for (int day = 0; day < days; ++day)
                    EXPECT_EQ(bars(0, figure)->at(day), whole[static_cast<std::size_t>(day)]) << day;
            }
        });
        EXPECT_TRUE(shown);
    });
}

} // namespace
