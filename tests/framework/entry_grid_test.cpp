/*
 * Tests TCF_Disponibilidade as a list screen over vorta_fis.empresa, opened as a given demo login
 * through its own connection. Its statement is wrapped in SELECT * FROM ( ... ) lista and takes a
 * :minimo parameter. Showing the window applies the login's rights and the list's emptiness to
 * buttons and menu actions, which the tests read straight after open. The sort, filter and print
 * commands rewrite or use MainTable's statement, whose WHERE and ORDER BY blocks follow marker
 * lines that are expected to appear once each. Filter and preview windows are driven through
 * whenModal before the command that opens them.
 */
#include "db/connection.h"
#include "framework/statement_markers.h"
#include "framework/tcf_disponibilidade.h"
#include "framework/tf_filtro_global2.h"
#include "gui_support.h"
#include "test_database.h"
#include "ui/language.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A small list screen over the demo companies, as a descendant would set it up.
class ListScreen : public testing::Test {
protected:
    void open(const std::string& login) {
        host = std::make_unique<testsupport::PgConnection>(database.connect(login));
        connection.adopt(host->handle());
        // The window takes the connection when it is built, and MainTable gets its statement
        // afterwards. minimo is bound from the member, so a test can change it before calling
        // open.
        window = std::make_unique<TCF_Disponibilidade>(connection);
        window->MainTable.setSql(
            QStringList{"SELECT * FROM (", "select codigo_empresa \"Código\", razao_social \"Nome\"",
                        "  from vorta_fis.empresa where codigo_empresa >= :minimo", ") lista"});
        window->MainTable.param("minimo").setFloat(minimum);
        window->show();
    }

    double minimum = 1;
    testsupport::TestDatabase database;
    std::unique_ptr<testsupport::PgConnection> host;
    db::Connection connection;
    std::unique_ptr<TCF_Disponibilidade> window;
    testsupport::ScriptedPrompts prompts;
};

TEST_F(ListScreen, RightsDecideTheCommandsFromTheFirstShow) {
    // Rights are changed before open because they are expected to take effect from the first show.
    database.connect().exec(
        "update vorta.direito_usuario set pode_incluir = false where usuario = 'demo_vendedor'");
    open("demo_vendedor"); // no insert, no delete
    EXPECT_TRUE(window->NO_Insert);
    EXPECT_FALSE(window->B_Novo->isEnabled());
    EXPECT_FALSE(window->Novo1->isEnabled());
    EXPECT_TRUE(window->B_Altera->isEnabled());
    EXPECT_FALSE(window->B_Exclui->isEnabled());
    EXPECT_FALSE(window->Exclui1->isEnabled());
    EXPECT_TRUE(window->B_Filtro->isEnabled() && window->Filtro1->isEnabled() && window->B_Sair->isEnabled());
}

TEST_F(ListScreen, AnEmptyListDisablesEditDeleteAndPrintUntilARowIsPosted) {
    // A minimum of 1000 leaves the list empty, so edit, delete and print start disabled; posting a
    // row with code 1000 is expected to enable them.
    minimum = 1000;
    open("demo_gerente");
    EXPECT_TRUE(window->B_Novo->isEnabled());
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{window->B_Altera, window->B_Exclui, window->B_Print})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_FALSE(window->Imprime1->isEnabled());
    window->MainTable.append();
    window->MainTable.fieldByName("Código").setFloat(1000);
    window->MainTable.post();
    EXPECT_TRUE(window->B_Altera->isEnabled() && window->B_Exclui->isEnabled() &&
                window->B_Print->isEnabled());
    EXPECT_TRUE(window->Altera1->isEnabled() && window->Imprime1->isEnabled());
}

TEST_F(ListScreen, TitleClicksSortAndKeepTheFilterAndTheParameters) {
    open("demo_gerente");
    // The statement is changed while the table is closed, with the filter lines placed after
    // kWhereMarker as a filtered list would have them.
    window->MainTable.close();
    QStringList filtered = window->MainTable.sql();
    filtered << framework::kWhereMarker << "WHERE "
             << "  \"Código\" <> 2";
    window->MainTable.setSql(filtered);
    window->MainTable.open();
    // Two sorts in a row must replace the ORDER BY block rather than add another, keep the filter
    // and keep :minimo bound, so only the last column is left.
    window->CliqueTitulo("Nome");
    window->CliqueTitulo("Código");
    const QStringList lines = window->MainTable.sql();
    EXPECT_EQ(lines.filter(framework::kWhereMarker).size(), 1);
    EXPECT_EQ(lines.filter(framework::kOrderByMarker).size(), 1);
    EXPECT_EQ(lines.last(), "ORDER BY \"Código\"");
    QList<double> codes;
    for (window->MainTable.first(); !window->MainTable.eof(); window->MainTable.next())
        codes.append(window->MainTable.fieldByName("Código").asFloat());
    // Code 2 is filtered out, and the other codes come back sorted by code.
    EXPECT_EQ(codes, (QList<double>{1, 3, 4}));
}

