/*
 * Tests the commercial stock quota calendar screen against a test database. Each fixture test
 * seeds company 5 through `open`, which also creates and shows the window, so `open` must run
 * before `listPeriod` or `proposedDate`. The tests then drive the window through its date fields
 * and buttons. Scripted prompts record every message and supply the answers, and `whenModal`
 * handles modal windows while a click blocks. One plain test holds the three-hour clock limit, and
 * the last test opens the calendar through the library, both modal and modeless.
 */
#include "db/connection.h"
#include "gui_support.h"
#include "plugin/cota_library.h"
#include "screens/tf_cota_estoque_comercial.h"
#include "screens/tf_cota_estoque_comercial_detalhe.h"
#include "test_database.h"
#include "ui/error_guard.h"

#include <gtest/gtest.h>

namespace {

using testsupport::whenModal;

// A company of the test's own (5) with the validation type under test and the days given.
class Calendar : public testing::Test {
protected:
    // The `days` SQL is appended to the seed script, so it runs after the company, its parameters,
    // the user link and campaign 90 exist; `validationType` is spliced straight into the
    // parameters row.
    void open(const std::string& validationType, const std::string& days) {
        database.connect().exec(
            "insert into vorta_fis.empresa values (5, 'Laticínios Teste', null);"
            "insert into vorta_ven.parametros (codigo_empresa, tipo_validacao_cota, cota_estoque_segmentar) "
            "values (5, '" +
            validationType +
            "', 'P');"
            "insert into vorta.empresa_usuario (usuario, codigo_empresa) values ('demo_gerente', 5);"
            "insert into vorta_ven.campanha_fifo values (90, 5, 'Campanha Teste', date '2027-05-01', "
            "date '2027-05-31');" +
            days);
        // The company is set on the host session before the screen's connection adopts that
        // handle, so the screen starts inside company 5's session.
        host.exec("call pkg_vorta.set_empresa(5)");
        connection.adopt(host.handle());
        window = std::make_unique<TF_CotaEstoqueComercial>(connection);
        window->show();
    }

    // Both dates are set before the click, so a single search lists the whole period into
    // `MainTable`.
    void listPeriod(QDate from, QDate to) {
        window->DataInicial->setDate(from);
        window->DataFinal->setDate(to);
        window->B_Localiza->click();
    }

    // The date the new-day window proposes.
    QDate proposedDate() {
        // The handler is registered before the click because the detail window is modal and
        // `click` returns only once it closes. The handler reads the pending new row's date and
        // leaves through `B_Sair`.
        QDate proposed;
        whenModal([&](QWidget* shown) {
            proposed = window->MainTable.fieldByName("Data").asDateTime().date();
            static_cast<TF_CotaEstoqueComercialDetalhe*>(shown)->B_Sair->click();
        });
        // This `No` answers the question raised on leaving the detail window, so the proposed day
        // is not saved; the count check in the next test relies on that.
        prompts.answers = {ui::Answer::No};
        window->B_Novo->click();
        return proposed;
    }

