/*
 * Checks the readers for quota workbooks, each opened from the import fixtures and read from its
 * first sheet under one workstation number format. Product sheets are recognised as plain or
 * titled layouts across xls, xlsx and xlsm and give the same rows. The rules for what counts as a
 * product code or a number are pinned case by case. Region sheets give one cell per product and
 * region column, with a predicate over region keys. Sector sheets list their data rows, and a row
 * object reads its cells only when an accessor is called.
 */
#include "engine/quota_workbook.h"
#include "import_workbooks.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_error.h"

#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace {

using quota::ProductLayout;

// Under this format the text "1.234,5" reads as 1234.5, as the ValorNumerico cases check, so comma
// is the decimal mark and dot groups thousands.
const spreadsheet::NumberFormat kWorkstation{",", "."};

spreadsheet::Workbook workbook(const std::string& name) {
    return spreadsheet::Workbook::open(testsupport::importWorkbook(name.c_str()).toStdString());
}

using ProductRow = std::tuple<QString, double, double, double>;

// Flattening each row into a tuple lets a whole sheet be compared with one EXPECT_EQ, and prints
// every field on failure.
std::vector<ProductRow> productRows(const spreadsheet::Worksheet& sheet) {
    std::vector<ProductRow> rows;
    for (const quota::ProductQuotaRow& row : quota::productQuotaRows(sheet, kWorkstation))
        rows.emplace_back(row.code, row.codeNumber, row.quantity, row.weight);
    return rows;
}

TEST(ProductWorkbook, EveryFormatOfEitherLayoutGivesTheProductRows) {
    // Skipped: an empty quantity, codes 0, 1005.5 and "Produto". Text cells read under the
    // workstation format; an empty weight reads as 0.
    const std::vector<ProductRow> expected = {
        {"1001", 1001, 15, 7}, {"1002", 1002, 40, 0}, {"1003", 1003, 1250, 0}, {"1037", 1037, 10, 0}};
    const std::pair<const char*, ProductLayout> cases[] = {
        {"product_plain.xls", ProductLayout::Plain},    {"product_plain.xlsx", ProductLayout::Plain},
        {"product_plain.xlsm", ProductLayout::Plain},   {"product_titled.xls", ProductLayout::Titled},
        {"product_titled.xlsx", ProductLayout::Titled}, {"product_titled.xlsm", ProductLayout::Titled}};
    for (const auto& [file, layout] : cases) {
        const spreadsheet::Workbook book = workbook(file);
        // The layout is detected from the sheet's contents; the cases pair each file with the
        // layout it must be seen as.
        EXPECT_EQ(quota::productLayoutOf(book.firstSheet(), kWorkstation), layout) << file;
        EXPECT_EQ(productRows(book.firstSheet()), expected) << file;
    }
}

// Surrounding spaces and a minus sign are accepted. Zero, empty text, decimals with either mark,
// letters, and 2147483648 (one past the largest 32-bit int) are not codes.
TEST(ProductWorkbook, OnlyAWholeNumberOtherThanZeroIsAProductCode) {
    const std::pair<const char*, bool> cases[] = {
        {"1001", true}, {" 42 ", true}, {"-7", true},   {"0", false},          {"", false},
        {"1,5", false}, {"1.5", false}, {"abc", false}, {"2147483648", false}, {"12a", false}};
    for (const auto& [text, code] : cases)
        EXPECT_EQ(quota::EhNumeroInteiro(QString::fromUtf8(text)), code) << text;
}

// Text is trimmed and parsed under the workstation format. An empty cell, a boolean, a cell error
// and unparsable text all count as 0.
TEST(ProductWorkbook, ValorNumericoCountsWhatIsNoNumberAsZero) {
    const std::pair<spreadsheet::CellValue, double> cases[] = {
        {spreadsheet::CellValue{}, 0}, {3.5, 3.5}, {std::string("1.234,5"), 1234.5},
        {std::string("abc"), 0},       {true, 0},  {spreadsheet::CellError{"#N/A"}, 0},
        {std::string(" -2 "), -2}};
    for (const auto& [value, number] : cases)
        EXPECT_EQ(quota::ValorNumerico(value, kWorkstation), number) << value.index();
}

using RegionCell = std::tuple<double, double, double, QString, std::optional<double>>;

std::vector<RegionCell> regionCells(const std::string& file) {
    // Keys 7 to 11 are the ones the predicate answers true for. The expected cells below still
    // include key 99, so the test pins how the reader treats a key outside this set.
    const std::set<double> listed = {7, 8, 9, 10, 11};
    std::vector<RegionCell> cells;
    for (const quota::RegionQuotaCell& cell : quota::regionQuotaCells(
             workbook(file).firstSheet(), [&](double key) { return listed.contains(key); }, kWorkstation))
        cells.emplace_back(cell.product, cell.region, cell.quantity, cell.description, cell.weight);
    return cells;
}

TEST(RegionWorkbook, PositionsCountFromTheUsedRangeAndTotalsAreNeverRead) {
    // Range B3:H9; region columns E (7) to G (8), key 99 between them; column H (key 9) and
    // row 9 are totals; quantities 0 or empty and the row of code 0 give nothing.
    const std::vector<RegionCell> expected = {{1003, 7, 10, "Produto 3", 5},
                                              {1003, 99, 4, "Produto 3", 5},
                                              {1006, 99, 1, "Produto 6", 2},
                                              {1006, 8, 25, "Produto 6", 2}};
    // The same expected cells must come from both formats, so the used range and the skipped
    // totals do not depend on the file type.
    for (const char* file : {"region.xlsx", "region.xls"})
        EXPECT_EQ(regionCells(file), expected) << file;
}

TEST(RegionWorkbook, ASingleRecognisedColumnIsImported) {
    // Only key 8 is present, so the whole sheet gives one cell of 12 for product 1003.
    EXPECT_EQ(regionCells("region_single.xlsx"), (std::vector<RegionCell>{{1003, 8, 12, "Produto 3", 5}}));
}

TEST(SectorWorkbook, RecordsReadTheirCellsWhenAsked) {
    for (const char* file : {"sector.xls", "sector.xlsx"}) {
        const spreadsheet::Workbook book = workbook(file);
        const spreadsheet::Worksheet& sheet = book.firstSheet();
        // Rows 1 to 4 are data rows, counting from the sheet's first row.
        EXPECT_EQ(quota::SectorQuotaRow::rowsOf(sheet), (std::vector<int>{1, 2, 3, 4})) << file;
        const quota::SectorQuotaRow first(sheet, 1, kWorkstation);
        EXPECT_EQ(std::make_tuple(first.product(), first.productDescription(), first.quantity(),
                                  first.weight(), first.sector(), first.sectorName(), first.region(),
                                  first.regionName()),
                  std::make_tuple(1001.0, QString("Produto 1"), 0.0, 0.0, 3.0, QString("Setor Nordeste"),
                                  12.0, QString("Recife")))
            << file;
        const quota::SectorQuotaRow noCode(sheet, 3, kWorkstation);
        EXPECT_EQ(noCode.quantity(), 70) << file;
        // Row 3 has no product code: its quantity still reads 70, and only asking for the product
        // throws, because each accessor reads its own cell.
        EXPECT_THROW(noCode.product(), spreadsheet::WorkbookError) << file;
    }
}

} // namespace
