// What a user types into the detail window is saved where it was typed or asked about before
// it is given up, whatever command comes next: save with the cell still being typed, leave,
// a new day, minimise and restore, the line filter of a locked day.
#include "detail_session.h"
#include "gui_support.h"
#include "screens/tf_cota_estoque_comercial.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace quotatest;
using ui::Answer;

// The only message an Esc close over a typed quota may raise; the close cases compare the whole
// prompt log against this one entry.
const QString kCloseQuestion = QStringLiteral("Dados alterados. Deseja gravar o registro?");

// Day ids come back as double; casting first makes 970.0 read "970" in the SQL text, where
// std::to_string(double) would give "970.000000".
std::string id(double key) {
    return std::to_string(static_cast<long long>(key));
}

class TypedQuotas : public testing::Test {
protected:
    // Reads through the admin connection, so it sees only committed data. max() over no matching
    // row yields null, which coalesce turns into -1, so a missing row reads as -1 instead of
    // failing the conversion.
    double stored(double day, int product) {
        return QString::fromStdString(admin.scalar("select coalesce(max(quantidade), -1)"
                                                   "  from vorta_ven.disponibilidade_produto"
                                                   " where id_disponibilidade_venda = " +
                                                   id(day) +
                                                   " and sequencial_produto = " + std::to_string(product)))
            .toDouble();
    }

    // Uses dayOf to pick the company's day dated today that has no id_campanha_fifo.
    double today(int company) {
        return dayOf(admin, company, "data = current_date and id_campanha_fifo is null");
    }

    // Members are built in declaration order, so the database exists before admin and session
    // connect to it.
    testsupport::TestDatabase database;
    testsupport::PgConnection admin = database.connect();
    Session session{database, "demo_gerente"};
    // Tests queue answers here before the action that asks, and afterwards read the messages and
    // kinds it recorded.
    testsupport::ScriptedPrompts prompts;
};

// Opens the cell editor of a product's quota and types into it, without confirming.
void typeWithoutConfirming(Detail& detail, int product, double quantity) {
    ui::DataGrid& grid = *detail.grdProdutos;
    const int position = positionOf(detail.day().Q_Produto, QStringLiteral("SEQUENCIAL_PRODUTO"), product);
    ASSERT_GE(position, 0);
    // positionOf gives the record's position in Q_Produto; displayRow maps it to the row the view
    // draws, and columnOfField finds the QUANTIDADE column.
    const QModelIndex cell = grid.model()->index(grid.model()->displayRow(position),
                                                 grid.model()->columnOfField(QStringLiteral("QUANTIDADE")));
    grid.view()->setCurrentIndex(cell);
    // The value is set in the open editor only and is never committed to the model, so a save has
    // to pick it up from the editor itself.
    grid.view()->edit(cell);
    QWidget* editor = grid.view()->indexWidget(cell);
    ASSERT_NE(editor, nullptr);
    // The delegate may supply either editor type; any other type fails the test and names its
    // class.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(QString::number(quantity));
    else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
        spin->setValue(quantity);
    else
        FAIL() << editor->metaObject()->className();
}

TEST_F(TypedQuotas, SavingTakesTheCellStillBeingTyped) {
    const double day = today(1);
    onDetailScreen(session, 1, day, [&](Detail& detail) {
        // Shown maximised, and still so once shown (growing to its layout's minimum while
        // being shown used to take the state away).
        EXPECT_TRUE(detail.windowState() & Qt::WindowMaximized);
        // Product 2 gets 321 while its cell is still being edited; the check after closing shows
        // the save took that value.
        typeWithoutConfirming(detail, 2, 321);
        detail.B_Grava->click();
        EXPECT_FALSE(detail.isVisible());
    });
    EXPECT_EQ(stored(day, 2), 321);
}

