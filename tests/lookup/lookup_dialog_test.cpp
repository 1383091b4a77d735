/*
 * Drives the lookup dialogs from inside their modal loops, each against the shared demo database
 * of `LookupTest`. `whenModal` callbacks run while `Open` is blocked: they fill in a search, click
 * buttons or keys, read the dialog's query, then accept or cancel so that `Open` returns. `search`
 * sets the field, picks the operator by its item data, sets a case option and the text, then
 * presses a button. `column` reads every row without moving the current one. Expected results are
 * mostly computed by `host.scalar` over the same data, so the tests do not depend on fixed row
 * contents.
 */
#include "lookup/tf_pesquisa_global.h"
#include "lookup/tf_pesquisa_global2.h"
#include "lookup/tf_pesquisa_global5.h"
#include "lookup/tf_pesquisa_global5_report.h"
#include "lookup_fixture.h"
#include "ui/language.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <string>
#include <utility>

namespace {

// Limited to the first 20 products by `sequencial_produto`, so a prefix such as "101" can match
// several rows but not all of them.
const QString kProducts =
    "select codigo_produto, descricao from vorta_ven.produto where sequencial_produto <= 20";
const QString kRegions = "select nome, sequencial_regiao_venda from vorta_fin.regiao_venda";

// The values of a field of every row, in the query's order; the current row stays.
QStringList column(db::Query& query, const QString& field) {
    // The current record is restored afterwards only when `recNo` was non-negative, so reading a
    // column does not change which row the dialog would accept.
    const int current = query.recNo();
    QStringList values;
    for (query.first(); !query.eof(); query.next())
        values.append(query.fieldByName(field).asString());
    if (current >= 0)
        query.moveTo(current);
    return values;
}

// The operator is chosen by item data, not by visible text, because the data keeps the operator
// word (e.g. "Contendo") while the caption follows the language, as `LookupCaptions` shows.
void search(lookup::WordSearchDialog& dialog, QAbstractButton* button, const QString& field,
            const QString& operador, QRadioButton* caseOption, const QString& text) {
    dialog.ComboBox1->setCurrentText(field);
    dialog.ComboBox2->setCurrentIndex(dialog.ComboBox2->findData(operador));
    caseOption->setChecked(true);
    dialog.Word_Search->setText(text);
    button->click();
}

// For actions that should have accepted the dialog: a dialog still up fails the test
// instead of hanging it.
void failIfStillOpen(QDialog& dialog) {
    // `reject` closes the dialog so the blocked `Open` returns and the test can go on.
    if (dialog.isVisible()) {
        ADD_FAILURE() << "the dialog stayed open";
        dialog.reject();
    }
}

class WrappedLookup : public LookupTest {};

// Cancelling gives a null result in both dialogs, and `TF_PesquisaGlobal5` also leaves its query
// closed.
TEST_F(WrappedLookup, CancelReturnsNullInEveryDialog) {
    TF_PesquisaGlobal5 global5(connection);
    TF_PesquisaGlobal2 global2(connection);
    testsupport::whenModal([&](QWidget*) { global5.B_Cancela->click(); });
    EXPECT_TRUE(global5.Open(kProducts, 2, 1, 3, pgWordSearch, "").isNull());
    EXPECT_FALSE(global5.Query.isActive());
    testsupport::whenModal([&](QWidget*) { global2.Cancela1->trigger(); });
    EXPECT_TRUE(global2.Open(kProducts, 2, 1, 3, pgSingle).isNull());
}

// The prefix "101" matches several rows, so the dialog stays open with row 0 current. The "="
// search with " 1007 " is trimmed, matches one row and closes the dialog at once. The result is
// that product's `descricao`.
TEST_F(WrappedLookup, ExactlyOneMatchIsAcceptedAtOnceTwoLeaveTheFirstCurrent) {
    TF_PesquisaGlobal5 dialog(connection);
    bool stayedOpen = false;
    int current = -1;
    testsupport::whenModal([&](QWidget*) {
        search(dialog, dialog.B_Localiza, "codigo_produto", "Iniciado", dialog.RadioMaiuscula, "101");
        stayedOpen = dialog.isVisible();
        current = dialog.Query.recNo();
        EXPECT_GT(dialog.Query.recordCount(), 1);
        search(dialog, dialog.B_Localiza, "codigo_produto", "=", dialog.RadioMaiuscula, " 1007 ");
        failIfStillOpen(dialog);
    });
    const QVariant chosen = dialog.Open(kProducts, 2, 1, 1, pgWordSearch, "");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(chosen.toString().toStdString(),
              host.scalar("select descricao from vorta_ven.produto where codigo_produto = '1007'"));
}

// Only one `WHERE` line survives the two searches, the upper-case 'S%' one, and the header click
// appends `ORDER BY "nome"` without dropping it. The names must match the server's own sort of the
// same filter.
TEST_F(WrappedLookup, ASecondSearchReplacesTheFirstAndATitleClickKeepsIt) {
    TF_PesquisaGlobal2 dialog(connection);
    QStringList lines;
    QStringList names;
    testsupport::whenModal([&](QWidget*) {
        search(dialog, dialog.B_Pesquisa, "nome", "Contendo", dialog.RadioMaiuscula, "paulo");
        search(dialog, dialog.B_Pesquisa, "nome", "Iniciado", dialog.RadioMaiuscula, "s");
        emit dialog.DBGrid1->view()->horizontalHeader()->sectionClicked(0);
        lines = dialog.Query.sql();
        names = column(dialog.Query, "nome");
        dialog.B_Cancela->click();
    });
    EXPECT_TRUE(dialog.Open(kRegions, 1, 1, 1, pgWordSearch).isNull());
    const QStringList searchLines = lines.filter(QRegularExpression("^WHERE "));
    EXPECT_EQ(searchLines, QStringList{"WHERE Upper(\"nome\"::text) LIKE 'S%'"});
    EXPECT_EQ(lines.last(), "ORDER BY \"nome\"");
    const auto expected =
        QString::fromStdString(host.scalar("select string_agg(nome, '|' order by nome) from "
                                           "vorta_fin.regiao_venda where upper(nome) like 'S%'"));
    EXPECT_EQ(names.join('|'), expected);
}

struct LiteralCase {
    QString typed;
    const char* operador;
    bool identical;
    QStringList found;
};

// Values are sent as quoted literals: the quote in O'Brien is doubled, and the injection text
// matches every row with "<>" and none with "=". `RadioIdentico` trims only the outer blanks and
// keeps case, so "  Ab  cd  " finds just "Ab  cd". Upper-case matching ignores case but not inner
// blanks, so "ab  cd" misses "ab cd".
TEST_F(WrappedLookup, SearchValuesAreLiteralsAndIdenticalKeepsCaseAndInnerBlanks) {
    const QString sql = "select * from (values ('O''Brien'), ('Ab  cd'), ('AB  CD'), ('ab cd')) v(nome)";
    TF_PesquisaGlobal2 dialog(connection);
    const LiteralCase cases[] = {
        {"o'brien", "=", false, {"O'Brien"}},
        {"x' or '1'='1", "<>", false, {"O'Brien", "Ab  cd", "AB  CD", "ab cd"}},
        {"x' or '1'='1", "=", false, {}},
        {"  Ab  cd  ", "=", true, {"Ab  cd"}},
        {"ab  cd", "=", false, {"Ab  cd", "AB  CD"}},
        {"'", "Contendo", true, {"O'Brien"}},
    };
    for (const LiteralCase& c : cases) {
        QStringList found;
        testsupport::whenModal([&](QWidget*) {
            search(dialog, dialog.B_Pesquisa, "nome", c.operador,
                   c.identical ? dialog.RadioIdentico : dialog.RadioMaiuscula, c.typed);
            found = column(dialog.Query, "nome");
            dialog.B_Cancela->click();
        });
        // One dialog object serves every case; each `Open` runs the statement afresh with that
        // case's search.
        dialog.Open(sql, 1, 1, 1, pgWordSearch);
        EXPECT_EQ(found, c.found) << c.typed.toStdString() << " " << c.operador;
    }
}

// The order field " nome " is trimmed and replaces the statement's own descending order for the
// first display. Clicking title 1 then orders by `sequencial_regiao_venda` and no `"nome"` remains
// anywhere in the statement. OK accepts the first row, whose value is 1.
TEST_F(WrappedLookup, AnOrderFieldOrdersTheFirstDisplayAndATitleClickReplacesIt) {
    TF_PesquisaGlobal5 dialog(connection);
    QStringList first;
    QStringList afterClick;
    testsupport::whenModal([&](QWidget*) {
        first = column(dialog.Query, "nome");
        emit dialog.DBGrid1->view()->horizontalHeader()->sectionClicked(1);
        afterClick = column(dialog.Query, "sequencial_regiao_venda");
        dialog.B_OK->click();
    });
    const QVariant chosen =
        dialog.Open(kRegions + " order by sequencial_regiao_venda desc", 2, 1, 3, pgSingle, " nome ");
    EXPECT_EQ(first.join('|').toStdString(),
              host.scalar("select string_agg(nome, '|' order by nome) from vorta_fin.regiao_venda"));
    EXPECT_EQ(afterClick.first(), "1");
    EXPECT_EQ(dialog.Query.sql().last(), "ORDER BY \"sequencial_regiao_venda\"");
    EXPECT_TRUE(dialog.Query.sql().filter("\"nome\"").isEmpty());
    EXPECT_EQ(chosen.toInt(), 1);
}

// A column named `rowid` is dropped from the field list and hidden in the grid by
// `TF_PesquisaGlobal5`, while `TF_PesquisaGlobal2` lists it and shows it.
TEST_F(WrappedLookup, RowidIsHiddenByTheFirstDialogAndShownByTheSecond) {
    const QString sql = "select sequencial_regiao_venda rowid, nome from vorta_fin.regiao_venda";
    TF_PesquisaGlobal5 global5(connection);
    TF_PesquisaGlobal2 global2(connection);
    const auto look = [&sql](lookup::WrappedLookupDialog& dialog, TDBGrid* grid, auto open) {
        QStringList fields;
        bool rowidShown = true;
        testsupport::whenModal([&](QWidget*) {
            for (int entry = 0; entry < dialog.ComboBox1->count(); ++entry)
                fields.append(dialog.ComboBox1->itemText(entry));
            rowidShown = !grid->view()->isColumnHidden(0);
            dialog.B_Cancela->click();
        });
        open(sql);
        return std::make_pair(fields, rowidShown);
    };
    EXPECT_EQ(
        look(global5, global5.DBGrid1, [&](const QString& s) { global5.Open(s, 1, 1, 1, pgWordSearch, ""); }),
        std::make_pair(QStringList{"nome"}, false));
    EXPECT_EQ(
        look(global2, global2.DBGrid1, [&](const QString& s) { global2.Open(s, 1, 1, 1, pgWordSearch); }),
        std::make_pair(QStringList{"rowid", "nome"}, true));
}

// The case option is not set, yet lowercase "curitiba" finds "Curitiba" with "=". The first key
// press searches and moves focus to the grid, and the second accepts the row with result 2.
TEST_F(WrappedLookup, EnterInTheSearchTextSearchesAndMovesToTheGridWhereEnterAccepts) {
    // The main keyboard's Return and the keypad's Enter alike.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::NoModifier)},
          std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
        TF_PesquisaGlobal2 dialog(connection);
        QStringList found;
        bool gridFocused = false;
        testsupport::whenModal([&](QWidget*) {
            dialog.ComboBox2->setCurrentIndex(dialog.ComboBox2->findData("="));
            dialog.Word_Search->setText("curitiba");
            QTest::keyClick(dialog.Word_Search, key, modifiers);
            found = column(dialog.Query, "nome");
            gridFocused = dialog.focusWidget() == dialog.DBGrid1->view();
            QTest::keyClick(dialog.DBGrid1->view(), key, modifiers);
            failIfStillOpen(dialog);
        });
        EXPECT_EQ(dialog.Open(kRegions, 2, 1, 1, pgWordSearch).toInt(), 2) << key;
        EXPECT_EQ(found, QStringList{"Curitiba"}) << key;
        EXPECT_TRUE(gridFocused) << key;
    }
}

