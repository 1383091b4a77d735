/*
 * Applies the reading limits as a reader stores cells. Each cell is checked for row, column, cell
 * count and text bytes before it is kept, and the first one past a limit throws WorkbookError with
 * a message naming that limit. Each SheetCells spends its text against its own TextBudget.
 */
#include "spreadsheet/sheet_cells.h"

#include "spreadsheet/reading_limits.h"
#include "spreadsheet/workbook_error.h"

namespace spreadsheet {

namespace {

// 1000000 -> "1.000.000", as the messages' readers write figures.
std::string grouped(std::size_t value) {
    // Inserts points from the right: "110000" gets a point before index 3, giving "110.000".
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, '.');
    return digits;
}

[[noreturn]] void beyondLimits(const std::string& what) {
    throw WorkbookError("a planilha tem " + what + ", mais do que uma planilha de cotas comporta");
}

std::size_t textBytesOf(const CellValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return text->size();
    if (const auto* error = std::get_if<CellError>(&value))
        return error->text.size();
    return 0;
}

} // namespace

void TextBudget::spend(std::size_t bytes) {
    // Subtracting from the limit avoids overflowing spent_ + bytes. spent_ never passes the limit,
    // so the subtraction cannot wrap.
    if (bytes > limits::kTextBytes - spent_)
        beyondLimits("mais de " + grouped(limits::kTextBytes >> 20) + " MB de texto");
    spent_ += bytes;
}

void SheetCells::admit(CellAddress address, std::size_t textBytes) {
    // Addresses count from 0 (column index 1,023 is the last, "AMJ"), so row index 110,000, the
    // 110,001st row, is the first one refused.
    if (address.row >= limits::kRows)
        beyondLimits("valores além da linha " + grouped(limits::kRows) + " (célula " + a1(address) + ")");
    if (address.column >= limits::kColumns)
        beyondLimits("valores além da coluna " + columnLetters(limits::kColumns - 1) + " (célula " +
                     a1(address) + ")");
    // Checked before the push, so at most kCells cells are ever kept.
    if (cells_.size() >= limits::kCells)
        beyondLimits("mais de " + grouped(limits::kCells) + " células com valor");
    text_.spend(textBytes);
}

void SheetCells::add(CellAddress address, CellValue value) {
    const auto* text = std::get_if<std::string>(&value);
    if (isEmpty(value) || (text && text->empty()))
        return;
    admit(address, textBytesOf(value));
    cells_.push_back({address, std::move(value)});
}

void SheetCells::addText(CellAddress address, std::string_view text) {
    if (text.empty())
        return;
    admit(address, text.size());
    cells_.push_back({address, std::string(text)});
}

void checkSharedStringCount(std::size_t count) {
    if (count > limits::kCells)
        beyondLimits("mais de " + grouped(limits::kCells) + " textos compartilhados");
}

} // namespace spreadsheet
