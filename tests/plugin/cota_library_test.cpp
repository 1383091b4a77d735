/*
 * Drives the plugin library through load, DBSync with a host session's libpq handle, and LibExit.
 * DBSync turns the *BDE* rows the host session wrote into Database1's parameters and deletes those
 * rows, adopts the handle, and sets the language dispatcher. A language change is expected to
 * retranslate windows that already exist, Qt's own texts and the calendar's weekday names. A
 * second session on the same database shows that only the host's rows are consumed and that the
 * host's connection outlives the library.
 */
#include "accounting/tf_processar_contabilizacao_inconsistencia.h"
#include "db/query.h"
#include "engine/quota_statements.h"
#include "framework/tf_filtro_global2.h"
#include "framework/tf_single_form5.h"
#include "gui_support.h"
#include "plugin/cota_library.h"
#include "test_database.h"
#include "ui/prompts.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::PgConnection;

// The host's session with its parameter rows, and another session with rows of its own.
class LibraryLifetime : public testing::Test {
protected:
    // Writes the three rows DBSync reads. The language is bound as $1, so any text can be tried,
    // including "abc" and "". DBSync exposes the rows as params such as "LANGUAGE=3".
    void writeParameters(const PgConnection& session, const QString& language) {
        session.exec("insert into vorta.vorta_session (name, c_value, n_value) values "
                     "('*BDE*USER NAME', session_user, 1), ('*BDE*DEFAULT COMPANY', '2', 2), "
                     "('*BDE*LANGUAGE', $1, 3)",
                     {language.toStdString()});
    }

    testsupport::TestDatabase database;
    // host and other are separate connections with the same login, so rows written by one can be
    // told apart from rows written by the other.
    PgConnection host = database.connect("demo_gerente");
    PgConnection other = database.connect("demo_gerente");
    QTemporaryDir hostFolder;
    // The library is declared after the folder and both sessions. It is therefore built after them
    // and destroyed before them.
    CotaLibrary library{hostFolder.path()};
};

TEST_F(LibraryLifetime, DBSyncConsumesTheHostsRowsOnlyAndTakesItsParameters) {
    writeParameters(host, "3");
    writeParameters(other, "2");
    library.load();
    library.DBSync(host.handle());
    db::Connection& database1 = library.DataModule_Library->Database1;
    EXPECT_EQ(database1.state(), db::Connection::State::Adopted);
    // The user name comes from session_user on the host, so it matches the login passed to
    // connect.
    EXPECT_EQ(database1.params(), (QStringList{"USER NAME=demo_gerente", "DEFAULT COMPANY=2", "LANGUAGE=3"}));
    EXPECT_EQ(host.scalar("select count(*) from vorta.vorta_session"), "0");
    EXPECT_EQ(other.scalar("select count(*) from vorta.vorta_session"), "3");
    EXPECT_EQ(library.DataModule_Library->siLangDispatcher_Main.active(), 3);
    // The host's session waits a bounded time and runs the library's statements uncompiled.
    EXPECT_EQ(host.scalar("show lock_timeout"), "15s");
    EXPECT_EQ(host.scalar("show jit"), "off");
}

struct LanguageCase {
    const char* parameter;
    int language;
    const char* exitCaption;
    const char* yesCaption;
};

TEST_F(LibraryLifetime, TheLanguageParameterTranslatesEveryWindow) {
    library.load();
    // The window is built before the first DBSync, so its captions can only change through
    // retranslation.
    TF_Single_Form5 openWindow;
    // "3" gives English, "2" Spanish, and any other value, including "abc" or an empty one, falls
    // back to 1, which is Portuguese.
    for (const LanguageCase& c :
         {LanguageCase{"3", 3, "E&xit", "&Yes"}, LanguageCase{"2", 2, "&Salir", "&Si"},
          LanguageCase{"abc", 1, "&Sair", "&Sim"}, LanguageCase{"", 1, "&Sair", "&Sim"}}) {
        writeParameters(host, c.parameter);
        library.DBSync(host.handle());
        EXPECT_EQ(library.DataModule_Library->siLangDispatcher_Main.active(), c.language) << c.parameter;
        EXPECT_EQ(openWindow.B_Sair->text(), c.exitCaption) << c.parameter;
        EXPECT_EQ(ui::DialogPrompts::captionOf(ui::Answer::Yes), c.yesCaption) << c.parameter;
    }
}

