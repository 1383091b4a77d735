/*
 * Reads the quota imports' worksheets: the product list in either of its two layouts, the region
 * matrix and the sector records, turning cells into numbers with the workstation's separators.
 * productQuotaRows first tells the layout by cell A2 and then walks the rows. regionQuotaCells
 * finds the run of listed region columns in the header row before walking the product rows.
 * SectorQuotaRow reads a cell only when asked. Cells holding no number are kept and flagged, so
 * the caller can show them.
 */
#include "engine/quota_workbook.h"

#include <QLocale>
#include <algorithm>
#include <numeric>

namespace quota {

namespace {

using spreadsheet::CellAddress;
using spreadsheet::NumberFormat;
using spreadsheet::Worksheet;

// Zero-based positions of one layout: the first data row and the columns of code, quantity and
// weight.
struct ProductColumns {
    int firstRow;
    int code;
    int quantity;
    int weight;
};

ProductColumns columnsOf(ProductLayout layout) {
    // Plain starts at row 1 with code A, quantity C and weight D; Titled starts at row 3 with code
    // B, quantity D and weight E.
    return layout == ProductLayout::Plain ? ProductColumns{1, 0, 2, 3} : ProductColumns{3, 1, 3, 4};
}

QString textAt(const Worksheet& sheet, CellAddress address, const NumberFormat& format) {
    return QString::fromStdString(spreadsheet::readText(sheet, address, format));
}

// What readNumber gives, or nullopt where it would throw (an empty, Boolean or error cell).
// Tested here rather than caught: the walk meets such cells on many rows.
std::optional<double> numberAt(const Worksheet& sheet, CellAddress address, const NumberFormat& format) {
    // Only a number or a text cell goes on to ValorNumerico, so a text that does not parse gives
    // 0, not nullopt.
    const spreadsheet::CellValue& value = sheet.cell(address);
    if (!std::holds_alternative<double>(value) && !std::holds_alternative<std::string>(value))
        return std::nullopt;
    return ValorNumerico(value, format);
}

// A number cell, or a text holding a number; nullopt for anything else.
std::optional<double> numberIn(const spreadsheet::CellValue& value, const NumberFormat& format) {
    if (const auto* number = std::get_if<double>(&value))
        return *number;
    if (const auto* text = std::get_if<std::string>(&value))
        return spreadsheet::parseNumber(*text, format);
    return std::nullopt;
}

// The weight figure of a region row: a number, a text holding one, or nothing (0).
std::optional<double> weightFigure(const spreadsheet::CellValue& value, const NumberFormat& format) {
    // An empty weight cell counts as 0 rather than as no number, so only a filled non-numeric cell
    // yields nullopt.
    if (spreadsheet::isEmpty(value))
        return 0.0;
    return numberIn(value, format);
}

} // namespace

spreadsheet::NumberFormat workstationNumberFormat() {
    // A default QLocale is the application's default locale, which takes the system's unless the
    // program sets another.
    const QLocale locale;
    return {QString(locale.decimalPoint()).toStdString(), QString(locale.groupSeparator()).toStdString()};
}

bool EhNumeroInteiro(const QString& text) {
    bool ok = false;
    // toInt rejects decimals, letters and values outside int, and "0" fails the next check, so
    // "1,5" and "0" both give false.
    const int value = text.trimmed().toInt(&ok);
    return ok && value != 0;
}

double ValorNumerico(const spreadsheet::CellValue& value, const spreadsheet::NumberFormat& format) {
    if (const auto* number = std::get_if<double>(&value))
        return *number;
    // An unparsable text falls back to 0, the same as an empty, Boolean or error cell.
    if (const auto* text = std::get_if<std::string>(&value))
        return spreadsheet::parseNumber(*text, format).value_or(0);
    return 0;
}

ProductLayout productLayoutOf(const spreadsheet::Worksheet& sheet, const spreadsheet::NumberFormat& format) {
    return EhNumeroInteiro(textAt(sheet, {1, 0}, format)) ? ProductLayout::Plain : ProductLayout::Titled;
}

std::vector<ProductQuotaRow> productQuotaRows(const spreadsheet::Worksheet& sheet,
                                              const spreadsheet::NumberFormat& format) {
    const ProductColumns columns = columnsOf(productLayoutOf(sheet, format));
    std::vector<ProductQuotaRow> rows;
    for (int row = columns.firstRow; row < sheet.lastUsedRow(); ++row) {
        const CellAddress code{row, columns.code};
        // A row is taken only when its code cell holds a nonzero whole number, which skips
        // headings, blank lines and totals.
        const QString codeText = textAt(sheet, code, format).trimmed();
        if (!EhNumeroInteiro(codeText))
            continue;
        const CellAddress quantityCell{row, columns.quantity};
        const spreadsheet::CellValue& quantity = sheet.cell(quantityCell);
        if (spreadsheet::isEmpty(quantity))
            continue;
        const std::optional<double> number = numberIn(quantity, format);
        // A quantity that reads as no number still yields a row, with quantityIsNumber false and
        // quantity 0.
        rows.push_back({row, QString::fromStdString(spreadsheet::a1(quantityCell)),
                        textAt(sheet, quantityCell, format), number.has_value(), codeText,
                        spreadsheet::readNumber(sheet, code, format), number.value_or(0),
                        numberAt(sheet, {row, columns.weight}, format).value_or(0)});
    }
    return rows;
}

std::vector<RegionQuotaCell> regionQuotaCells(const spreadsheet::Worksheet& sheet,
                                              const std::function<bool(double)>& isListedRegion,
                                              const spreadsheet::NumberFormat& format) {
    const std::optional<spreadsheet::CellRange> used = sheet.usedRange();
    // A sheet with no used range has no header row to read, so no cells.
    if (!used)
        return {};
    const CellAddress origin = used->topLeft;
    const int lastRow = used->bottomRight.row;       // the totals row
    const int lastColumn = used->bottomRight.column; // the totals column
    // A column's region key is the number in the used range's top row.
    auto key = [&](int column) { return ValorNumerico(sheet.cell({origin.row, column}), format); };

    std::optional<int> first;
    int last = 0;
    // The totals column is excluded. first and last bracket the run, so unlisted or zero keys
    // between two listed ones stay inside it.
    for (int column = origin.column; column < lastColumn; ++column) {
        const double region = key(column);
        if (region != 0 && isListedRegion(region)) {
            first = first.value_or(column);
            last = column;
        }
    }
    if (!first)
        return {};

    std::vector<RegionQuotaCell> cells;
    // Products start three rows below the header row, past the two title rows, and the totals row
    // is excluded.
    for (int row = origin.row + 3; row < lastRow; ++row) {
        const double product = ValorNumerico(sheet.cell({row, origin.column}), format);
        if (product == 0)
            continue;
        for (int column = *first; column <= last; ++column) {
            const CellAddress address{row, column};
            const spreadsheet::CellValue& value = sheet.cell(address);
            if (spreadsheet::isEmpty(value))
                continue;
            const std::optional<double> quantity = numberIn(value, format);
            // A nullopt never equals 0.0, so cells holding no number get through and are flagged,
            // while numeric zeros are dropped.
            if (quantity == 0.0)
                continue;
            // The weight figure sits two columns right of the product code, after the description.
            const CellAddress weight{row, origin.column + 2};
            cells.push_back({row, QString::fromStdString(spreadsheet::a1(address)),
                             textAt(sheet, address, format), quantity.has_value(), product, key(column),
                             quantity.value_or(0), textAt(sheet, {row, origin.column + 1}, format),
                             weightFigure(sheet.cell(weight), format),
                             QString::fromStdString(spreadsheet::a1(weight))});
        }
    }
    return cells;
}

std::vector<int> SectorQuotaRow::rowsOf(const spreadsheet::Worksheet& sheet) {
    // For example, lastUsedRow 5 gives four rows, 1 to 4. Zero or one gives none, since max keeps
    // the size from going negative.
    std::vector<int> rows(static_cast<std::size_t>(std::max(sheet.lastUsedRow() - 1, 0)));
    std::iota(rows.begin(), rows.end(), 1);
    return rows;
}

double SectorQuotaRow::number(int column) const {
    return spreadsheet::readNumber(sheet_, {row_, column}, format_);
}

bool SectorQuotaRow::hasNumber(int column) const {
    return numberIn(sheet_.cell({row_, column}), format_).has_value();
}

bool SectorQuotaRow::isBlank() const {
    // Columns A to H, the last being kLastColumn.
    for (int column = 0; column <= kLastColumn; ++column)
        if (!spreadsheet::isEmpty(sheet_.cell({row_, column})))
            return false;
    return true;
}

QString SectorQuotaRow::text(int column) const {
    return textAt(sheet_, {row_, column}, format_);
}

} // namespace quota