// Emptying the search text disables the search button, yet Enter in the text and F3 still
// search: every row comes back, in the single-selection dialog and in the report dialog.
TEST_F(WrappedLookup, AnEmptiedSearchTextBringsEveryRowBackOnEnterAndF3) {
    // The unfiltered count, taken through the host connection, is what an emptied search must
    // bring back.
    const int all = std::stoi(host.scalar("select count(*) from (" + kProducts.toStdString() + ") p"));
    const std::pair<const char*, std::function<void(lookup::WordSearchDialog&)>> keys[] = {
        {"Enter", [](lookup::WordSearchDialog& d) { QTest::keyClick(d.Word_Search, Qt::Key_Return); }},
        {"F3", [](lookup::WordSearchDialog& d) { d.Pesquisar1->trigger(); }},
    };
    for (const auto& [key, press] : keys) {
        // Narrows to several rows, empties the text and presses the key; gives the row counts.
        const auto narrowThenEmpty = [&press](lookup::WordSearchDialog& dialog, QAbstractButton* button) {
            search(dialog, button, "codigo_produto", "Iniciado", dialog.RadioMaiuscula, "101");
            const int narrowed = dialog.Query.recordCount();
            dialog.Word_Search->clear();
            EXPECT_FALSE(button->isEnabled());
            press(dialog);
            return std::make_pair(narrowed, dialog.Query.recordCount());
        };

        TF_PesquisaGlobal5 single(connection);
        std::pair<int, int> counts;
        testsupport::whenModal([&](QWidget*) {
            counts = narrowThenEmpty(single, single.B_Localiza);
            single.B_Cancela->click();
        });
        single.Open(kProducts, 2, 1, 1, pgWordSearch, "");
        EXPECT_GT(counts.first, 1) << key;
        EXPECT_LT(counts.first, all) << key;
        EXPECT_EQ(counts.second, all) << key;

        // The report dialog takes its statement and default field through `parametrosPesquisa` and
        // opens without arguments.
        TF_PesquisaGlobal5Report report(connection);
        report.parametrosPesquisa.Sql = kProducts;
        report.parametrosPesquisa.DefaultField = 1;
        testsupport::whenModal([&](QWidget*) {
            counts = narrowThenEmpty(report, report.B_Localiza);
            report.B_Cancela->click();
        });
        report.Open();
        EXPECT_GT(counts.first, 1) << key;
        EXPECT_EQ(counts.second, all) << key;
    }
}