    testsupport::TestDatabase database;
    testsupport::PgConnection host = database.connect("demo_gerente");
    db::Connection connection;
    testsupport::ScriptedPrompts prompts;
    std::unique_ptr<TF_CotaEstoqueComercial> window;
};

// Two ordinary days, with no campaign, that serve as existing days in several tests.
const std::string kMay9And10 =
    "insert into vorta_ven.disponibilidade_venda values (901, 5, date '2027-05-09', null),"
    " (902, 5, date '2027-05-10', null);";

TEST_F(Calendar, TheFirstDayOfACompanyIsProposedForToday) {
    open("N", "");
    EXPECT_EQ(window->DBLookupComboBox1->currentText(), "( 05) Laticínios Teste");
    // With no days stored, the list still defaults to a week: today through today plus 6.
    EXPECT_EQ(window->DataFinal->date(), QDate::currentDate().addDays(6));
    EXPECT_EQ(proposedDate(), QDate::currentDate());
}

// Day 903 on 12 May belongs to campaign 90, so it is skipped. The latest ordinary day is 10 May,
// and 10 + 1 gives 11 May.
TEST_F(Calendar, ANewDayFollowsTheLatestOrdinaryDayNotACampaignDay) {
    open("N",
         kMay9And10 + "insert into vorta_ven.disponibilidade_venda values (903, 5, date '2027-05-12', 90);");
    EXPECT_EQ(proposedDate(), QDate(2027, 5, 11));
    EXPECT_EQ(database.connect().scalar(
                  "select count(*) from vorta_ven.disponibilidade_venda where codigo_empresa = 5"),
              "3"); // leaving the new day saves nothing
}

// Under validation type N, posting 9 May is refused because 10 May is later. The refusal shows one
// message and throws `SilentAbort`. The last day may still move to 11 May, and no second message
// appears.
TEST_F(Calendar, SavingADayBeforeALaterOrdinaryDayIsRefused) {
    open("N", kMay9And10);
    listPeriod(QDate(2027, 5, 1), QDate(2027, 5, 31));
    db::Query& days = window->MainTable;
    days.first(); // 9 May
    days.edit();
    EXPECT_THROW(days.post(), ui::SilentAbort);
    EXPECT_EQ(prompts.messages,
              QStringList{"Operação não permitida! Já existe(m) cota(s) cadastra(s) com Data maior ou "
                          "igual a data informada. Por favor verifique."});
    days.cancel();
    days.last(); // 10 May, the latest: it may change
    days.edit();
    days.fieldByName("Data").setValue(QDate(2027, 5, 11));
    EXPECT_NO_THROW(days.post());
    EXPECT_EQ(prompts.messages.size(), 1);
}

TEST_F(Calendar, ADayBeforeTheServersDayIsRefusedForDailyValidation) {
    // The window's dates come from the client clock, while the seeded days use the server's
    // `current_date`. The ±3-day period covers both.
    const QDate today = QDate::currentDate();
    open("D", "insert into vorta_ven.disponibilidade_venda values (901, 5, current_date - 1, null),"
              " (902, 5, current_date, null);");
    listPeriod(today.addDays(-3), today.addDays(3));
    db::Query& days = window->MainTable;
    days.first();
    // Posting yesterday unchanged is enough to trigger the daily check; editing today's row and
    // posting passes.
    days.edit();
    EXPECT_THROW(days.post(), ui::SilentAbort);
    EXPECT_EQ(prompts.messages, QStringList{"Atenção! A data da cota não pode ser menor que a data do Dia!"});
    days.cancel();
    days.last();
    days.edit();
    EXPECT_NO_THROW(days.post());
}

// Two days of one date (a campaign day beside an ordinary one, say) are listed by their key,
// whatever order the server finds them in: they do not swap places from one listing to the next.
TEST_F(Calendar, DaysOfOneDateKeepTheirOrder) {
    // Key 905 is inserted before 904, so insertion order differs from key order.
    open("N", "insert into vorta_ven.disponibilidade_venda values (905, 5, date '2027-05-12', 90),"
              " (904, 5, date '2027-05-12', null);");
    // Listing twice checks that the order holds on a re-listing, not just on the first one.
    for (int listing = 0; listing < 2; ++listing) {
        listPeriod(QDate(2027, 5, 12), QDate(2027, 5, 12));
        QList<int> codes;
        for (window->MainTable.first(); !window->MainTable.eof(); window->MainTable.next())
            codes << window->MainTable.fieldByName("Código").asInteger();
        EXPECT_EQ(codes, (QList<int>{904, 905}));
    }
}

// Listing 9–10 May has no campaign day, so the fourth column is hidden and the first three widen
// to 64, 159 and 372. Adding 12 May, which is a campaign day, shows the fourth column at 233 and
// narrows the others to 60, 120 and 220.
TEST_F(Calendar, TheCampaignColumnShowsOnlyWhenAListedDayHasItsCampaign) {
    open("N",
         kMay9And10 + "insert into vorta_ven.disponibilidade_venda values (903, 5, date '2027-05-12', 90);");
    auto widths = [this] {
        QList<int> list;
        // A hidden column counts as width 0, so one list captures both visibility and width.
        for (const ui::GridColumn& column : window->DBGrid1->model()->columns())
            list << (column.visible ? column.width : 0);
        return list;
    };
    listPeriod(QDate(2027, 5, 9), QDate(2027, 5, 10));
    EXPECT_EQ(widths(), (QList<int>{64, 159, 372, 0}));
    listPeriod(QDate(2027, 5, 9), QDate(2027, 5, 12));
    EXPECT_EQ(widths(), (QList<int>{60, 120, 220, 233}));
    window->MainTable.last();
    EXPECT_EQ(window->MainTable.fieldByName("Campanha").asString(), "Campanha Teste");
    EXPECT_EQ(window->MainTable.fieldByName("Dia_Semana").asString(), "Quarta-Feira");
}

TEST_F(Calendar, NoToTheDeleteQuestionDeletesNothingAndListsAgain) {
    open("N", kMay9And10);
    listPeriod(QDate(2027, 5, 1), QDate(2027, 5, 31));
    // This day is inserted through a separate connection after the listing, so the window sees it
    // only when it lists again.
    database.connect().exec(
        "insert into vorta_ven.disponibilidade_venda values (904, 5, date '2027-05-20', null)");
    prompts.answers = {ui::Answer::No};
    window->B_Exclui->click();
    EXPECT_EQ(prompts.messages, QStringList{"Deseja excluir registro?"});
    // Answering No still re-lists the period, giving 901, 902 and 904, so three rows.
    EXPECT_EQ(window->MainTable.recordCount(), 3); // listed again, with the day added meanwhile

    // Answering Yes deletes the current row from the database, leaving 2 of company 5's 3 days,
    // and the grid shows the same count.
    prompts.answers = {ui::Answer::Yes};
    window->B_Exclui->click();
    EXPECT_EQ(database.connect().scalar(
                  "select count(*) from vorta_ven.disponibilidade_venda where codigo_empresa = 5"),
              "2");
    EXPECT_EQ(window->MainTable.recordCount(), 2);
}

// Exactly 180 minutes either way is accepted and 181 is refused. The first argument is the local
// time shifted by the offset; the second is the unshifted local time.
TEST(ClockCheck, ThreeHoursEitherWayIsTheLimit) {
    const QDateTime local(QDate(2027, 5, 10), QTime(12, 0));
    struct Case {
        int minutesAhead;
        bool refused;
    };
    for (const Case& c : {Case{179, false}, Case{180, false}, Case{181, true}, Case{-179, false},
                          Case{-180, false}, Case{-181, true}, Case{0, false}})
        EXPECT_EQ(clockDiffersTooMuch(local.addSecs(c.minutesAhead * 60), local), c.refused)
            << c.minutesAhead;
}

TEST_F(Calendar, TheModalCalendarOpensWhenTheClocksAgreeAndAModelessOneStays) {
    testsupport::TestDatabase& db = database;
    (void)db;
    // The library's data module adopts the same host session, so the screens it opens use
    // demo_gerente's connection.
    CotaLibrary library;
    library.load();
    library.DataModule_Library->Database1.adopt(host.handle());
    bool opened = false;
    // The handler records whether the modal window is the calendar, then closes it so that
    // `Ex_F_CotaEstoqueComercial(true)` can return.
    whenModal([&](QWidget* shown) {
        opened = qobject_cast<TF_CotaEstoqueComercial*>(shown) != nullptr;
        shown->close();
    });
    library.Ex_F_CotaEstoqueComercial(true);
    EXPECT_TRUE(opened);
    // No message is shown, because the clocks agree.
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(library.F_CotaEstoqueComercial.isNull()); // destroyed on return

    // A modeless call returns with the window open. A second call creates a new window, and the
    // first one stays visible.
    library.Ex_F_CotaEstoqueComercial(false);
    QPointer<TF_CotaEstoqueComercial> first = library.F_CotaEstoqueComercial;
    library.Ex_F_CotaEstoqueComercial(false);
    ASSERT_TRUE(first && library.F_CotaEstoqueComercial);
    EXPECT_NE(first, library.F_CotaEstoqueComercial);
    EXPECT_TRUE(first->isVisible());
    // `LibExit` destroys the modeless windows still open; the `QPointer` going null shows that the
    // first was deleted.
    library.LibExit();
    EXPECT_TRUE(first.isNull());
}

} // namespace
