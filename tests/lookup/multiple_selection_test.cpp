/*
 * Exercises the multiple-selection lookup dialog. Each test sets the dialog's search parameters
 * and drives the shown dialog from a callback given to testsupport::whenModal. It then calls Open
 * and checks the optional list of returned codes. A nullopt result means the search was cancelled
 * or refused, while an empty list means it was accepted with nothing ticked. After every Open the
 * parameters are expected back at the values reset() checks, which lets one dialog serve several
 * cases in a row.
 */
#include "lookup/tf_pesquisa_global5_report.h"
#include "lookup_fixture.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QPointer>
#include <functional>

namespace {

// Gives five rows in sequencial_produto order, each starting unticked through the constant 0 in
// sel. The tests expect their codigo_produto values to be 1001 to 1005 in that order.
const QString kFiveProducts = "select 0 as sel, codigo_produto, descricao from vorta_ven.produto "
                              "where sequencial_produto <= 5 order by sequencial_produto";

class MultipleSelection : public LookupTest {
protected:
    // Sets only the statement and the multiple-selection flag. Every other parameter keeps the
    // value Open left behind, which reset() expects to be the default.
    void ask(const QString& sql, bool multiple) {
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = multiple;
    }

    // Cancels the dialog if it is still up when polled: a dialog that should have
    // accepted by itself must not hang the test.
    void cancelIfStillOpen() {
        // The QPointer goes null if the dialog is destroyed. Comparing it with the modal widget
        // makes the callback act only on this dialog, not on any other modal that shows up.
        QPointer<TF_PesquisaGlobal5Report> expected = &dialog;
        testsupport::whenModal([expected](QWidget* modal) {
            if (expected && modal == expected.data()) {
                ADD_FAILURE() << "the dialog stayed open";
                expected->B_Cancela->click();
            }
        });
    }

    // These are the values Open must restore after each call, whether it accepts, cancels or
    // refuses the statement.
    bool reset() const {
        const TParametrosPesquisa& p = dialog.parametrosPesquisa;
        return p.Sql.isEmpty() && p.ResultField == 1 && p.DefaultField == 2 && p.DefaultOperator == 3 &&
               p.nomeCampoAtivo.isEmpty() && p.Style == pgWordSearch && !p.utilizaMultiplasSelecao;
    }

