/*
 * Drives the error window and the accounting inconsistency list through a library session joined
 * to a demo login. Failing statements run inside ui::guarded, as event handlers do. Each test
 * first hands whenModal the actions to take on the modal window, then triggers the error that
 * shows it, and checks afterwards what the callback saw. ScriptedPrompts records clipboard text
 * and message boxes, so a test can confirm that nothing else was asked. The host connection counts
 * the rows of vorta_fis.inconsistencia_contabilizacao to confirm that what was noted is gone.
 */
#include "accounting/tf_processar_contabilizacao_inconsistencia.h"
#include "db/database_error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "gui_support.h"
#include "plugin/cota_library.h"
#include "test_database.h"
#include "ui/error_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Notes an 'NF' inconsistency with the description given and a 'CTE' one, then raises them
// (CTB_ONLINE), as the server's accounting does.
void noteAndRaise(db::Connection& database, const QString& nfDescription) {
    // One query runs all three calls in order, and only the first binds a value, through its
    // :descricao marker.
    db::Query query(database);
    query.setSql("call pkg_inconsistencia_contabil.registra_inconsistencia(1, 'NF', :descricao)");
    query.param("descricao").setText(nfDescription);
    query.execSql();
    query.setSql("call pkg_inconsistencia_contabil.registra_inconsistencia(1, 'CTE', 'Sem centro de custo')");
    query.execSql();
    // The raise comes after both notes, so both exist when it throws; the tests expect the list to
    // show exactly these two rows.
    query.setSql("call pkg_inconsistencia_contabil.verifica_inconsistencia()");
    query.execSql();
}

using testsupport::whenModal;

// The library joined to a demo login's session, as after DBSync.
class ErrorWindow : public testing::Test {
protected:
    // DBSync comes after load and attaches the library to the host connection's handle; LibExit in
    // TearDown ends this for each test.
    void SetUp() override {
        library.load();
        library.DBSync(host.handle());
    }
    void TearDown() override { library.LibExit(); }

    // Runs a statement that fails on the server and hands its error to the guard, as an
    // event handler would.
    void failInAHandler(const QString& statement) {
        // The query runs on the library's own Database1, so the error comes from the same
        // connection the windows use.
        ui::guarded([&] {
            db::Query query(library.DataModule_Library->Database1);
            query.setSql(statement);
            query.execSql();
        });
    }

    // Members are built in declaration order: host needs database, and library needs hostFolder's
    // path, so these lines must keep this order.
    testsupport::TestDatabase database;
    testsupport::PgConnection host = database.connect("demo_gerente");
    QTemporaryDir hostFolder;
    CotaLibrary library{hostFolder.path()};
    testsupport::ScriptedPrompts prompts;
};

TEST_F(ErrorWindow, ShowsTheDatabasesTextAndCopiesBothTexts) {
    QString shown;
    // The callback reads the shown text, triggers the copy action and closes with SpeedButton1;
    // the copy is expected to put both texts on the scripted clipboard.
    whenModal([&](QWidget* window) {
        auto* errorWindow = qobject_cast<TF_Erro*>(window);
        ASSERT_NE(errorWindow, nullptr);
        shown = errorWindow->Memo1->toPlainText();
        errorWindow->Copiarinformaestcnicas1->trigger();
        errorWindow->SpeedButton1->click();
    });
    // Company 1 has an ordinary day today.
    failInAHandler("call pkg_cota_estoque_comercial.inclui_dia(900001, current_date, 1)");
    // The duplicate day breaks uq_disponibilidade_venda_dia; the window shows a readable sentence,
    // while sMensagemTecnica keeps the server text that names the constraint.
    EXPECT_EQ(shown, "Já existe uma cota para esta empresa nesta data.");
    const QString technical = library.F_Erro->sMensagemTecnica;
    EXPECT_TRUE(technical.contains("uq_disponibilidade_venda_dia")) << technical.toStdString();
    // Both sections are expected with a header line and CRLF line ends, separated by three CRLFs
    // after the shown text.
    EXPECT_EQ(prompts.clipboard, "****** Mensagem Exibida ******\r\n" + shown + "\r\n\r\n\r\n" +
                                     "****** Mensagem Técnica ******\r\n" + technical + "\r\n");
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(ErrorWindow, EscapeClosesTheWindow) {
    bool closed = false;
    whenModal([&](QWidget* window) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window, &escape);
        closed = !window->isVisible();
    });
    // select 1/0 always fails, so Escape is tested on an ordinary error window.
    failInAHandler("select 1/0");
    EXPECT_TRUE(closed);
}

