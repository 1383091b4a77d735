/*
 * Tests Workbook::open and Workbook::fromBytes against fixture files found by readerWorkbook. Each
 * format of the same content must yield the same cells, every value kind must come back as its
 * CellValue, and damaged, truncated or foreign input must end in a WorkbookError. The helpers turn
 * a fixture name, an A1 reference or a pair of sheets into the bytes, the value or the
 * cell-by-cell comparison the tests need. CellRange and sheet.cell take zero-based {row, column}
 * pairs, while lastUsedRow counts rows from one.
 */
#include "reader_workbooks.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_error.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <vector>

namespace {

using spreadsheet::CellAddress;
using spreadsheet::CellError;
using spreadsheet::CellRange;
using spreadsheet::CellValue;
using spreadsheet::Workbook;
using spreadsheet::WorkbookError;
using spreadsheet::Worksheet;

// Reads the whole fixture as raw bytes; if the file cannot be opened the stream yields no
// characters and the vector is empty.
std::vector<unsigned char> bytesOf(const char* name) {
    std::ifstream in(readerWorkbook(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The result of parseA1 is dereferenced unchecked, so the reference must be a valid A1 name; only
// literals are passed here.
CellValue at(const Worksheet& sheet, const char* reference) {
    return sheet.cell(*spreadsheet::parseA1(reference));
}

// Cells are compared by position, so both sheets must list them in the same order. The size check
// is an ASSERT because the indexed loop would otherwise read past the end of the shorter list.
void expectSameCells(const Worksheet& expected, const Worksheet& actual, const char* file) {
    ASSERT_EQ(expected.cells().size(), actual.cells().size()) << file;
    for (std::size_t i = 0; i < expected.cells().size(); ++i) {
        EXPECT_EQ(expected.cells()[i].address, actual.cells()[i].address) << file;
        EXPECT_EQ(expected.cells()[i].value, actual.cells()[i].value)
            << file << " " << spreadsheet::a1(actual.cells()[i].address);
    }
}

// The region matrix starts at B3 and has totals in its last row and column.
TEST(WorkbookReader, ReadsTheRegionMatrixFromEveryFormat) {
    const Workbook reference = Workbook::open(readerWorkbook("region.xlsx"));
    const Worksheet& sheet = reference.firstSheet();
    // B3 is {2, 1} and H9 is {8, 7}: rows and columns count from zero, and the range ends at the
    // totals corner.
    EXPECT_EQ(sheet.usedRange(), (CellRange{{2, 1}, {8, 7}}));
    // One-based, so zero-based row 8 (H9's row) gives 9.
    EXPECT_EQ(sheet.lastUsedRow(), 9);
    EXPECT_EQ(at(sheet, "E3"), CellValue(10.0));
    EXPECT_EQ(at(sheet, "C7"), CellValue(std::string("Feijão €")));
    EXPECT_EQ(at(sheet, "G6"), CellValue(7.25));
    EXPECT_EQ(at(sheet, "E7"), CellValue(-3.0));
    EXPECT_EQ(at(sheet, "H9"), CellValue(1000011.75));
    // A hole inside the used range reads as the empty value, just like A1 outside it.
    EXPECT_EQ(at(sheet, "G7"), CellValue());
    EXPECT_EQ(at(sheet, "A1"), CellValue());

    // The small .xls keeps its workbook stream in the compound file's mini stream.
    for (const char* file : {"region.xlsm", "region.xls", "region_small.xls"})
        expectSameCells(sheet, Workbook::open(readerWorkbook(file)).firstSheet(), file);
}

TEST(WorkbookReader, ReadsEveryKindOfValue) {
    for (const char* file : {"types.xlsx", "types.xls"}) {
        const Workbook workbook = Workbook::open(readerWorkbook(file));
        const Worksheet& sheet = workbook.firstSheet();
        EXPECT_EQ(at(sheet, "A1"), CellValue(true)) << file;
        EXPECT_EQ(at(sheet, "B1"), CellValue(false)) << file;
        EXPECT_EQ(at(sheet, "C1"), CellValue(CellError{"#DIV/0!"})) << file;
        EXPECT_EQ(at(sheet, "D1"), CellValue(45366.0)) << file << ": a date stays the number it is stored as";
        EXPECT_EQ(at(sheet, "E1"), CellValue(-1.5)) << file;
        EXPECT_EQ(at(sheet, "F1"), CellValue()) << file << ": an empty text is no value";
        EXPECT_EQ(at(sheet, "A2"), CellValue(std::string("texto"))) << file;
        EXPECT_EQ(at(sheet, "B2"), CellValue(1234567.125)) << file;
        EXPECT_EQ(at(sheet, "C2"), CellValue(0.1)) << file;
        // The range ends at column 4 (E), not 5 (F), because F1's empty text creates no cell.
        EXPECT_EQ(sheet.usedRange(), (CellRange{{0, 0}, {1, 4}})) << file;
    }
}

// Three thousand short texts plus one very long one make the shared string table span several
// records, so the reader has to join the continued pieces.
TEST(WorkbookReader, ReadsSharedStringsContinuedOverSeveralRecords) {
    const Workbook workbook = Workbook::open(readerWorkbook("strings.xls"));
    const Worksheet& sheet = workbook.firstSheet();
    ASSERT_EQ(sheet.lastUsedRow(), 3000);
    // ASSERT stops at the first wrong row instead of reporting up to 3000 failures.
    for (int row = 0; row < 3000; ++row) {
        char expected[16];
        // %04d zero-pads, so row 7 expects "texto 0007".
        std::snprintf(expected, sizeof expected, "texto %04d", row);
        ASSERT_EQ(sheet.cell({row, 0}), CellValue(std::string(expected))) << row;
    }
    std::string longText;
    for (int i = 0; i < 2000; ++i)
        longText += "ação€";
    EXPECT_EQ(sheet.cell({0, 1}), CellValue(longText));
}

TEST(WorkbookReader, ReadsTheFirstWorksheetOfAHandWrittenMacroWorkbook) {
    const Workbook workbook = Workbook::open(readerWorkbook("values.xlsm"));
    const Worksheet& sheet = workbook.firstSheet();
    EXPECT_EQ(at(sheet, "C2"), CellValue(std::string("Cota comercial")))
        << "rich text without its phonetic guide";
    EXPECT_EQ(at(sheet, "C3"), CellValue(std::string("rico"))) << "inline rich text";
    EXPECT_EQ(at(sheet, "B4"), CellValue(42.0)) << "a formula's last value";
    EXPECT_EQ(at(sheet, "F4"), CellValue()) << "a formula without a last value";
    // {1, 0} is A2 and {5, 5} is F6, so the first row of the sheet is unused.
    EXPECT_EQ(sheet.usedRange(), (CellRange{{1, 0}, {5, 5}}));
}

TEST(WorkbookReader, AnEmptySheetHasNoUsedRange) {
    for (const char* file : {"empty.xlsx", "empty.xls"}) {
        const Workbook workbook = Workbook::open(readerWorkbook(file));
        EXPECT_EQ(workbook.firstSheet().usedRange(), std::nullopt) << file;
        EXPECT_EQ(workbook.firstSheet().lastUsedRow(), 0) << file;
        EXPECT_TRUE(workbook.firstSheet().cells().empty()) << file;
    }
}

// Besides throwing WorkbookError, each message must contain the fixture name, so errors identify
// the file they came from.
TEST(WorkbookReader, RefusesFilesThatAreNotWorkbooks) {
    for (const char* file : {"no_workbook.xlsx", "text.xlsx", "empty_file.xls", "missing.xlsx"}) {
        try {
            Workbook::open(readerWorkbook(file));
            ADD_FAILURE() << file << " was read";
        } catch (const WorkbookError& error) {
            EXPECT_NE(std::string(error.what()).find(file), std::string::npos) << error.what();
        }
    }
}

TEST(WorkbookReader, RefusesTruncatedFiles) {
    for (const char* file : {"region.xls", "region_small.xls", "strings.xls", "region.xlsx"}) {
        const std::vector<unsigned char> bytes = bytesOf(file);
        // Four cut points per file: inside the first bytes, near the start, the middle and 600
        // bytes before the end; every prefix must be refused. The arithmetic is unsigned, so each
        // fixture must be longer than 600 bytes.
        for (std::size_t length : {std::size_t{4}, std::size_t{600}, bytes.size() / 2, bytes.size() - 600}) {
            // The span only views the vector's storage, so bytes must outlive it.
            const std::span<const unsigned char> cut(bytes.data(), length);
            EXPECT_THROW(Workbook::fromBytes(cut), WorkbookError) << file << " cut to " << length;
        }
    }
}

// Damaged files must end in an error or a reading, never in a crash or a hang.
TEST(WorkbookReader, SurvivesDamagedBytes) {
    // The fixed seed gives the same damaged inputs on every run, so a failure can be replayed.
    std::mt19937 random(8);
    for (const char* file : {"region_small.xls", "region.xls", "values.xlsm"}) {
        const std::vector<unsigned char> original = bytesOf(file);
        for (int attempt = 0; attempt < 300; ++attempt) {
            std::vector<unsigned char> bytes = original;
            for (int change = 0; change < 4; ++change)
                bytes[8 + random() % (bytes.size() - 8)] = static_cast<unsigned char>(random());
            try {
                // Any outcome is accepted except an exception of another type, a crash or a hang.
                Workbook::fromBytes(bytes);
            } catch (const WorkbookError&) {
            }
        }
    }
    // Noise behind each signature the format is told by, and behind none.
    for (std::vector<unsigned char> noise :
         {std::vector<unsigned char>{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1},
          std::vector<unsigned char>{'P', 'K', 3, 4}, std::vector<unsigned char>{}}) {
        // Each prefix is padded with random bytes to 5000 bytes; the empty prefix gives pure noise
        // with no signature at all.
        while (noise.size() < 5000)
            noise.push_back(static_cast<unsigned char>(random()));
        EXPECT_THROW(Workbook::fromBytes(noise), WorkbookError);
    }
}

} // namespace
