/*
 * Exercises the TF_FiltroGlobal2 criteria window against the demo products of one line. Each test
 * gives whenModal a lambda that drives the window's combo boxes, edits and buttons, then calls
 * Filtro on the products query. It then checks the OK flag, the prompts, the rewritten SQL lines
 * and the row count. SetUp gives the query the host connection and opens both the query and
 * Q_Criterio, the dataset that holds the criteria rows and keeps them between calls of Filtro. The
 * filter lines replace the WHERE marker line, so expected statements are built from slices of
 * listStatement.
 */
#include "db/connection.h"
#include "db/query.h"
#include "framework/tf_filtro_global2.h"
#include "gui_support.h"
#include "test_database.h"
#include "ui/error_guard.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::whenModal;

// A list query over the demo products of one line, in the form list screens write it (the
// outer select named, as the server requires of a subquery): its
// parameter inside, the markers and a sort order chosen before filtering at the end.
class FilterWindow : public testing::Test {
protected:
    // The connection must adopt the host handle before the query opens, and Q_Criterio must be
    // open before a row can be inserted into it.
    void SetUp() override {
        connection.adopt(host.handle());
        products.setSql(listStatement);
        products.param("LINHA").setFloat(1);
        products.open();
        window.Q_Criterio.open();
    }

    // Picks an entry of a drop-down list as the user does.
    static void choose(QComboBox* box, const QString& entry) {
        // findText gives -1 for a missing entry, which clears the selection; the assertion turns a
        // misspelt entry into a failure instead of a silent empty choice, though it only returns
        // from this helper.
        box->setCurrentIndex(box->findText(entry));
        ASSERT_GE(box->currentIndex(), 0) << entry.toStdString();
        // QComboBox emits activated only for user picks, not for setCurrentIndex, so it is emitted
        // here to reach whatever the window connects to it.
        emit box->activated(box->currentIndex());
    }

    // Adds a criteria row through the window's controls.
    void addRow(const QString& campo, const QString& operador, const QString& valor1) {
        window.DBNavigator1Insert->click();
        choose(window.DBComboBox1, campo);
        choose(window.DBComboBox2, operador);
        QTest::keyClicks(window.DBEdit1, valor1);
    }

    // The condition is appended after "and", so passing "true" counts every product of the line.
    std::string count(const std::string& condition) const {
        return host.scalar("select count(*) from vorta_ven.produto where sequencial_linha = 1 and " +
                           condition);
    }

    // Eight lines: first(5) ends at ") lista", and last(2) are the ORDER BY marker and the ORDER
    // BY clause; the tests rebuild expected statements from these slices.
    const QStringList listStatement = {
        "SELECT * FROM (",
        "select sequencial_produto \"Código\", descricao \"Descrição\", codigo_material \"Material\",",
        "       date '2026-01-01' + sequencial_produto::int \"Data\"",
        "  from vorta_ven.produto where sequencial_linha = :LINHA",
        ") lista",
        "/* Clausula WHERE */",
        "/* Clausula ORDER BY */",
        "ORDER BY \"Descrição\""};
    testsupport::TestDatabase database;
    testsupport::PgConnection host = database.connect("demo_gerente");
    db::Connection connection;
    db::Query products{connection};
    // Its messages and kinds are what each test compares with the prompts the window shows.
    testsupport::ScriptedPrompts prompts;
    TF_FiltroGlobal2 window;
};

TEST_F(FilterWindow, CriteriaAddedOnTheWindowFilterTheListKeepingItsParameterAndOrder) {
    QStringList defaults;
    whenModal([&](QWidget*) {
        window.DBNavigator1Insert->click();
        // Read right after the first insert, so they are the defaults of a new row.
        defaults << window.DBComboBox3->currentText() << window.DBComboBox1->currentText()
                 << window.DBComboBox2->currentText();
        choose(window.DBComboBox1, "Material");
        choose(window.DBComboBox2, "ENTRE");
        QTest::keyClicks(window.DBEdit1, "5");
        QTest::keyClicks(window.DBEdit2, "40");
        // Inserted before the current row, so it comes first.
        addRow("Descrição", "CONTENDO", "a");
        // The expected SQL holds no OR: the first criterion prints without a connector and the
        // second with AND, its default.
        choose(window.DBComboBox3, "OU");
        window.B_OK->click();
    });
    window.Filtro(products);

    EXPECT_EQ(defaults, (QStringList{"E", "Código", "IGUAL"}));
    EXPECT_TRUE(window.OK);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'|').toStdString();
    const QStringList filter = {"/* Clausula WHERE */", "WHERE ", "  \"Descrição\" LIKE '%a%'",
                                "AND  \"Material\" BETWEEN 5 AND 40"};
    // The statement up to ") lista", then the filter under its WHERE marker, then the ORDER BY
    // marker and clause, so the parameter and the sort survive.
    EXPECT_EQ(products.sql(), listStatement.first(5) + filter + listStatement.last(2));
    ASSERT_TRUE(products.isActive());
    // Compared as strings because the helper returns the server's count as text.
    EXPECT_EQ(std::to_string(products.recordCount()),
              count("descricao like '%a%' and codigo_material between 5 and 40"));
    // Filtro leaves both criteria rows in Q_Criterio.
    EXPECT_EQ(window.Q_Criterio.recordCount(), 2);
}