    // One dialog is reused across every loop iteration, so a parameter left behind by one case
    // would leak into the next.
    TF_PesquisaGlobal5Report dialog{connection};
};

// act runs while the dialog is shown; chosen is the exact list Open must return, in order.
struct TickCase {
    const char* name;
    std::function<void(TF_PesquisaGlobal5Report&)> act;
    QStringList chosen;
};

TEST_F(MultipleSelection, TheTickedRowsAreReturnedAndNoneTickedGivesAnEmptyList) {
    // Ticks a row through the grid model's CheckStateRole on column 0, the same path a click on
    // the check box takes.
    const auto tickRow = [](int row) {
        return [row](TF_PesquisaGlobal5Report& d) {
            d.cxGrid1->model()->setData(d.cxGrid1->model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        };
    };
    // Worked example, "two then invert": ticking rows 1 and 3 marks 1002 and 1004, so inverting
    // leaves 1001, 1003 and 1005.
    const TickCase cases[] = {
        {"none", [](TF_PesquisaGlobal5Report&) {}, {}},
        {"all",
         [](TF_PesquisaGlobal5Report& d) { d.b_SelecionarTodos->click(); },
         {"1001", "1002", "1003", "1004", "1005"}},
        {"all then clear",
         [](TF_PesquisaGlobal5Report& d) {
             d.b_SelecionarTodos->click();
             d.b_DesmarcarTodos->click();
         },
         {}},
        {"two then invert",
         [&](TF_PesquisaGlobal5Report& d) {
             tickRow(1)(d);
             tickRow(3)(d);
             d.b_InverterSelecao->click();
         },
         {"1001", "1003", "1005"}},
        {"a double click ticks and accepts",
         [](TF_PesquisaGlobal5Report& d) {
             // Record 2 is the third row, 1003. The double click ticks it and closes the dialog by
             // itself, so the callback finds it hidden and does not press OK.
             d.Query.moveTo(2);
             d.cxGrid1DBTableView1DblClick();
         },
         {"1003"}},
    };
    for (const TickCase& c : cases) {
        ask(kFiveProducts, true);
        testsupport::whenModal([&](QWidget*) {
            // With Fatal mode, any model inconsistency raised while act changes the ticks aborts
            // the run instead of being logged.
            QAbstractItemModelTester tester(dialog.cxGrid1->model(),
                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
            EXPECT_EQ(dialog.Query.recordCount(), 5);
            c.act(dialog);
            if (dialog.isVisible())
                dialog.B_OK->click();
        });
        // Open returns only once the dialog has been closed by the callback or by the dialog
        // itself.
        const std::optional<QStringList> chosen = dialog.Open();
        ASSERT_TRUE(chosen.has_value()) << c.name;
        EXPECT_EQ(*chosen, c.chosen) << c.name;
        EXPECT_TRUE(reset()) << c.name;
    }
}

TEST_F(MultipleSelection, TheButtonsFollowTheGridsOrderAndKeepTheCurrentRow) {
    ask(kFiveProducts, true);
    int current = -1;
    QStringList ticksShown;
    testsupport::whenModal([&](QWidget*) {
        // Sorting descending by code puts 1005 at display row 0, so the tick and the shown marks
        // below are in display order.
        dialog.cxGrid1->sortBy(1, ui::SortOrder::Descending);
        dialog.Query.moveTo(3);
        dialog.cxGrid1->model()->setData(dialog.cxGrid1->model()->index(0, 0), Qt::Checked,
                                         Qt::CheckStateRole);
        // The record is moved to 3 again after the tick, so the check that follows shows whether
        // inverting the selection moves it.
        dialog.Query.moveTo(3);
        dialog.b_InverterSelecao->click();
        current = dialog.Query.recNo();
        // An active row is painted black; red is kept for inactive rows, as the active-filter test
        // checks.
        EXPECT_EQ(dialog.cxGrid1DBTableView1CustomDrawCell(0), Qt::black);
        for (int row = 0; row < 5; ++row)
            ticksShown.append(
                dialog.cxGrid1->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked ? "x"
                                                                                                       : "-");
        dialog.B_OK->click();
    });
    const std::optional<QStringList> chosen = dialog.Open();
    EXPECT_EQ(current, 3);
    // The row ticked at display row 0 is 1005, so inverting marks the four rows below it.
    EXPECT_EQ(ticksShown.join(""), "-xxxx");
    // The result lists the ticked codes in ascending order, even though the grid shows them in
    // descending order.
    EXPECT_EQ(chosen, (QStringList{"1001", "1002", "1003", "1004"}));
}

TEST_F(MultipleSelection, AOneRowResultIsReturnedTickedOrNot) {
    // The sel column comes from the statement, so the single row is tried both unticked and
    // ticked.
    for (const char* tick : {"0", "1"}) {
        ask(QString("select %1 as sel, codigo_produto, descricao from vorta_ven.produto "
                    "where sequencial_produto = 3")
                .arg(tick),
            true);
        // The one-row dialog should accept by itself; if it stays open, this cancels it and
        // records a failure so the run does not hang.
        cancelIfStillOpen();
        EXPECT_EQ(dialog.Open(), QStringList{"1003"}) << tick;
    }
}

TEST_F(MultipleSelection, ActiveFilterFromTheWordAtivoWithBothBoxesSearchingEverything) {
    // Only the line with sequencial_linha 2 is made inactive, so the active filter hides exactly
    // one row.
    database.connect().exec(
        "update vorta_ven.linha set ativado = case sequencial_linha when 2 then 0 else 1 end");
    const int lines = std::stoi(host.scalar("select count(*) from vorta_ven.linha"));
    // The column named ativo makes the dialog show its active panel and add a filter as the last
    // line of its SQL.
    ask("select sequencial_linha, descricao, ativado ativo from vorta_ven.linha order by 1", false);
    testsupport::whenModal([&](QWidget*) {
        EXPECT_FALSE(dialog.pnlAtivo->isHidden());
        EXPECT_EQ(dialog.Query.sql().last(), " AND \"ativo\" = 1 ");
        EXPECT_EQ(dialog.Query.recordCount(), lines - 1);
        dialog.chkInativos->click();
        EXPECT_EQ(dialog.Query.sql().last(), "");
        EXPECT_EQ(dialog.Query.recordCount(), lines);
        for (int position = 0; position < lines; ++position)
            EXPECT_EQ(dialog.cxGrid1DBTableView1CustomDrawCell(position),
                      position == 1 ? Qt::red : Qt::black);
        dialog.chkInativos->click();
        const QStringList before = dialog.Query.sql();
        dialog.chkAtivos->click();
        // Unticking the last ticked box is refused with a message, and the query keeps its
        // previous SQL.
        EXPECT_EQ(prompts.messages, QStringList{"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"});
        EXPECT_EQ(dialog.Query.sql(), before);
        // This leaves only the inactive line: a single row, which the dialog accepts at once and
        // returns as "2".
        dialog.chkInativos->click(); // only the inactive line: accepted at once
    });
    cancelIfStillOpen();
    EXPECT_EQ(dialog.Open(), QStringList{"2"});
}

TEST_F(MultipleSelection, CancelTooManyFieldsOrNoStatementGiveNothingAndResetTheParameters) {
    // The test runs three refusals in a row: a cancel, an empty statement after the reset, and a
    // statement with eleven columns. Each gives nullopt and shows no message.
    ask(kFiveProducts, true);
    dialog.parametrosPesquisa.DefaultField = 1;
    // DefaultField is changed first so reset() can prove that a cancelled Open restores it.
    testsupport::whenModal([&](QWidget*) { dialog.Cancela1->trigger(); });
    EXPECT_EQ(dialog.Open(), std::nullopt);
    EXPECT_TRUE(reset());
    EXPECT_EQ(dialog.Open(), std::nullopt); // an empty statement
    ask("select 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j, 11 k", false);
    EXPECT_EQ(dialog.Open(), std::nullopt);
    EXPECT_TRUE(reset());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

} // namespace

namespace {

// Minimising and restoring runs the window's show and state events. The tick on row 1 (1002) must
// survive them and still be returned.
TEST_F(MultipleSelection, RestoringFromMinimisedKeepsTheTicks) {
    ask(kFiveProducts, true);
    testsupport::whenModal([&](QWidget*) {
        dialog.cxGrid1->model()->setData(dialog.cxGrid1->model()->index(1, 0), Qt::Checked,
                                         Qt::CheckStateRole);
        dialog.showMinimized();
        QApplication::processEvents();
        dialog.showNormal();
        QApplication::processEvents();
        dialog.B_OK->click();
    });
    const std::optional<QStringList> chosen = dialog.Open();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, QStringList{"1002"});
}

} // namespace