TEST_F(ListScreen, TheFilterCommandFiltersTheListAndOffersTheLastCriteriaAgain) {
    open("demo_gerente");
    testsupport::whenModal([&](QWidget* shown) {
        auto* filter = qobject_cast<TF_FiltroGlobal2*>(shown);
        ASSERT_NE(filter, nullptr);
        // The callback inserts one criterion row, picks the field and operator and emits activated
        // for each, as a user choice would. It then types 2 and confirms.
        filter->DBNavigator1Insert->click();
        filter->DBComboBox1->setCurrentIndex(filter->DBComboBox1->findText("Código"));
        emit filter->DBComboBox1->activated(filter->DBComboBox1->currentIndex());
        filter->DBComboBox2->setCurrentIndex(filter->DBComboBox2->findText("MAIOR"));
        emit filter->DBComboBox2->activated(filter->DBComboBox2->currentIndex());
        QTest::keyClicks(filter->DBEdit1, "2");
        filter->B_OK->click();
    });
    window->B_Filtro->click();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'|').toStdString();
    QList<double> codes;
    for (window->MainTable.first(); !window->MainTable.eof(); window->MainTable.next())
        codes.append(window->MainTable.fieldByName("Código").asFloat());
    EXPECT_EQ(codes, (QList<double>{3, 4}));
    // The confirmed criterion stays in Q_Criterio_Filtro2, which is what the next opening offers.
    EXPECT_EQ(window->Q_Criterio_Filtro2.recordCount(), 1);

    QString offered;
    testsupport::whenModal([&](QWidget* shown) {
        auto* filter = qobject_cast<TF_FiltroGlobal2*>(shown);
        ASSERT_NE(filter, nullptr);
        offered = filter->DBComboBox1->currentText() + " " + filter->DBComboBox2->currentText() + " " +
                  filter->DBEdit1->text();
        filter->close(); // cancelled: the list and the remembered criteria stay
    });
    window->Filtro1->trigger();
    // The second opening offers the field, operator and value that were last confirmed.
    EXPECT_EQ(offered, "Código MAIOR 2");
    EXPECT_EQ(window->MainTable.recordCount(), 2);
    EXPECT_EQ(window->Q_Criterio_Filtro2.recordCount(), 1);
}

TEST_F(ListScreen, ThePrintCommandPreviewsTheListedRows) {
    open("demo_gerente");
    window->setWindowTitle("Empresas");
    ui::GridColumn code, name;
    code.fieldName = code.caption = "Código";
    name.fieldName = name.caption = "Nome";
    name.width = 300;
    // Print previews the grid that Grid points at, so the columns are bound and Grid is set before
    // the click.
    window->DBGrid1->bind(window->MainTable, {code, name});
    window->Grid = window->DBGrid1;
    QString title;
    testsupport::whenModal([&](QWidget* preview) {
        title = preview->windowTitle();
        preview->close();
    });
    window->B_Print->click();
    EXPECT_EQ(title, "Visualização");
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'|').toStdString();
}

TEST_F(ListScreen, CaptionsFollowTheLanguage) {
    open("demo_gerente");
    // Setting the active language is expected to retranslate the captions and tooltips of a window
    // that is already shown.
    ui::Language language;
    language.setActive(ui::Language::English);
    EXPECT_EQ(window->B_Altera->text(), "&Edit");
    EXPECT_EQ(window->B_Localiza->text(), "&Find");
    EXPECT_EQ(window->Imprime1->text(), "&Print");
    language.setActive(ui::Language::Spanish);
    EXPECT_EQ(window->B_Localiza->text(), "En&contra");
    language.setActive(ui::Language::Portuguese);
    EXPECT_EQ(window->B_Localiza->text(), "&Localiza");
    EXPECT_EQ(window->B_Localiza->toolTip(), "Localiza um registro");
}

} // namespace