TEST_F(TypedQuotas, NoTransactionIsLeftOpenWhileTheDayIsShownOrAfterItCloses) {
    const double day = dayOf(admin, 2, "data = current_date and id_campanha_fifo is null");
    onDetailScreen(session, 2, day, [&](Detail& detail) {
        EXPECT_FALSE(session.connection.inTransaction()) << "after the show";
        // The typing below goes into region row 0, so at least one region row must exist.
        ASSERT_GT(detail.day().Q_RegiaoVenda.recordCount(), 0);
        ASSERT_TRUE(type(*detail.grdRegiaoVenda, 0, QStringLiteral("QUANTIDADE_INICIAL"), 4321))
            << prompts.messages.join(u'|').toStdString();
        EXPECT_FALSE(session.connection.inTransaction()) << "a region post is written and ended";
        // Queued only in case leaving asks something; the region post has already been written.
        prompts.answers = {Answer::No};
        detail.B_Sair->click();
    });
    EXPECT_FALSE(session.connection.inTransaction()) << "after closing";
    // Counts every connection of demo_gerente, not just session.connection. The pattern also
    // matches "idle in transaction (aborted)".
    EXPECT_EQ(admin.scalar("select count(*) from pg_stat_activity where usename = 'demo_gerente'"
                           " and datname = current_database() and state like 'idle in transaction%'"),
              "0");
}

TEST_F(TypedQuotas, AQuotaStoredByAnotherUserSinceTheDayWasShownIsPutToTheUser) {
    const double day = today(1);
    onDetailScreen(session, 1, day, [&](Detail& detail) {
        // The admin changes product 2 after the day was shown, so the screen's copy is stale when
        // the user types 765 and saves.
        admin.exec(
            "update vorta_ven.disponibilidade_produto set quantidade = 555 where sequencial_produto = 2"
            " and id_disponibilidade_venda = " +
            id(day));
        ASSERT_TRUE(typeProductQuota(detail, 2, 765));
        QStringList listed;
        // The conflict window's first row is copied column by column, then "keep typed" is chosen,
        // so 765 should be written over 555.
        prompts.onConfirm = [&](QDialog& dialog) {
            auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("grdConflitos"));
            ASSERT_NE(table, nullptr);
            for (int column = 0; column < table->columnCount(); ++column)
                listed << (table->item(0, column) ? table->item(0, column)->text() : QString());
            dialog.findChild<QPushButton*>(QStringLiteral("btnManterDigitados"))->click();
        };
        detail.B_Grava->click();
        // Seven columns come back: column 4 is the value found in the database, column 5 is the
        // user who stored it (the admin connection's "postgres"), and column 6 is the typed quota.
        ASSERT_EQ(listed.size(), 7) << "the conflict window was shown";
        EXPECT_EQ(listed.value(4), QStringLiteral("555"));
        EXPECT_EQ(listed.value(5), QStringLiteral("postgres"));
        EXPECT_EQ(listed.value(6), QStringLiteral("765"));
    });
    EXPECT_EQ(stored(day, 2), 765) << "the user kept the typed quota";
}

// answer is given to the close question; closes is whether the window is gone afterwards;
// keepsTyped is whether 765 ends up stored.
struct CloseCase {
    const char* name;
    Answer answer;
    bool closes;
    bool keepsTyped;
};

class ClosingOverTypedQuotas : public TypedQuotas, public testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingOverTypedQuotas, AsksAndDoesWhatTheAnswerSays) {
    const CloseCase& answer = GetParam();
    const double day = today(1);
    const double before = stored(day, 2);
    onDetailScreen(session, 1, day, [&](Detail& detail) {
        ASSERT_TRUE(typeProductQuota(detail, 2, 765));
        prompts.answers = {answer.answer};
        // Sair1 is the Esc action; it must ask kCloseQuestion exactly once.
        detail.Sair1->trigger(); // Esc
        EXPECT_EQ(prompts.messages, QStringList{kCloseQuestion});
        EXPECT_EQ(detail.isVisible(), !answer.closes);
        EXPECT_EQ(stored(day, 2), answer.keepsTyped ? 765 : before);
        // After Cancel the window is still open, so the close at the end asks again; No then
        // leaves the quota unsaved and the final check still holds. With Yes or No the window is
        // already closed and this answer goes unused.
        prompts.answers = {Answer::No};
    });
    EXPECT_EQ(stored(day, 2), answer.keepsTyped ? 765 : before);
}

