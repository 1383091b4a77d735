/*
 * Turns tab-separated text lines into the rows of a new workbook file. Each line is split at every
 * tab, and each field becomes an empty, number or text cell. The rows go to a sheet writer chosen
 * by the file's extension. The format is checked before the writer is created, rows are handed
 * over one at a time as they are read, and finish() runs only when reading ended without a stream
 * error.
 */
#include "spreadsheet/tab_separated_sheet.h"

#include "spreadsheet/sheet_writer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <vector>

namespace spreadsheet {

namespace {

bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// [+-]?[0-9]+(\.[0-9]+)?
bool isPlainNumber(std::string_view field) {
    // A single leading sign is dropped. With no '.', every remaining character must be a digit.
    // With a '.', both sides must be non-empty digit runs, so "5." and ".5" fail, and a second '.'
    // lands in the right side and fails isDigits.
    if (!field.empty() && (field.front() == '+' || field.front() == '-'))
        field.remove_prefix(1);
    const std::size_t point = field.find('.');
    if (point == std::string_view::npos)
        return isDigits(field);
    return isDigits(field.substr(0, point)) && isDigits(field.substr(point + 1));
}

// A number too large for a double stays text rather than becoming an infinity.
OutputCell cellOf(std::string field) {
    if (field.empty())
        return std::monostate{};
    if (isPlainNumber(field)) {
        // from_chars does not accept a leading '+', so it is skipped while a '-' is left for
        // from_chars to read; "+7" is parsed from "7" and gives 7.0.
        const std::string_view digits =
            field.front() == '+' ? std::string_view(field).substr(1) : std::string_view(field);
        double value = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (result.ec == std::errc())
            return NumberCell{value, kGeneralFormat};
    }
    return field;
}

} // namespace

void writeTabSeparatedSheet(std::istream& lines, const std::filesystem::path& file) {
    const auto format = workbookFormatOf(file);
    if (!format)
        throw WriteError("unsupported file extension (.xlsx or .xls): " + file.string());
    const auto writer = createSheetWriter(file, *format);
    std::vector<OutputCell> row;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The row vector is reused across lines, so its storage is kept from one line to the next.
        row.clear();
        // n tabs give n+1 cells, and an empty line gives one empty cell. On the last field tab is
        // npos, so npos - start is the length and substr takes the rest of the line. For example,
        // "a\t\t3" gives text "a", an empty cell and the number 3.
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            row.push_back(cellOf(line.substr(start, tab - start)));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        writer->addRow(row);
    }
    // Only bad() is tested, because getline sets failbit at the end of input, which is how the
    // loop normally stops.
    if (lines.bad())
        throw WriteError("cannot read the lines to write");
    writer->finish();
}

} // namespace spreadsheet
