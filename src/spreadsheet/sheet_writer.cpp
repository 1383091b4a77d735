/*
 * Holds the checks common to both workbook formats and leaves the output to the XLS or XLSX
 * subclass that createSheetWriter makes. Each public call refuses bad input, or any call after
 * finish(), before it reaches a virtual hook. nextRow_ tracks the current sheet's next row.
 * formats_ and sheetNames_ keep the number format ids and the taken names for the whole workbook.
 */
#include "spreadsheet/sheet_writer.h"

#include "spreadsheet/biff_record.h"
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
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é", which takes two
    // bytes, counts as one character.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char byte) { return (byte & 0xC0) != 0x80; }));
}

std::string lowerCase(std::string text) {
    // tolower needs an unsigned char value; a negative char would be undefined behaviour.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The most characters of a worksheet's name.
constexpr std::size_t kMaxSheetNameUnits = 31;

// A sheet name as compared with the others: letters of ASCII and Latin-1 in lower case.
std::u16string foldedName(const std::string& name) {
    std::u16string units = biff::biffText(name).units;
    // A–Z and the Latin-1 capitals 0xC0 to 0xDE, except the multiplication sign 0xD7, move up 0x20
    // to their lower case: 'Ä' (0xC4) becomes 'ä' (0xE4).
    for (char16_t& unit : units)
        if ((unit >= u'A' && unit <= u'Z') || (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7))
            unit = static_cast<char16_t>(unit + 0x20);
    return units;
}

[[noreturn]] void refuseSheetName(const std::string& name, const char* reason) {
    throw WriteError("\"" + name + "\" cannot name a worksheet: " + reason);
}

} // namespace

std::optional<WorkbookFormat> workbookFormatOf(const std::filesystem::path& file) {
    // extension() keeps the dot and takes only the last one: "Book.XLSX" gives ".xlsx", and "book"
    // gives "".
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

SheetWriter::SheetWriter(SheetLimits limits, const std::string& firstSheet) : limits_(limits) {
    // sheetNames_ is still empty here, so only the name's own form is checked.
    checkSheetName(firstSheet);
    sheetNames_.push_back(firstSheet);
}

void SheetWriter::checkSheetName(const std::string& name) const {
    const std::u16string folded = foldedName(name);
    if (folded.empty())
        refuseSheetName(name, "the name is empty");
    // Counted in UTF-16 units, so a character outside the Basic Multilingual Plane counts as two.
    if (folded.size() > kMaxSheetNameUnits)
        refuseSheetName(name, "a name holds at most 31 characters");
    if (name.find_first_of(":\\/?*[]") != std::string::npos)
        refuseSheetName(name, "a name holds none of : \\ / ? * [ ]");
    if (name.front() == '\'' || name.back() == '\'')
        refuseSheetName(name, "a name neither starts nor ends with an apostrophe");
    if (folded == u"history")
        refuseSheetName(name, "Excel keeps this name for itself");
    // Compared folded, so "SHEET" is refused beside "Sheet".
    for (const std::string& taken : sheetNames_)
        if (foldedName(taken) == folded)
            refuseSheetName(name, "the workbook has a worksheet of this name");
}

void SheetWriter::startSheet(const std::string& name) {
    if (finished_)
        throw WriteError("the workbook was already written");
    checkSheetName(name);
    // The name is recorded only after beginSheet returns, so a refused name, or a beginSheet that
    // throws, leaves the name free for another try.
    beginSheet(name);
    sheetNames_.push_back(name);
    nextRow_ = 0;
}

NumberFormatId SheetWriter::numberFormat(const std::string& code) {
    // The empty code is never stored and never reaches addNumberFormat.
    if (code.empty())
        return kGeneralFormat;
    const auto known = formats_.find(code);
    if (known != formats_.end())
        return known->second;
    // Only codes not seen before reach the subclass, and startSheet never clears formats_, so the
    // ids hold across sheets.
    const NumberFormatId id = addNumberFormat(code);
    formats_.emplace(code, id);
    return id;
}

void SheetWriter::addRow(std::span<const OutputCell> cells) {
    if (finished_)
        throw WriteError("the workbook was already written");
    // nextRow_ counts from 0, so for .xls the 65,537th row is refused.
    if (nextRow_ >= limits_.rows)
        throw WriteError("a worksheet of this format holds at most " + std::to_string(limits_.rows) +
                         " rows");
    checkCells(cells);
    writeRow(nextRow_++, cells);
}

void SheetWriter::checkCells(std::span<const OutputCell> cells) const {
    for (std::size_t column = 0; column < cells.size(); ++column) {
        // Blank cells are skipped before the column check, so blank cells past the last column are
        // accepted.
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
    // Set before writeFile, so a failed write cannot be retried and any later call throws.
    finished_ = true;
    writeFile();
}

std::unique_ptr<SheetWriter> createSheetWriter(const std::filesystem::path& file, WorkbookFormat format,
                                               const std::string& firstSheet) {
    // Any format other than Xls gets the XLSX writer.
    if (format == WorkbookFormat::Xls)
        return std::make_unique<XlsSheetWriter>(file, firstSheet);
    return std::make_unique<XlsxSheetWriter>(file, firstSheet);
}

} // namespace spreadsheet