std::string closeCaseName(const testing::TestParamInfo<CloseCase>& tested) {
    return tested.param.name;
}

// Yes saves and closes, No discards and closes, and Cancel keeps the window open and writes
// nothing.
INSTANTIATE_TEST_SUITE_P(Answers, ClosingOverTypedQuotas,
                         testing::Values(CloseCase{"Yes", Answer::Yes, true, true},
                                         CloseCase{"No", Answer::No, true, false},
                                         CloseCase{"Cancel", Answer::Cancel, false, false}),
                         closeCaseName);

// A region quota is stored as it is posted, and the product's total with it: closing the
// window owes no save and asks nothing.
TEST_F(TypedQuotas, ARegionPostLeavesNothingToSaveOnClosing) {
    const double day = today(2);
    onDetailScreen(session, 2, day, [&](Detail& detail) {
        // This is Q_Produto's current row; the query below checks that its stored quota equals the
        // sum of its region rows after the post.
        const double product = detail.day().Q_Produto.fieldByName("SEQUENCIAL_PRODUTO").asFloat();
        ASSERT_GT(detail.day().Q_RegiaoVenda.recordCount(), 0);
        ASSERT_TRUE(type(*detail.grdRegiaoVenda, 0, QStringLiteral("QUANTIDADE_INICIAL"), 4321));
        EXPECT_FALSE(detail.day().hasUnsavedQuotas());
        // PostgreSQL renders a true boolean as "t"; a null sum or a missing row gives something
        // else and fails.
        EXPECT_EQ(admin.scalar("select dp.quantidade = (select sum(r.quantidade_inicial)"
                               "   from vorta_ven.disponibilidade_regiao r"
                               "  where r.id_disponibilidade_produto = dp.id_disponibilidade_produto)"
                               "  from vorta_ven.disponibilidade_produto dp"
                               " where dp.id_disponibilidade_venda = " +
                               id(day) + " and dp.sequencial_produto = " + id(product)),
                  "t");
        detail.B_Sair->click();
        EXPECT_EQ(prompts.messages, QStringList{});
        EXPECT_FALSE(detail.isVisible());
    });
}

TEST_F(TypedQuotas, ANewDayLeavesTypedQuotasOnTheDayTheyWereTypedOn) {
    const double day = today(1);
    onDetailScreen(session, 1, day, [&](Detail& detail) {
        ASSERT_TRUE(typeProductQuota(detail, 2, 654));
        detail.B_Novo->click();
        // B_Novo has already written the typed 654 on the old day before moving to a new one.
        EXPECT_EQ(stored(day, 2), 654);
        EXPECT_NE(detail.day().dayId(), day);
        // The new day's date is the user's to choose.
        EXPECT_TRUE(detail.edtData->isEnabled());
        EXPECT_FALSE(detail.day().hasUnsavedQuotas());
        // The new day is kept without a quota typed into it.
        prompts.answers = {Answer::Yes};
    });
    // 654 appears on exactly one row, so it was not carried onto the new day.
    EXPECT_EQ(admin.scalar("select count(*) from vorta_ven.disponibilidade_produto where quantidade = 654"),
              "1");
    // No product rows exist for company 1 beyond current_date + 4, so the new day got none.
    EXPECT_EQ(admin.scalar("select count(*) from vorta_ven.disponibilidade_produto dp"
                           "  join vorta_ven.disponibilidade_venda dv using (id_disponibilidade_venda)"
                           " where dv.codigo_empresa = 1 and dv.data > current_date + 4"),
              "0");
}