TEST_F(LibraryLifetime, WithoutRowsTheParameterListIsEmptyAndPortugueseIsUsed) {
    library.load();
    // Starts from language 3 so the fall-back to 1 when no rows exist is visible.
    library.DataModule_Library->siLangDispatcher_Main.setActive(3);
    library.DBSync(host.handle());
    EXPECT_TRUE(library.DataModule_Library->Database1.params().isEmpty());
    EXPECT_EQ(library.DataModule_Library->siLangDispatcher_Main.active(), 1);
}

TEST_F(LibraryLifetime, DBSyncAgainClosesWhatWasOpenOnTheOldHandle) {
    library.load();
    library.DBSync(host.handle());
    db::Query open(library.DataModule_Library->Database1);
    open.setSql("select 1");
    open.open();
    // Switching to another handle closes queries opened through the old one. The host connection
    // itself stays open, because the library does not own the handle it adopted.
    library.DBSync(other.handle());
    EXPECT_FALSE(open.isActive());
    EXPECT_EQ(PQstatus(host.handle()), CONNECTION_OK);
}

TEST_F(LibraryLifetime, TheSharedLookupDialogsQueryTheHostsSession) {
    // A temporary table exists only in the session that created it, so finding its row proves the
    // lookups run on the host's connection.
    host.exec("create temporary table escolha as select 'só nesta sessão' as texto");
    library.load();
    library.DBSync(host.handle());
    TF_PesquisaGlobal5& lookup = *library.F_PesquisaGlobal5;
    testsupport::whenModal([&lookup](QWidget*) { lookup.B_OK->click(); });
    // In single mode Open returns the value of the chosen row, read from the result field 1.
    EXPECT_EQ(lookup.Open("select texto from escolha", 1, 1, 1, pgSingle, "").toString(), "só nesta sessão");

    // The multiple-selection lookup accepts its one row as soon as it shows it.
    ASSERT_NE(library.F_PesquisaGlobal5Report, nullptr);
    TF_PesquisaGlobal5Report& report = *library.F_PesquisaGlobal5Report;
    report.parametrosPesquisa.Sql = "select texto from escolha";
    report.parametrosPesquisa.DefaultField = 1;
    // No callback presses OK for this dialog; a one-row result is expected to be accepted on its
    // own.
    const std::optional<QStringList> chosen = report.Open();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, QStringList{"só nesta sessão"});
}

TEST_F(LibraryLifetime, LibExitTwiceFreesNothingTheSecondTime) {
    library.load();
    library.DBSync(host.handle());
    // QPointers go null when their widgets are destroyed, which shows that LibExit deletes the
    // windows and does not merely drop them.
    QPointer<TF_Erro> errorWindow = library.F_Erro.get();
    const QList<QPointer<QWidget>> lookups{library.F_PesquisaGlobal.get(), library.F_PesquisaGlobal2.get(),
                                           library.F_PesquisaGlobal5.get(),
                                           library.F_PesquisaGlobal5Report.get()};
    ASSERT_FALSE(lookups.contains(nullptr));
    library.LibExit();
    EXPECT_EQ(library.F_Erro, nullptr);
    EXPECT_TRUE(library.F_PesquisaGlobal == nullptr && library.F_PesquisaGlobal2 == nullptr &&
                library.F_PesquisaGlobal5 == nullptr && library.F_PesquisaGlobal5Report == nullptr);
    for (const QPointer<QWidget>& lookup : lookups)
        EXPECT_TRUE(lookup.isNull());
    EXPECT_EQ(library.DataModule_Library, nullptr);
    EXPECT_TRUE(errorWindow.isNull());
    // The second call finds every pointer already null and must not fail or free anything.
    library.LibExit();
    EXPECT_EQ(library.F_Erro, nullptr);
    EXPECT_EQ(PQstatus(host.handle()), CONNECTION_OK); // the host's session outlives the library
    EXPECT_EQ(host.scalar("select 1"), "1");
}

