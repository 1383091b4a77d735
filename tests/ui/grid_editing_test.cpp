// A data grid edited as a spreadsheet: blocks pasted from the clipboard, a selection copied
// out, values filled down, and every such step taken back and brought again.
#include "gui_support.h"
#include "ui/data_grid.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

constexpr int kRows = 5;
// Row 0's reserve starts at -1, which the screen's rule refuses, so copying it out and pasting it
// back produces a refusal.
const double kQuantities[kRows] = {10, 20, 30, 40, 50};
const double kReserves[kRows] = {-1, 2, 3, 4, 5};

// A shown grid over five products: code and description (read-only), quantity and reserve
// (typed; a negative one refused by the screen's rule), a hidden key, and a weight that is
// read-only for a reason of its own. Edits are posted at once.
class GridEditing : public testing::Test {
protected:
    void SetUp() override {
        table.setFieldDefs({{"CODIGO", db::FieldKind::Number},
                            {"DESCRICAO", db::FieldKind::String},
                            {"QUANTIDADE", db::FieldKind::Number},
                            {"RESERVA", db::FieldKind::Number},
                            {"SEQUENCIAL", db::FieldKind::Number},
                            {"PESO", db::FieldKind::Number}});
        table.open();
        for (int row = 0; row < kRows; ++row) {
            table.append();
            table.fieldByName("CODIGO").setFloat(row + 1);
            // Descriptions run E, D, C, B, A, so sorting by description shows the rows in reverse
            // dataset order.
            table.fieldByName("DESCRICAO").setValue(QString(QChar(u'E' - row)));
            table.fieldByName("QUANTIDADE").setFloat(kQuantities[row]);
            table.fieldByName("RESERVA").setFloat(kReserves[row]);
            table.fieldByName("SEQUENCIAL").setFloat(100 + row);
            // Weight is ten times the quantity, e.g. 20 gives 200 in the copied selection.
            table.fieldByName("PESO").setFloat(kQuantities[row] * 10);
            table.post();
        }
        // The loaded rows are committed, so they are the baseline every undo is expected to return
        // to.
        table.commitUpdates();
        // Band 0 is "Cota" and band 1 "Outros"; a banded column's caption is given as "Cota -
        // Quantidade", and band -1 leaves the plain caption.
        ui::GridColumn quantity = column("QUANTIDADE", "Quantidade", false, 0);
        // One decimal place, so 20 is copied as "20,0".
        quantity.displayFormat = "###,###,##0.0";
        ui::GridColumn hidden = column("SEQUENCIAL", "Seq", true, -1);
        hidden.visible = false;
        ui::GridColumn weight = column("PESO", "Peso", true, 1);
        weight.readOnlyReason = "calculado pela quantidade";
        grid.setBands({"Cota", "Outros"});
        grid.bind(table, {column("CODIGO", "Código", true, -1), column("DESCRICAO", "Descrição", true, -1),
                          quantity, column("RESERVA", "Reserva", false, 0), hidden, weight});
        grid.setPostEdits(true);
        grid.setSpreadsheetEditing(true);
        // The rule returns a refusal reason, or an empty string to accept; "negativo" is the
        // reason listed for every negative value.
        editing().setRule([](int, int, const QVariant& value) {
            return value.toDouble() < 0 ? QStringLiteral("negativo") : QString();
        });
        // Emplaced only after bind, because the tester needs the grid's model to exist.
        tester.emplace(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        grid.resize(600, 300);
        grid.show();
        // The grid is shown and made active so that the key clicks in the tests reach its view.
        QApplication::setActiveWindow(&grid);
    }

    static ui::GridColumn column(const QString& field, const QString& caption, bool readOnly, int band) {
        ui::GridColumn column;
        column.fieldName = field;
        column.caption = caption;
        column.readOnly = readOnly;
        column.band = band;
        return column;
    }

    ui::GridEditing& editing() { return *grid.editing(); }
    int columnOf(const char* field) const { return grid.model()->columnOfField(field); }
    double value(int position, const char* field) const {
        // Reads by dataset position, so the values don't depend on how the grid sorts or filters
        // its rows.
        return table.valueAt(position, table.fieldByName(field).index()).toDouble();
    }

    std::vector<double> quantitiesNow() const {
        std::vector<double> all;
        for (int position = 0; position < kRows; ++position)
            all.push_back(value(position, "QUANTIDADE"));
        return all;
    }

    // (quantity, reserve) of every row, by dataset position.
    std::map<int, std::pair<double, double>> values() const {
        std::map<int, std::pair<double, double>> all;
        for (int position = 0; position < kRows; ++position)
            all[position] = {value(position, "QUANTIDADE"), value(position, "RESERVA")};
        return all;
    }
    // The values as SetUp loaded them, which each case starts from and every undo must restore.
    static std::map<int, std::pair<double, double>> loaded() {
        std::map<int, std::pair<double, double>> all;
        for (int position = 0; position < kRows; ++position)
            all[position] = {kQuantities[position], kReserves[position]};
        return all;
    }

    void select(int top, const char* left, int bottom, const char* right) {
        QItemSelectionModel& selection = *grid.view()->selectionModel();
        // The top-left cell becomes current without changing the selection, then the whole
        // rectangle replaces any earlier selection.
        selection.setCurrentIndex(grid.model()->index(top, columnOf(left)), QItemSelectionModel::NoUpdate);
        selection.select(QItemSelection(grid.model()->index(top, columnOf(left)),
                                        grid.model()->index(bottom, columnOf(right))),
                         QItemSelectionModel::ClearAndSelect);
    }

    // "block row,block column FIELD reason" of each refused value ('-' past the grid).
    QStringList described(const std::vector<ui::RefusedCell>& refused) const {
        QStringList lines;
        for (const ui::RefusedCell& each : refused)
            lines << QString("%1,%2 %3 %4")
                         .arg(each.blockRow)
                         .arg(each.blockColumn)
                         .arg(each.column < 0 ? QString("-") : grid.model()->column(each.column).fieldName,
                              each.reason);
        return lines;
    }

    // Types into a cell's editor and confirms with Enter, as the user does.
    void typeInto(int row, const char* field, const QString& text) {
        grid.focusCell(row, columnOf(field));
        grid.view()->edit(grid.view()->currentIndex());
        QWidget* editor = grid.view()->indexWidget(grid.view()->currentIndex());
        ASSERT_NE(editor, nullptr);
        // Ctrl+A selects the editor's existing text so the typed text replaces it; Return commits,
        // and processEvents lets the commit reach the dataset.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    testsupport::ScriptedPrompts prompts;
    db::Dataset table;
    ui::DataGrid grid;
    // Optional so it can be created in SetUp once the grid has a model.
    std::optional<QAbstractItemModelTester> tester;
};

struct PasteCase {
    const char* name;
    // The cell the block is pasted at: a row as the grid shows it, and a field's column.
    int row;
    const char* field;
    QString text;
    // Rows changed, by dataset position: (quantity, reserve); the others keep theirs.
    std::map<int, std::pair<double, double>> changed;
    QStringList refused;
    // The grid's rows sorted by description, or narrowed to the descriptions E, C and A.
    bool sorted = false;
    bool filtered = false;
};

// Each block pasted is one step: it goes back whole with an undo and comes again with a redo.
TEST_F(GridEditing, ABlockGoesIntoTheShownCellsItCoversAndWhatCannotTakeItIsListed) {
    const QString pastLastRow = "além da última linha da grade";
    const PasteCase cases[] = {
        {"one value in the system's format", 0, "QUANTIDADE", "1.234,5", {{0, {1234.5, -1}}}, {}},
        {"one value in the C locale's format", 1, "QUANTIDADE", "1234.5\n", {{1, {1234.5, 2}}}, {}},
        {"a column with LF line ends",
         1,
         "QUANTIDADE",
         "11\n12\n13\n",
         {{1, {11, 2}}, {2, {12, 3}}, {3, {13, 4}}},
         {}},
        {"a block with CR LF line ends",
         0,
         "QUANTIDADE",
         "11\t1,5\r\n12\t2.5\r\n",
         {{0, {11, 1.5}}, {1, {12, 2.5}}},
         {}},
        {"past a read-only column (the hidden one not counted) and the last column",
         0,
         "RESERVA",
         "7\t8\t9",
         {{0, {10, 7}}},
         {"0,1 PESO calculado pela quantidade", "0,2 - além da última coluna da grade"}},
        {"bad cells stay as they were, empty ones too",
         0,
         "QUANTIDADE",
         "abc\t2\n-5\t\n3\t-1",
         {{0, {10, 2}}, {2, {3, 3}}},
         {"0,0 QUANTIDADE não é um número", "1,0 QUANTIDADE negativo", "2,1 RESERVA negativo"}},
        {"from a read-only column", 2, "DESCRICAO", "x\t9", {{2, {9, 3}}}, {"0,0 DESCRICAO somente leitura"}},
        {"past the last row",
         3,
         "QUANTIDADE",
         "1\n2\n3\n4",
         {{3, {1, 4}}, {4, {2, 5}}},
         {"2,0 - " + pastLastRow, "3,0 - " + pastLastRow}},
        {"a copy's caption line is left out",
         0,
         "QUANTIDADE",
         "Cota - Quantidade\tCota - Reserva\n5\t6\n",
         {{0, {5, 6}}},
         {}},
        {"a sorted grid takes the block in the order it shows",
         0,
         "QUANTIDADE",
         "1\n2",
         {{4, {1, 5}}, {3, {2, 4}}},
         {},
         true},
        {"a filtered grid takes it in the rows it shows",
         1,
         "QUANTIDADE",
         "1\n2\n3",
         {{2, {1, 3}}, {4, {2, 5}}},
         {"2,0 - " + pastLastRow},
         false,
         true},
    };
    // Enabled once here, before any case sets a filter on the description column.
    grid.setColumnFiltersEnabled(true);
    for (const PasteCase& each : cases) {
        SCOPED_TRACE(each.name);
        // Every case sets both sort and filter, so a sorted or filtered case leaves nothing behind
        // for the next.
        grid.sortBy(columnOf("DESCRICAO"), each.sorted ? ui::SortOrder::Ascending : ui::SortOrder::None);
        grid.setColumnFilter(columnOf("DESCRICAO"),
                             each.filtered ? ui::ColumnFilter{{"E", "C", "A"}, {}} : ui::ColumnFilter{});
        grid.focusCell(each.row, columnOf(each.field));
        prompts.messages.clear();

        EXPECT_EQ(described(editing().paste(each.text)), each.refused);
        std::map<int, std::pair<double, double>> expected = loaded();
        for (const auto& [position, pair] : each.changed)
            expected[position] = pair;
        EXPECT_EQ(values(), expected);
        // One message lists every refused value.
        ASSERT_EQ(prompts.messages.size(), each.refused.isEmpty() ? 0 : 1);
        if (!each.refused.isEmpty()) {
            // The message has a header line ending in a newline, then the refused cells joined by
            // newlines, so its newline count equals the number of refusals.
            EXPECT_EQ(prompts.messages.front().count(u'\n'), each.refused.size())
                << prompts.messages.front().toStdString();
        }
        EXPECT_EQ(table.state(), db::DatasetState::Browse) << "every value is posted as a typed one";

        EXPECT_TRUE(editing().undo());
        EXPECT_EQ(values(), loaded());
        // Nothing left to undo proves the whole block was one step.
        EXPECT_FALSE(editing().canUndo());
        EXPECT_TRUE(editing().redo());
        EXPECT_EQ(values(), expected);
        // Undone once more so the next case starts from the loaded values.
        EXPECT_TRUE(editing().undo());
    }
}

TEST_F(GridEditing, TheMessageNamesEachRefusedCellByItsRowAndColumn) {
    grid.focusCell(3, columnOf("QUANTIDADE"));
    // At shown row 3: "x" is refused, 1 goes to RESERVA and 2 reaches the read-only PESO; 5 goes
    // to row 4; 6 has no row.
    editing().paste("x\t1\t2\n5\n6");
    ASSERT_EQ(prompts.messages.size(), 1);
    // Cells in the grid are named by their code and banded caption, while one past the grid is
    // named by its block row and column counted from 1, unlike the 0-based coordinates of the
    // refusal list.
    EXPECT_EQ(prompts.messages.front(), "Estas células ficaram como estavam:\n"
                                        "Código 4, Cota - Quantidade: \"x\" (não é um número)\n"
                                        "Código 4, Outros - Peso: \"2\" (calculado pela quantidade)\n"
                                        "Linha 3, coluna 1 do bloco: \"6\" (além da última linha da grade)");
}

// The selected cells under their captions, as the grid shows them; pasted back, the caption
// line is left out.
TEST_F(GridEditing, ASelectionIsCopiedUnderItsCaptionsAndPastesBack) {
    select(1, "DESCRICAO", 2, "PESO");
    // The hidden SEQUENCIAL between RESERVA and PESO is left out, and quantities show with the
    // column's one decimal.
    EXPECT_EQ(editing().selectionText(), "Descrição\tCota - Quantidade\tCota - Reserva\tOutros - Peso\n"
                                         "D\t20,0\t2\t200\n"
                                         "C\t30,0\t3\t300\n");
    select(0, "QUANTIDADE", 1, "RESERVA");
    const QString copied = editing().selectionText();
    grid.focusCell(3, columnOf("QUANTIDADE"));
    // The caption line is skipped; row 3 takes 10 and the copied -1 is refused, leaving reserve 4;
    // row 4 takes 20 and 2.
    EXPECT_EQ(described(editing().paste(copied)), QStringList{"1,1 RESERVA negativo"});
    EXPECT_EQ(values()[3], std::make_pair(10.0, 4.0));
    EXPECT_EQ(values()[4], std::make_pair(20.0, 2.0));
}

struct FillCase {
    const char* name;
    int top;
    const char* left;
    int bottom;
    const char* right;
    std::map<int, std::pair<double, double>> changed;
    QStringList refused;
};

TEST_F(GridEditing, FillDownCopiesTheTopValueOfEachSelectedColumnOverTheCellsBelow) {
    const FillCase cases[] = {
        {"two columns and a read-only one",
         1,
         "QUANTIDADE",
         3,
         "PESO",
         {{2, {20, 2}}, {3, {20, 2}}},
         {"1,2 PESO calculado pela quantidade", "2,2 PESO calculado pela quantidade"}},
        {"a value the rule refuses",
         0,
         "RESERVA",
         2,
         "RESERVA",
         {},
         {"1,0 RESERVA negativo", "2,0 RESERVA negativo"}},
        {"a single row fills nothing", 2, "QUANTIDADE", 2, "RESERVA", {}, {}},
    };
    for (const FillCase& each : cases) {
        SCOPED_TRACE(each.name);
        prompts.messages.clear();
        select(each.top, each.left, each.bottom, each.right);
        EXPECT_EQ(described(editing().fillDown()), each.refused);
        std::map<int, std::pair<double, double>> expected = loaded();
        for (const auto& [position, pair] : each.changed)
            expected[position] = pair;
        EXPECT_EQ(values(), expected);
        EXPECT_EQ(prompts.messages.size(), each.refused.isEmpty() ? 0 : 1);
        // A fill that changes no cell leaves no undo step.
        EXPECT_EQ(editing().canUndo(), !each.changed.empty());
        // undo returns whether there was a step to take back, so the check runs only for the cases
        // that changed values.
        if (editing().undo()) {
            EXPECT_EQ(values(), loaded());
        }
    }
}

// Typed, pasted and filled values go back one step at a time, through the grid's keys, and
// come again; a new step ends what could be brought again; rows read again end every step.
TEST_F(GridEditing, UndoAndRedoWalkThroughTypedPastedAndFilledValues) {
    typeInto(0, "QUANTIDADE", "5");
    ASSERT_EQ(value(0, "QUANTIDADE"), 5);
    grid.focusCell(1, columnOf("QUANTIDADE"));
    prompts.clipboard = "6\n7\n";
    // Ctrl+V pastes the scripted clipboard at the current cell, filling rows 1 and 2 with 6 and 7.
    QTest::keyClick(grid.view(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(value(2, "QUANTIDADE"), 7);
    select(1, "QUANTIDADE", 3, "QUANTIDADE");
    // Ctrl+D fills the selection with its top value, 6, over rows 2 and 3.
    QTest::keyClick(grid.view(), Qt::Key_D, Qt::ControlModifier);
    // Each step back, then each step again.
    const std::vector<std::vector<double>> quantities = {
        {5, 6, 6, 6, 50}, {5, 6, 7, 40, 50}, {5, 20, 30, 40, 50}, {10, 20, 30, 40, 50}};
    for (std::size_t step = 0; step < quantities.size(); ++step) {
        EXPECT_EQ(quantitiesNow(), quantities[step]) << "undo " << step;
        QTest::keyClick(grid.view(), Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(values(), loaded());
    // Three redos bring back the typed value, the paste and the fill, which is the newest state
    // again.
    for (int redo = 0; redo < 3; ++redo)
        QTest::keyClick(grid.view(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(quantitiesNow(), quantities.front());
    EXPECT_FALSE(editing().redo());

    QTest::keyClick(grid.view(), Qt::Key_Z, Qt::ControlModifier);
    // Typing after an undo starts a new step, which drops the fill that could have been redone.
    typeInto(4, "RESERVA", "8");
    EXPECT_FALSE(editing().canRedo()) << "a new step ends what could be brought again";
    EXPECT_TRUE(editing().canUndo());
    table.close();
    // Closing and reopening the dataset clears the history, so no undo remains.
    table.open();
    EXPECT_FALSE(editing().canUndo()) << "rows read again";
}

TEST_F(GridEditing, TheCopyKeyPutsTheSelectionOnTheClipboard) {
    select(0, "CODIGO", 1, "QUANTIDADE");
    QTest::keyClick(grid.view(), Qt::Key_C, Qt::ControlModifier);
    // Codes are plain numbers, descriptions as loaded, and quantities with the one-decimal format
    // and comma.
    EXPECT_EQ(prompts.clipboard, "Código\tDescrição\tCota - Quantidade\n1\tE\t10,0\n2\tD\t20,0\n");
}

// A popup menu that several grids share shows the commands of the grid it opens over,
// before its own items.
TEST_F(GridEditing, ASharedPopupMenuCarriesTheCommandsOfTheGridItOpensOver) {
    QMenu menu;
    QAction* own = menu.addAction("Expandir Grade");
    ui::DataGrid other;
    other.bind(table, {column("QUANTIDADE", "Quantidade", false, -1)});
    other.setSpreadsheetEditing(true);
    // The first grid comes back after the second, so its commands must replace the other grid's
    // rather than be added to them.
    for (ui::DataGrid* each : {&grid, &other, &grid}) {
        each->popupMenu(menu, QPoint(10, 10));
        QList<QAction*> expected = each->editing()->actions();
        expected.append(own);
        EXPECT_EQ(menu.actions(), expected);
        EXPECT_EQ(menu.actions().front()->text(), "Copiar");
        // Closed before the next grid opens the same menu.
        menu.hide();
    }
}

} // namespace
