/*
 * Exercises TF_DetailGrid5 over a throwaway public.item table that holds two rows. The rows are
 * read by a Query whose inserts, updates and deletes come from an UpdateSql holding three
 * statements. Each test opens the data as a demo login and builds the window. It queues actions
 * with whenModal, then calls the method that shows the window modally (AlteraRegistro,
 * NovoRegistro or ConsultaRegistro), so the checks after that call see the state left once the
 * window closed. stored() reads the table through a separate connection, which sees only committed
 * rows. ScriptedPrompts answers and records each question the window asks.
 */
#include "db/connection.h"
#include "db/database_error.h"
#include "db/update_sql.h"
#include "framework/tdb_edit.h"
#include "framework/tf_detail_grid5.h"
#include "gui_support.h"
#include "test_database.h"
#include "ui/error_guard.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::whenModal;

// A speed button of a derived class, which read-only mode must leave alone.
class DerivedButton : public TSpeedButton {
    Q_OBJECT
public:
    using TSpeedButton::TSpeedButton;
};

// A detail window over a small table of the test's own, as a list screen would hand it.
class DetailBase : public testing::Test {
protected:
    // The table is created and granted to public through database.connect() without a login, so
    // any demo login opened later can reach it.
    void SetUp() override {
        database.connect().exec("create table public.item (id numeric primary key, nome text not null); "
                                "insert into public.item values (1, 'um'), (2, 'dois'); "
                                "grant all on public.item to public");
    }

    void openAs(const std::string& login) {
        host = std::make_unique<testsupport::PgConnection>(database.connect(login));
        // connection adopts the handle of host, which stays a member for as long as connection
        // uses it.
        connection.adopt(host->handle());
        updates.insertSql = "insert into public.item (id, nome) values (:ID, :NOME)";
        // The update and delete find the row through :OLD_ID, while the insert writes :ID and
        // :NOME.
        updates.modifySql = "update public.item set nome = :NOME where id = :OLD_ID";
        updates.deleteSql = "delete from public.item where id = :OLD_ID";
        items.setSql("select id, nome from public.item order by id");
        items.setUpdateObject(&updates);
        items.open();
    }

    std::vector<std::string> stored() const {
        return database.connect().exec("select id || ' ' || nome from public.item order by id").column0();
    }

    testsupport::TestDatabase database;
    std::unique_ptr<testsupport::PgConnection> host;
    db::Connection connection;
    db::UpdateSql updates;
    db::Query items{connection};
    testsupport::ScriptedPrompts prompts;
};

TEST_F(DetailBase, ReadOnlyModeLocksExactClassesAndNovoRegistroRestoresThem) {
    openAs("demo_visitante"); // may insert and delete, not update
    TF_DetailGrid5 window;
    // The derived button sits on the toolbar, and the read-only check expects it to stay enabled
    // while the base class buttons are disabled.
    auto* derived = new DerivedButton(window.ToolBar1, "B_Derivado", 65);
    window.addToolButton(derived);
    auto* grid = new TDBGrid(window.content());
    grid->bind(items, {});
    // The grid starts writable so the check can see read-only mode switch it.
    grid->setReadOnly(false);
    bool sawLocked = false;
    whenModal([&](QWidget*) {
        sawLocked = !window.B_Novo->isEnabled() && !window.B_Grava->isEnabled() &&
                    window.B_Sair->isEnabled() && !window.Novo1->isEnabled() && !window.Grava1->isEnabled() &&
                    window.Sair1->isEnabled() && !window.Exclui1->isEnabled() && derived->isEnabled() &&
                    grid->isReadOnly();
        window.B_Sair->click();
    });
    // This login cannot update, so AlteraRegistro is expected to show the locked window and set
    // NO_Update.
    window.AlteraRegistro(items);
    EXPECT_TRUE(sawLocked);
    EXPECT_TRUE(window.NO_Update);
    EXPECT_EQ(items.state(), db::DatasetState::Browse); // closing asked nothing and dropped the edit
    EXPECT_TRUE(prompts.messages.isEmpty());

    bool restored = false;
    whenModal([&](QWidget*) {
        restored = window.B_Novo->isEnabled() && window.B_Grava->isEnabled() && window.Grava1->isEnabled() &&
                   !grid->isReadOnly();
        window.B_Sair->click();
    });
    // NovoRegistro on the same window is expected to undo the lock: save and new are enabled
    // again, the grid is writable, and savedObjectsCount is 0.
    window.NovoRegistro(items);
    EXPECT_TRUE(restored);
    EXPECT_EQ(window.savedObjectsCount(), 0);
}

TEST_F(DetailBase, SavingWritesTheRowAndCommitsTheTransaction) {
    openAs("demo_gerente");
    TF_DetailGrid5 window;
    whenModal([&](QWidget*) {
        // The callback fills the row that NovoRegistro appended and saves it. The separate
        // connection then sees the third row, and no transaction or pending update is left.
        items.fieldByName("ID").setFloat(3);
        items.fieldByName("NOME").setString("três");
        window.B_Grava->click();
    });
    window.NovoRegistro(items);
    EXPECT_EQ(stored(), (std::vector<std::string>{"1 um", "2 dois", "3 três"}));
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_FALSE(items.updatesPending());
}