TEST_F(FilterWindow, NuloClosesTheValuesAndOnlyEntreOpensTheSecond) {
    whenModal([&](QWidget*) {
        addRow("Descrição", "ENTRE", "a");
        QTest::keyClicks(window.DBEdit2, "b");
        // Only ENTRE leaves the second value editable.
        EXPECT_FALSE(window.DBEdit2->isReadOnly());
        // Leaving ENTRE empties the second value and locks it.
        choose(window.DBComboBox2, "IGUAL");
        EXPECT_EQ(window.DBEdit2->text(), "");
        EXPECT_TRUE(window.DBEdit2->isReadOnly());
        // NULO empties and locks the first value too, and the criterion prints as IS NULL with no
        // value.
        choose(window.DBComboBox2, "NULO");
        EXPECT_EQ(window.DBEdit1->text(), "");
        EXPECT_TRUE(window.DBEdit1->isReadOnly());
        window.B_OK->click();
    });
    window.Filtro(products);
    ASSERT_TRUE(window.OK);
    EXPECT_TRUE(products.sql().contains("  \"Descrição\" IS NULL "));
    // The test expects no product of the line to have a null description.
    EXPECT_TRUE(products.isEmpty());
}

struct RefusedCase {
    const char* campo;
    const char* operador;
    const char* valor1;
    const char* message;
};

// Each case is a single criterion the window must refuse: a date typed for CONTENDO, a numeric
// field with CONTENDO, and DENTRO values that would add SQL beyond a list of values.
TEST_F(FilterWindow, RefusedCriteriaLeaveTheListAsItWas) {
    const RefusedCase cases[] = {
        {"Data", "CONTENDO", "01/01/2026", "Data Inválida!\n\rFormato válido : DD/MM/AAAA"},
        {"Material", "CONTENDO", "2", "Erro no Critério de Seleção!"},
        {"Material", "DENTRO", "1) or (1 = 1", "Erro no Critério de Seleção!"},
        {"Descrição", "DENTRO", "'a' || 'b'", "Erro no Critério de Seleção!"},
    };
    // Taken before the loop, so every case is compared with the unfiltered row count.
    const int rows = products.recordCount();
    for (const RefusedCase& example : cases) {
        // Reopening empties the criteria, so the previous case's row is not filtered again.
        window.Q_Criterio.close();
        window.Q_Criterio.open();
        prompts.messages.clear();
        whenModal([&](QWidget*) {
            addRow(example.campo, example.operador, example.valor1);
            window.B_OK->click();
        });
        ui::guarded([&] { window.Filtro(products); });
        EXPECT_FALSE(window.OK) << example.valor1;
        EXPECT_EQ(prompts.messages, QStringList{example.message}) << example.valor1;
        EXPECT_EQ(prompts.kinds.last(), ui::MessageKind::Error);
        // A refused criterion leaves even the marker lines as they were.
        EXPECT_EQ(products.sql(), listStatement) << example.valor1;
        EXPECT_TRUE(products.isActive());
        EXPECT_EQ(products.recordCount(), rows);
    }
}

// Three steps share one window: a filter applied with OK, a changed criterion dropped with Cancel,
// then OK with no criteria.
TEST_F(FilterWindow, NoCriteriaRemoveTheFilterAndCancelChangesNothing) {
    whenModal([&](QWidget*) {
        addRow("Material", "MENOR", "3");
        window.B_OK->click();
    });
    window.Filtro(products);
    ASSERT_TRUE(window.OK);
    const QStringList filtered = products.sql();

    whenModal([&](QWidget*) {
        addRow("Material", "MAIOR", "3");
        // Cancel leaves OK false and keeps the statement of the earlier filter.
        window.B_Cancela->click();
    });
    window.Filtro(products);
    EXPECT_FALSE(window.OK);
    EXPECT_EQ(products.sql(), filtered);

    // Reopening empties the criteria rows, including the one added before Cancel.
    window.Q_Criterio.close();
    window.Q_Criterio.open();
    whenModal([&](QWidget*) { window.B_OK->click(); });
    window.Filtro(products);
    EXPECT_TRUE(window.OK);
    // Without criteria even the WHERE marker line is gone, leaving only the subquery and the sort.
    EXPECT_EQ(products.sql(), listStatement.first(5) + listStatement.last(2));
    // count("true") covers the whole line, so the filter is off.
    EXPECT_EQ(std::to_string(products.recordCount()), count("true"));
}

} // namespace
