#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

enum class IndependentReader { Openpyxl, Xlrd };

// What an independent reader (Debian's Python with openpyxl or xlrd) finds in the first
// worksheet of a workbook: "sheet NAME ROWSxCOLUMNS", then a line per non-empty cell as
// "A1\tnumber\t12.0\t#,##0" (the number format where the reader gives it) or
// "A1\ttext\tvalue". With edgesOnly, only the cells of the first and last three rows.
// Fails the test (and returns the reader's complaint) when the reader refuses the file.
std::string readBack(IndependentReader reader, const std::filesystem::path& file, bool edgesOnly = false);

// The same of another worksheet, counted from 0 in the workbook's order.
std::string readBackSheet(IndependentReader reader, const std::filesystem::path& file, int sheet,
                          bool edgesOnly = false);

// The workbook's worksheets in its order, a line each: the name, then "\tselected" for a
// selected one where the reader tells (openpyxl, and xlrd reading .xls).
std::string sheetNames(IndependentReader reader, const std::filesystem::path& file);

} // namespace testsupport
