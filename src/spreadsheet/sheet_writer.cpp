#include "spreadsheet/sheet_writer.h"

#include "spreadsheet/xls_sheet_writer.h"
#include "spreadsheet/xlsx_sheet_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace spreadsheet {

namespace {

// Excel's limit for the text of one cell, in characters.
constexpr std::size_t kMaxTextCharacters = 32767;

std::size_t utf8Characters(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char byte) { return (byte & 0xC0) != 0x80; }));
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::optional<WorkbookFormat> workbookFormatOf(const std::filesystem::path& file) {
    const std::string extension = lowerCase(file.extension().string());
    if (extension == ".xlsx")
        return WorkbookFormat::Xlsx;
    if (extension == ".xls")
        return WorkbookFormat::Xls;
    return std::nullopt;
}

SheetLimits sheetLimitsOf(WorkbookFormat format) {
    return format == WorkbookFormat::Xls ? SheetLimits{65536, 256} : SheetLimits{1048576, 16384};
}

NumberFormatId SheetWriter::numberFormat(const std::string& code) {
    if (code.empty())
        return kGeneralFormat;
    const auto known = formats_.find(code);
    if (known != formats_.end())
        return known->second;
    const NumberFormatId id = addNumberFormat(code);
    formats_.emplace(code, id);
    return id;
}

void SheetWriter::addRow(std::span<const OutputCell> cells) {
    if (finished_)
        throw WriteError("the workbook was already written");
    if (nextRow_ >= limits_.rows)
        throw WriteError("a worksheet of this format holds at most " + std::to_string(limits_.rows) +
                         " rows");
    checkCells(cells);
    writeRow(nextRow_++, cells);
}

void SheetWriter::checkCells(std::span<const OutputCell> cells) const {
    for (std::size_t column = 0; column < cells.size(); ++column) {
        if (isBlank(cells[column]))
            continue;
        if (column >= static_cast<std::size_t>(limits_.columns))
            throw WriteError("a worksheet of this format holds at most " + std::to_string(limits_.columns) +
                             " columns");
        if (const auto* number = std::get_if<NumberCell>(&cells[column]);
            number && !std::isfinite(number->value))
            throw WriteError("a workbook cell cannot hold an infinite or undefined number");
        if (const auto* text = std::get_if<std::string>(&cells[column]);
            text && utf8Characters(*text) > kMaxTextCharacters)
            throw WriteError("a workbook cell holds at most 32767 characters of text");
    }
}

void SheetWriter::finish() {
    if (finished_)
        throw WriteError("the workbook was already written");
    finished_ = true;
    writeFile();
}

std::unique_ptr<SheetWriter> createSheetWriter(const std::filesystem::path& file, WorkbookFormat format) {
    if (format == WorkbookFormat::Xls)
        return std::make_unique<XlsSheetWriter>(file);
    return std::make_unique<XlsxSheetWriter>(file);
}

} // namespace spreadsheet
