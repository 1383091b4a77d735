/*
 * Checks readCellBlock against the tab- and line-separated text that spreadsheets copy, that
 * writeCellBlock's output reads back to the same block, and that EditHistory steps undo and redo
 * in order.
 */
#include "ui/cell_block.h"
#include "ui/edit_history.h"

#include <gtest/gtest.h>

namespace {

struct ReadCase {
    const char* name;
    QString text;
    ui::CellBlock block;
};

// What spreadsheets put on the clipboard, and the rows of cells it holds.
TEST(CellBlock, ReadsTheBlocksSpreadsheetsCopy) {
    // A trailing line end adds no row, while a lone line end is one empty cell.
    const ReadCase cases[] = {
        {"nothing", "", {}},
        {"one cell", "5", {{"5"}}},
        {"one cell and its line end", "5\n", {{"5"}}},
        {"one empty cell", "\n", {{""}}},
        {"a block", "1\t2\n3\t4", {{"1", "2"}, {"3", "4"}}},
        {"a block with CR LF line ends", "1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}},
        {"empty cells keep their places", "1\t\t3\n\t5\t\n", {{"1", "", "3"}, {"", "5", ""}}},
        {"an empty row between", "a\nb\n\nc", {{"a"}, {"b"}, {""}, {"c"}}},
        {"rows of other lengths", "1\t2\n3", {{"1", "2"}, {"3"}}},
        {"quoted cells holding tabs, line ends and quotes",
         "\"a\tb\"\t\"line 1\r\nline 2\"\t\"say \"\"hi\"\"\"\n",
         {{"a\tb", "line 1\r\nline 2", "say \"hi\""}}},
        {"a quote that never closes is text", "\"abc\tx", {{"\"abc", "x"}}},
        {"a quote inside a cell is text", "12\"\t3", {{"12\"", "3"}}},
    };
    for (const ReadCase& each : cases)
        EXPECT_EQ(ui::readCellBlock(each.text), each.block) << each.name;
}

TEST(CellBlock, WritesWhatItReadsBackAndWhatSpreadsheetsRead) {
    const ui::CellBlock block = {
        {"Produto", "Cota Estoque - Quantidade"}, {"1", "1.234"}, {"a\tb", "\"x\"\ny"}, {"", ""}};
    const QString text = ui::writeCellBlock(block);
    // Cells holding a tab, quote or line end are quoted with inner quotes doubled, so the cell "x"
    // then a line end then y is written as """x"" then the line end then y".
    EXPECT_TRUE(text.startsWith("Produto\tCota Estoque - Quantidade\n1\t1.234\n\"a\tb\"\t\"\"\"x\"\"\ny\"\n"))
        << text.toStdString();
    EXPECT_EQ(ui::readCellBlock(text), block);
}

TEST(EditHistory, StepsGoBackAndForthAndANewStepEndsWhatCouldBeRedone) {
    ui::EditHistory history;
    history.record({});
    EXPECT_EQ(history.nextUndo(), nullptr) << "an empty step is no step";
    history.record({{0, "Q", 1, 2}});
    history.record({{1, "Q", 3, 4}, {2, "Q", 5, 6}});
    ASSERT_NE(history.nextUndo(), nullptr);
    EXPECT_EQ(history.nextUndo()->size(), 2u);
    // Undoing moves the two-change step to the redo side, leaving the first step, whose after
    // value is 2, next to undo.
    history.undone();
    EXPECT_EQ(history.nextUndo()->front().after, 2);
    EXPECT_EQ(history.nextRedo()->size(), 2u);
    history.redone();
    EXPECT_EQ(history.nextRedo(), nullptr);
    history.undone();
    // Recording after an undo drops the step that could have been redone.
    history.record({{3, "Q", 7, 8}});
    EXPECT_EQ(history.nextRedo(), nullptr);
    EXPECT_EQ(history.nextUndo()->front().position, 3);
    history.clear();
    EXPECT_EQ(history.nextUndo(), nullptr);
}

} // namespace