// The statement holds a `:WordSearch` parameter instead of a wrapped search line; `WordSearch` is
// switched on and `ResultField` is set to 2.
class ParameterLookup : public LookupTest {
protected:
    ParameterLookup() {
        dialog.Query.setSql(kRegions + " where upper(nome) like :WordSearch");
        dialog.ResultField = 2;
        dialog.WordSearch = true;
    }

    TF_PesquisaGlobal dialog{connection};
};

// The padded text "  curi " finds the single row "Curitiba". `GetResults` then gives its fields 1
// and 2, and a later cancel returns null but keeps those results.
TEST_F(ParameterLookup, AcceptingKeepsTheRowAndCancellingKeepsThePreviousResults) {
    testsupport::whenModal([&](QWidget*) {
        dialog.Word_Search->setText("  curi ");
        dialog.RadioButton2->setChecked(true);
        dialog.B_Pesquisa->click();
        EXPECT_EQ(dialog.Query.recordCount(), 1);
        dialog.B_OK->click();
    });
    EXPECT_EQ(dialog.Open().toInt(), 2);
    EXPECT_EQ(dialog.GetResults(1).toString(), "Curitiba");
    EXPECT_EQ(dialog.GetResults(2).toInt(), 2);
    testsupport::whenModal([&](QWidget*) { dialog.Cancela1->trigger(); });
    EXPECT_TRUE(dialog.Open().isNull());
    EXPECT_EQ(dialog.GetResults(1).toString(), "Curitiba");
}