TEST_F(ErrorWindow, AnAccountingInconsistencyIsListedAndThenCleared) {
    // Twelve copies of a 30-character sentence make 360 characters, and the list is expected to
    // show only 250 of them.
    const QString longDescription = QString("Conta contábil não informada. ").repeated(12);
    int rowsShown = -1;
    QString footer;
    whenModal([&](QWidget* window) {
        auto* list = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(window);
        ASSERT_NE(list, nullptr);
        rowsShown = list->Q_Inconsistencia.recordCount();
        footer = list->cxGrid1->footerText();
        list->Q_Inconsistencia.locate("ESPECIE", {"NF"});
        EXPECT_EQ(list->Q_Inconsistencia.fieldByName("DESCRICAO").asString().size(), 250);
        list->B_Sair->click();
    });
    ui::guarded([&] { noteAndRaise(library.DataModule_Library->Database1, longDescription); });
    EXPECT_EQ(rowsShown, 2);
    EXPECT_EQ(footer, "Total:2");
    // After the list is closed, no noted row is left on the server and no technical message is
    // set, so this path shows only the list.
    EXPECT_EQ(host.scalar("select count(*) from vorta_fis.inconsistencia_contabilizacao"), "0");
    EXPECT_EQ(library.F_Erro->sMensagemTecnica, "");
}

// As a save does: the inconsistencies are noted and raised inside a transaction, whose guard
// rolls it back, notes included, before the error reaches the window. The window still lists
// them, and nothing is left pending or listed afterwards.
TEST_F(ErrorWindow, TheInconsistenciesOfARolledBackTransactionAreListed) {
    db::Connection& database1 = library.DataModule_Library->Database1;
    QStringList shown;
    whenModal([&](QWidget* window) {
        auto* list = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(window);
        ASSERT_NE(list, nullptr);
        for (list->Q_Inconsistencia.first(); !list->Q_Inconsistencia.eof(); list->Q_Inconsistencia.next())
            shown.append(list->Q_Inconsistencia.fieldByName("ESPECIE").asString() + ": " +
                         list->Q_Inconsistencia.fieldByName("DESCRICAO").asString());
        list->B_Sair->click();
    });
    ui::guarded([&] {
        db::Transaction transaction(database1);
        noteAndRaise(database1, QStringLiteral("Conta '1.1' ausente"));
        // commit is not reached because the raise throws first; the test then checks that
        // Database1 has left the transaction.
        transaction.commit();
    });
    EXPECT_FALSE(database1.inTransaction());
    // CTE is expected before NF even though NF was noted first.
    EXPECT_EQ(shown, (QStringList{"CTE: Sem centro de custo", "NF: Conta '1.1' ausente"}));
    EXPECT_EQ(host.scalar("select count(*) from vorta_fis.inconsistencia_contabilizacao"), "0");
    host.exec("call pkg_inconsistencia_contabil.verifica_inconsistencia()"); // nothing pending
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(ErrorWindow, WithoutRowsTheAccountingPathShowsNothing) {
    bool anyWindow = false;
    whenModal([&](QWidget* window) {
        anyWindow = true;
        window->close();
    });
    // Both raises carry the CTB_ONLINE prefix but no list of notes, so neither should open a
    // window. processEvents lets any queued window appear before anyWindow is checked.
    failInAHandler("do $$ begin raise exception 'CTB_ONLINE: contabilização recusada'; end $$");
    // A detail that is not the server's list of notes carries none.
    failInAHandler("do $$ begin raise exception 'CTB_ONLINE: contabilização recusada'"
                   " using detail = 'Lote 12 sem conta'; end $$");
    QApplication::processEvents();
    EXPECT_FALSE(anyWindow);
    EXPECT_EQ(host.scalar("select count(*) from vorta_fis.inconsistencia_contabilizacao"), "0");
    EXPECT_TRUE(prompts.messages.isEmpty());
}

} // namespace