TEST_F(TypedQuotas, AQuotaTypedAndThenHiddenByAColumnFilterIsSavedAllTheSame) {
    const double day = today(1);
    onDetailScreen(session, 1, day, [&](Detail& detail) {
        detail.ckbFiltrosDinamicos->setChecked(true);
        ASSERT_TRUE(detail.grdProdutos->columnFiltersEnabled());
        ASSERT_TRUE(typeProductQuota(detail, 2, 432));
        const int description = detail.grdProdutos->model()->columnOfField(QStringLiteral("DESCRICAO"));
        // The filter matches no description and empties the view, so the typed 432 must be saved
        // from data the grid no longer shows.
        detail.grdProdutos->setColumnFilter(description,
                                            {{}, QStringLiteral("nenhum produto se chama assim")});
        ASSERT_EQ(detail.grdProdutos->model()->rowCount(), 0);
        detail.B_Grava->click();
    });
    EXPECT_EQ(stored(day, 2), 432);
}

TEST_F(TypedQuotas, RestoringFromMinimisedWritesNothingAndKeepsTheScreen) {
    const double day = today(1);
    const double before = stored(day, 2);
    onDetailScreen(session, 1, day, [&](Detail& detail) {
        // A save that leaves the screen open fills cds_Inconsistencias; its count is kept to prove
        // that restoring does not rerun the pass.
        detail.B_GravaClick(nullptr); // a save that stays open: the inconsistency list is filled
        const int listed = detail.day().cds_Inconsistencias.recordCount();
        ASSERT_TRUE(typeProductQuota(detail, 2, 543));
        detail.showMinimized();
        QApplication::processEvents();
        detail.showNormal();
        QApplication::processEvents();
        // Minimising and restoring must neither write, drop the typed 543, refill the list nor
        // raise any prompt.
        EXPECT_EQ(stored(day, 2), before);
        EXPECT_TRUE(detail.day().hasUnsavedQuotas());
        EXPECT_EQ(detail.day().cds_Inconsistencias.recordCount(), listed);
        EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(" | ").toStdString();
        prompts.answers = {Answer::No};
    });
    EXPECT_EQ(stored(day, 2), before);
}

TEST_F(TypedQuotas, RestoringTheCalendarKeepsItsPeriod) {
    // Company 1 is selected on the host connection before the calendar screen is built.
    session.host.exec("call pkg_vorta.set_empresa(1)");
    TF_CotaEstoqueComercial calendar(session.connection);
    calendar.show();
    const QDate from = QDate::currentDate().addDays(-30);
    calendar.DataInicial->setDate(from);
    // The date set before minimising must survive showNormal rather than be reset.
    calendar.showMinimized();
    QApplication::processEvents();
    calendar.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(calendar.DataInicial->date(), from);
}

TEST_F(TypedQuotas, TheLineFilterOfALockedDayFiltersWithoutWriting) {
    // Yesterday's day is expected to be Locked, so it cannot be edited.
    const double day = dayOf(admin, 1, "data = current_date - 1");
    // Row count and quota total over all product rows are compared after the screen closes, to
    // prove that the filter wrote nothing.
    const std::string rowsBefore = admin.scalar("select count(*) || ':' || coalesce(sum(quantidade), 0)"
                                                "  from vorta_ven.disponibilidade_produto");
    onDetailScreen(session, 1, day, [&](Detail& detail) {
        ASSERT_EQ(detail.dayState(), Detail::DayState::Locked);
        detail.ckbFiltrarLinha->click();
        EXPECT_FALSE(prompts.kinds.contains(ui::MessageKind::Error))
            << prompts.messages.join(" | ").toStdString();
        EXPECT_TRUE(detail.ckbFiltrarLinha->isChecked());
        // Every listed product must belong to the line the combo selected when the filter was
        // ticked.
        const int line = detail.cmbLinhaProduto->currentData().toInt();
        db::Query& rows = detail.day().Q_Produto;
        ASSERT_GT(rows.recordCount(), 0);
        for (rows.first(); !rows.eof(); rows.next())
            EXPECT_EQ(rows.fieldByName("SEQUENCIAL_LINHA").asInteger(), line);
    });
    EXPECT_EQ(admin.scalar("select count(*) || ':' || coalesce(sum(quantidade), 0)"
                           "  from vorta_ven.disponibilidade_produto"),
              rowsBefore);
}

} // namespace