// Three clicks on the same title sort ascending, descending, then ascending again. Each order must
// equal the server's sort of the same '%O%' filter, so the search survives the clicks.
TEST_F(ParameterLookup, TheSameTitleSortsAscendingDescendingAscendingAndKeepsTheSearch) {
    QList<QStringList> orders;
    testsupport::whenModal([&](QWidget*) {
        dialog.Word_Search->setText("o");
        dialog.B_Pesquisa->click();
        for (int click = 0; click < 3; ++click) {
            emit dialog.DBGrid1->view()->horizontalHeader()->sectionClicked(0);
            orders.append(column(dialog.Query, "nome"));
        }
        dialog.B_Cancela->click();
    });
    dialog.Open();
    ASSERT_EQ(orders.size(), 3);
    const auto ordered = [this](const std::string& direction) {
        return QString::fromStdString(
                   host.scalar("select string_agg(nome, '|' order by nome " + direction +
                               ") from vorta_fin.regiao_venda where upper(nome) like '%O%'"))
            .split('|');
    };
    EXPECT_GT(ordered("asc").size(), 1);
    EXPECT_EQ(orders[0], ordered("asc"));
    EXPECT_EQ(orders[1], ordered("desc"));
    EXPECT_EQ(orders[2], ordered("asc"));
}