TEST_F(DetailBase, AFailingSaveLeavesTheRowInEditAndNoTransactionOpen) {
    openAs("demo_gerente");
    TF_DetailGrid5 window;
    // With no modal loop, MainTable is set by hand so Novo and Grava act on items directly.
    window.MainTable = &items;
    window.Novo();
    items.fieldByName("ID").setFloat(1); // taken
    items.fieldByName("NOME").setString("repetido");
    // The duplicate key makes the insert fail. Grava lets the DatabaseError through but keeps the
    // typed values in Edit state and ends the transaction, so the table still has two rows.
    EXPECT_THROW(window.Grava(), db::DatabaseError);
    EXPECT_EQ(items.state(), db::DatasetState::Edit);
    EXPECT_EQ(items.fieldByName("NOME").asString(), "repetido");
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(stored().size(), 2u);
}

TEST_F(DetailBase, DeletingAsksFirstAndNoChangesNothing) {
    openAs("demo_gerente");
    TF_DetailGrid5 window;
    prompts.answers = {ui::Answer::No};
    // With true and a scripted No, the window asks and deletes nothing. The call with false and 7
    // neither asks nor deletes, so only one question is recorded.
    window.ExcluiRegistro(items, true, 0);
    window.ExcluiRegistro(items, false, 7);
    EXPECT_EQ(prompts.messages, QStringList{"Deseja excluir registro?"});
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(items.recordCount(), 2);

    // With false and 6, the current row is deleted without a question and no update is left
    // pending.
    window.ExcluiRegistro(items, false, 6);
    EXPECT_EQ(stored(), std::vector<std::string>{"2 dois"});
    EXPECT_FALSE(items.updatesPending());
}

TEST_F(DetailBase, ClosingWithChangesOffersYesNoAndCancel) {
    openAs("demo_gerente");
    TF_DetailGrid5 window;
    // Answers are used in order: Cancel keeps the window open and the edit in place, then No
    // closes the window and drops the change.
    prompts.answers = {ui::Answer::Cancel, ui::Answer::No};
    bool stayedOpen = false;
    whenModal([&](QWidget*) {
        items.fieldByName("NOME").setString("mudado");
        window.B_Sair->click();
        stayedOpen = window.isVisible() && items.state() == db::DatasetState::Edit;
        window.B_Sair->click();
    });
    window.AlteraRegistro(items);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(prompts.messages, (QStringList{"Dados alterados. Deseja gravar o registro?",
                                             "Dados alterados. Deseja gravar o registro?"}));
    // After No, the field shows its stored value again and the table is unchanged.
    EXPECT_EQ(items.fieldByName("NOME").asString(), "um");
    EXPECT_EQ(stored().front(), "1 um");
}

TEST_F(DetailBase, ViewingDisablesSavingForTheVisitOnly) {
    openAs("demo_gerente");
    TF_DetailGrid5 window;
    bool disabled = false;
    whenModal([&](QWidget*) {
        disabled = !window.B_Grava->isEnabled() && !window.B_Novo->isEnabled() &&
                   !window.Grava1->isEnabled() && !window.Novo1->isEnabled();
        window.B_Sair->click();
    });
    // ConsultaRegistro disables save and new only while its window is shown; afterwards the same
    // controls are enabled again.
    window.ConsultaRegistro(items);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(window.B_Grava->isEnabled() && window.Novo1->isEnabled());
}

TEST_F(DetailBase, SavingWritesTheFocusedEditAndRunsItsExitHandlerOnce) {
    openAs("demo_gerente");
    TF_DetailGrid5 window;
    auto* nome = new TDBEdit(window.content(), "DBEditNome");
    nome->setDataField(&items, "NOME");
    QStringList exits;
    // The handler records the field value each time it runs, so the list shows how often it fired
    // and with which value.
    nome->OnExit = [&](QObject* sender) {
        exits << sender->objectName() + "=" + items.fieldByName("NOME").asString();
    };
    bool focusBack = false;
    whenModal([&](QWidget*) {
        window.activateWindow();
        nome->setFocus();
        QTest::keyClicks(nome, " mudado");
        // ExecutaOnExit runs the focused edit's exit handler with the typed text already in the
        // field. Focus is expected to return to the edit with the handler still attached, and the
        // save click runs the handler a second time.
        window.ExecutaOnExit();
        focusBack = window.focusWidget() == nome && bool(nome->OnExit);
        window.B_Grava->click();
    });
    window.AlteraRegistro(items);
    EXPECT_TRUE(focusBack);
    EXPECT_EQ(exits, (QStringList{"DBEditNome=um mudado", "DBEditNome=um mudado"})); // once per ExecutaOnExit
    EXPECT_EQ(stored().front(), "1 um mudado");
}

TEST_F(DetailBase, AnExitHandlerErrorStopsTheSaveAndKeepsTheHandler) {
    openAs("demo_gerente");
    TF_DetailGrid5 window;
    window.MainTable = &items;
    // The window is shown by hand so the edit can take focus without a modal loop.
    window.show();
    window.activateWindow();
    auto* nome = new TDBEdit(window.content(), "DBEditNome");
    nome->setDataField(&items, "NOME");
    nome->show();
    nome->OnExit = [](QObject*) { throw std::runtime_error("nome recusado"); };
    nome->setFocus();
    QTest::keyClicks(nome, "!");
    // B_GravaClick is called directly so the handler's exception reaches the test; the typed text
    // is in the field but nothing is saved.
    EXPECT_THROW(window.B_GravaClick(), std::runtime_error);
    EXPECT_TRUE(bool(nome->OnExit));
    EXPECT_EQ(items.fieldByName("NOME").asString(), "um!"); // written, not saved
    EXPECT_EQ(stored().front(), "1 um");
    // Cancela drops the pending edit before the window is hidden.
    window.Cancela();
    window.hide();
}

} // namespace

#include "detail_grid_test.moc"
