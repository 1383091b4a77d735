/*
 * Covers the workbook reading layer: a Worksheet built from address/value pairs, parseNumber for
 * text in a given format, the read helpers that apply the import rules to a single cell, and
 * formatNumber for output. In a NumberFormat, the first field is the decimal separator and the
 * second is the grouping separator, as "1.234,5" reading 1234.5 under kBrazilian shows.
 */
#include "spreadsheet/cell_reading.h"
#include "spreadsheet/workbook_error.h"

#include <gtest/gtest.h>

namespace {

using spreadsheet::CellAddress;
using spreadsheet::CellError;
using spreadsheet::CellValue;
using spreadsheet::NumberFormat;
using spreadsheet::WorkbookError;
using spreadsheet::Worksheet;

const NumberFormat kBrazilian{",", "."};
const NumberFormat kEnglish{".", ","};

TEST(Worksheet, KeepsTheLastValueOfAnAddressAndDropsEmptyTexts) {
    // Of the two values at {4, 2}, the later one (2.0) is kept. An empty text and an empty
    // CellValue are both dropped. The remaining cells are sorted by row, then column, and the used
    // range spans rows 2–4 and columns 1–3; lastUsedRow reports 5 for a last row index of 4.
    const Worksheet sheet({{{4, 2}, 1.0},
                           {{2, 3}, std::string("a")},
                           {{4, 2}, 2.0},
                           {{6, 1}, std::string()},
                           {{3, 5}, CellValue()},
                           {{2, 1}, true}});
    ASSERT_EQ(sheet.cells().size(), 3u);
    EXPECT_EQ(sheet.cells()[0].address, (CellAddress{2, 1}));
    EXPECT_EQ(sheet.cells()[1].address, (CellAddress{2, 3}));
    EXPECT_EQ(sheet.cell({4, 2}), CellValue(2.0));
    EXPECT_EQ(sheet.usedRange(), (spreadsheet::CellRange{{2, 1}, {4, 3}}));
    EXPECT_EQ(sheet.lastUsedRow(), 5);
}

TEST(CellReading, ParsesNumbersInTheUsersFormat) {
    struct Case {
        const char* text;
        const NumberFormat& format;
        std::optional<double> number;
    };
    // Surrounding spaces, a leading sign and a bare leading decimal comma are accepted, as is an
    // exponent. Grouping is strict: "12.345.678" passes, but "1.5", "1.2345" and "1234.567" are
    // refused in kBrazilian because their groups are not three digits after a leading one of up to
    // three. Overflow ("1e999"), "inf" and hex are refused.
    for (const Case& c :
         {Case{"12", kBrazilian, 12}, Case{" -2,5 ", kBrazilian, -2.5}, Case{"1.234,5", kBrazilian, 1234.5},
          Case{"12.345.678", kBrazilian, 12345678}, Case{"+,5", kBrazilian, 0.5},
          Case{"1,5E3", kBrazilian, 1500}, Case{"1,234.5", kEnglish, 1234.5},
          Case{"1.5", kBrazilian, std::nullopt}, Case{"1.2345", kBrazilian, std::nullopt},
          Case{"1234.567", kBrazilian, std::nullopt}, Case{"1,2,3", kBrazilian, std::nullopt},
          Case{"", kBrazilian, std::nullopt}, Case{"-", kBrazilian, std::nullopt},
          Case{"12abc", kBrazilian, std::nullopt}, Case{"1e", kBrazilian, std::nullopt},
          Case{"1e999", kBrazilian, std::nullopt}, Case{"inf", kEnglish, std::nullopt},
          Case{"0x10", kEnglish, std::nullopt}})
        EXPECT_EQ(spreadsheet::parseNumber(c.text, c.format), c.number) << '"' << c.text << '"';
}

TEST(CellReading, ReadsCellsByTheImportRules) {
    const Worksheet sheet({{{0, 0}, 2.5},
                           {{0, 1}, std::string("1.234,5")},
                           {{0, 2}, std::string("abc")},
                           {{0, 3}, true},
                           {{0, 4}, CellError{"#N/A"}},
                           {{0, 5}, 1e20}});

    // readVariant turns an empty cell into 0.0, but readNumber throws on the same cell at column
    // 6.
    EXPECT_EQ(spreadsheet::readVariant(sheet, {0, 6}), CellValue(0.0)) << "an empty cell is the number 0";
    EXPECT_EQ(spreadsheet::readVariant(sheet, {0, 3}), CellValue(true));

    struct TextCase {
        int column;
        const char* text;
    };
    // readText renders numbers in the given format ("2,5"), booleans as TRUE, errors as their
    // code, 1e20 as "1e+20" and an empty cell as "".
    for (const TextCase& c : {TextCase{0, "2,5"}, TextCase{1, "1.234,5"}, TextCase{3, "TRUE"},
                              TextCase{4, "#N/A"}, TextCase{5, "1e+20"}, TextCase{6, ""}})
        EXPECT_EQ(spreadsheet::readText(sheet, {0, c.column}, kBrazilian), c.text) << c.column;

    EXPECT_EQ(spreadsheet::readNumber(sheet, {0, 0}, kBrazilian), 2.5);
    EXPECT_EQ(spreadsheet::readNumber(sheet, {0, 1}, kBrazilian), 1234.5);
    // Text that does not parse in the given format reads as 0, while boolean, error and empty
    // cells throw WorkbookError.
    EXPECT_EQ(spreadsheet::readNumber(sheet, {0, 1}, kEnglish), 0) << "not a number in that format";
    EXPECT_EQ(spreadsheet::readNumber(sheet, {0, 2}, kBrazilian), 0);
    for (int column : {3, 4, 6})
        EXPECT_THROW(spreadsheet::readNumber(sheet, {0, column}, kBrazilian), WorkbookError) << column;
}

TEST(CellReading, WritesNumbersWithFifteenSignificantDigits) {
    // 0.1 + 0.2 is 0.30000000000000004 as a double; rounded to 15 significant digits it prints
    // "0,3". Whole numbers get no decimals, and no grouping separator is written.
    EXPECT_EQ(spreadsheet::formatNumber(0.1 + 0.2, kBrazilian), "0,3");
    EXPECT_EQ(spreadsheet::formatNumber(1001, kBrazilian), "1001");
    EXPECT_EQ(spreadsheet::formatNumber(-1234567.125, kEnglish), "-1234567.125");
}

} // namespace