// The server rejects the sorted text, so the user sees "Erro no filtro!" once. The query stays
// open with its statement unchanged.
TEST_F(ParameterLookup, ASortTheServerRefusesShowsErroNoFiltroAndKeepsTheStatement) {
    // The text split at the "order by" inside the literal leaves the literal unterminated.
    dialog.Query.setSql("select nome from vorta_fin.regiao_venda where upper(nome) like :WordSearch "
                        "and nome <> 'order by x'");
    QStringList before;
    bool open = false;
    testsupport::whenModal([&](QWidget*) {
        before = dialog.Query.sql();
        OrdenaColunaGrid(*dialog.DBGrid1, 0);
        open = dialog.Query.isActive() && dialog.Query.sql() == before;
        dialog.B_Cancela->click();
    });
    dialog.Open();
    EXPECT_EQ(prompts.messages, QStringList{"Erro no filtro!"});
    EXPECT_TRUE(open);
}

// Captions change when the active language changes, with no database connection. The operator's
// item data stays "Contendo" while its text reads "Containing".
TEST(LookupCaptions, FollowTheLanguage) {
    db::Connection unconnected;
    TF_PesquisaGlobal5 dialog(unconnected);
    ui::Language language;
    language.setActive(ui::Language::English);
    EXPECT_EQ(dialog.B_Cancela->text(), "&Cancel");
    EXPECT_EQ(dialog.ComboBox2->itemText(2), "Containing");
    EXPECT_EQ(dialog.ComboBox2->itemData(2).toString(), "Contendo");
    language.setActive(ui::Language::Spanish);
    EXPECT_EQ(dialog.B_Localiza->text(), "&Localizar");
    language.setActive(ui::Language::Portuguese);
    EXPECT_EQ(dialog.windowTitle(), "Pesquisa ");
    EXPECT_EQ(dialog.RadioIdentico->text(), "&Idêntico");
}

} // namespace
