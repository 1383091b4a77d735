#pragma once

#include <filesystem>
#include <istream>

namespace spreadsheet {

// Writes tab-separated lines (UTF-8; a CR before a line's LF is dropped) as the first
// worksheet of a new .xlsx or .xls file, chosen by the file's extension in any letter case.
// A field that reads as a plain decimal number (optional sign, digits, optionally a '.' and
// more digits: "12", "-3.5", "+7"; not ".5", "5." or "1e3") becomes a number cell, an empty
// field an empty cell, anything else a text cell. Throws WriteError for another extension
// (writing nothing) and for whatever the writer refuses.
void writeTabSeparatedSheet(std::istream& lines, const std::filesystem::path& file);

} // namespace spreadsheet