// Expected texts for one language parameter: a standard Qt button, a line edit's context menu
// item, and captions from three of the application's windows.
struct QtTextsCase {
    const char* parameter;
    const char* saveButton;
    const char* cutAction;
    const char* closeItem;
    const char* filterField;
    const char* accountingDate;
    // Sunday to Saturday.
    std::array<const char*, 7> weekdays;
};

// Qt's own buttons and menus, the windows built before the language changed, and the weekday
// names of the calendar's list, in each language, Portuguese included.
TEST_F(LibraryLifetime, QtsOwnTextsWeekdaysAndEveryWindowFollowTheLanguage) {
    writeParameters(host, "3");
    library.load();
    library.DBSync(host.handle());
    db::Connection& database1 = library.DataModule_Library->Database1;
    // These windows are built once before the loop, so each language change must reach windows
    // that already exist.
    TF_FiltroGlobal2 filter;
    TF_ProcessarContabilizacaoInconsistencia accounting(*library.DataModule_Library);
    QDialogButtonBox buttons(QDialogButtonBox::Save);
    QLineEdit edit;
    // The company code comes back as text and is parsed with stod because the calendar statement
    // takes it as a float parameter.
    const std::string company =
        host.scalar("select min(codigo_empresa) from vorta_ven.disponibilidade_venda");
    for (const QtTextsCase& c :
         {QtTextsCase{"1",
                      "Salvar",
                      "Recor&tar",
                      "Fechar",
                      "Campo",
                      "Data",
                      {"Domingo", "Segunda-Feira", "Terça-Feira", "Quarta-Feira", "Quinta-Feira",
                       "Sexta-Feira", "Sábado"}},
          QtTextsCase{"2",
                      "Guardar",
                      "Cor&tar",
                      "Cerrar",
                      "Campo",
                      "Fecha",
                      {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"}},
          QtTextsCase{"3",
                      "Save",
                      "Cu&t",
                      "Close",
                      "Field",
                      "Date",
                      {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}}}) {
        writeParameters(host, c.parameter);
        library.DBSync(host.handle());
        EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), c.saveButton) << c.parameter;
        // The menu is built anew each round, so it picks up the translator that is active at that
        // moment.
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        // Each item's text is its caption, then a tab and its shortcut.
        QStringList items;
        for (const QAction* action : menu->actions())
            items.append(action->text().section(u'\t', 0, 0));
        EXPECT_TRUE(items.contains(c.cutAction)) << c.parameter << ": " << items.join(", ").toStdString();
        EXPECT_EQ(library.F_Erro->Fechar1->text(), c.closeItem) << c.parameter;
        EXPECT_EQ(filter.Label1->text(), c.filterField) << c.parameter;
        EXPECT_EQ(accounting.cxGrid1->model()->headerData(1, Qt::Horizontal).toString(), c.accountingDate)
            << c.parameter;

        db::Query days(database1);
        days.setSql(quota::calendarList());
        days.param("CODIGO_EMPRESA").setFloat(std::stod(company));
        days.param("DATA_INICIAL").setDate(QDate(2000, 1, 1));
        // The wide date range takes in every calendar day the company has, so each weekday name
        // can be checked.
        days.param("DATA_FINAL").setDate(QDate(2100, 12, 31));
        days.open();
        ASSERT_FALSE(days.isEmpty());
        for (days.first(); !days.eof(); days.next()) {
            const QDate date = days.fieldByName("Data").value().toDate();
            // QDate::dayOfWeek numbers Monday as 1 and Sunday as 7, so taking it modulo 7 indexes
            // the Sunday-first array. For example, a Sunday gives 7 % 7 = 0, which is "Domingo" in
            // Portuguese.
            EXPECT_EQ(days.fieldByName("Dia_Semana").asString(), c.weekdays[date.dayOfWeek() % 7])
                << c.parameter << " " << date.toString(Qt::ISODate).toStdString();
        }
    }
}

} // namespace
