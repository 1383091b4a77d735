#pragma once

#include "spreadsheet/cell_reading.h"
#include "spreadsheet/worksheet.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// What the quota imports read from the first worksheet of a workbook the user prepared. Rows
// and columns here are the sheet's own, zero-based (row 0 = sheet row "1", column 0 = "A").
namespace quota {

// The separators of the workstation's number format, for numbers typed as text in a cell.
spreadsheet::NumberFormat workstationNumberFormat();

// Whether a text is a product code: a 32-bit whole number other than 0 (blanks around
// allowed). "", "0", "1,5" and "Produto" are not.
bool EhNumeroInteiro(const QString& text);

// A cell value as a number; 0 for an empty cell, a text that is not a number under the given
// format, a Boolean or an error value.
double ValorNumerico(const spreadsheet::CellValue& value, const spreadsheet::NumberFormat& format);

// The product workbook comes in two layouts, told by cell A2: the plain one when it holds a
// product code (data from row 2: code in A, quantity in C, weight in D), the titled one
// otherwise (data from row 4: code in B, quantity in D, weight in E).
enum class ProductLayout { Plain, Titled };
ProductLayout productLayoutOf(const spreadsheet::Worksheet& sheet, const spreadsheet::NumberFormat& format);

struct ProductQuotaRow {
    // The sheet row, zero-based, and where its quantity is (A1) with the text it holds.
    int row = 0;
    QString quantityCell;
    QString quantityText;
    // False when the quantity cell holds something other than a number (a text that reads as
    // none, a Boolean, an error): the row is shown, never written.
    bool quantityIsNumber = true;
    // The code cell's text (a number cell written without decimals), blanks removed.
    QString code;
    // The code cell read as a number.
    double codeNumber = 0;
    double quantity = 0;
    // 0 when the cell holds 0, is empty or holds no number: the weight is then computed
    // from the product's net weight.
    double weight = 0;
};

// The data rows of the product workbook in sheet order. A row whose code cell does not hold
// a product code (headings, blank lines, totals) or whose quantity cell is empty is left out.
std::vector<ProductQuotaRow> productQuotaRows(const spreadsheet::Worksheet& sheet,
                                              const spreadsheet::NumberFormat& format);

// One quantity of the region matrix: positions count from the top-left cell of the sheet's
// used range. Its first row holds region keys over the region columns, rows 2 and 3 are
// titles, and each row from 4 up to the one before the last holds a product: code,
// description, a weight figure, then its quantity in each region column. The last row and
// the last column (totals) are never read.
struct RegionQuotaCell {
    // Where the quantity is: sheet row (zero-based) and A1 address, with the text it holds.
    int row = 0;
    QString cell;
    QString text;
    // False for a cell holding something other than a number: shown, never written.
    bool isNumber = true;
    double product = 0;
    double region = 0;
    double quantity = 0;
    QString description;
    // The weight figure of the row; nullopt when it is not a number (empty counts as 0).
    std::optional<double> weight;
    // Where the weight figure is, in A1 notation.
    QString weightCell;
};

// The quantities other than 0 of the region columns, and the cells there holding no number,
// product row by product row, left to right. The region columns run from the first to the
// last column (the totals column excepted) whose key is not 0 and passes isListedRegion;
// rows whose code is 0 are left out. A column in that run whose key is not listed still
// yields its cells, for the caller to refuse.
std::vector<RegionQuotaCell> regionQuotaCells(const spreadsheet::Worksheet& sheet,
                                              const std::function<bool(double)>& isListedRegion,
                                              const spreadsheet::NumberFormat& format);

// One record of the sector workbook, from its row 2 to its last used row: product code (A),
// description (B), quantity (C), weight (D), sector key (E) and name (F), region key (G) and
// name (H). Every cell is read when asked: a number asked of an empty cell throws
// spreadsheet::WorkbookError naming the cell, a text of an empty cell is "".
class SectorQuotaRow {
public:
    SectorQuotaRow(const spreadsheet::Worksheet& sheet, int row, const spreadsheet::NumberFormat& format)
        : sheet_(sheet), row_(row), format_(format) {}

    // The columns of a record.
    static constexpr int kProduct = 0, kQuantity = 2, kWeight = 3, kSector = 4, kRegion = 6, kLastColumn = 7;

    // The records' rows: from 1 to the last used row, zero-based; empty for a sheet of
    // one row or none.
    static std::vector<int> rowsOf(const spreadsheet::Worksheet& sheet);

    double product() const { return number(0); }
    QString productDescription() const { return text(1); }
    double quantity() const { return number(2); }
    double weight() const { return number(3); }
    double sector() const { return number(4); }
    QString sectorName() const { return text(5); }
    double region() const { return number(6); }
    QString regionName() const { return text(7); }
    // Whether a column holds a number (a number cell or a text that reads as one).
    bool hasNumber(int column) const;
    // Whether every cell of the record is empty.
    bool isBlank() const;

private:
    double number(int column) const;
    QString text(int column) const;

    const spreadsheet::Worksheet& sheet_;
    int row_;
    spreadsheet::NumberFormat format_;
};

} // namespace quota
