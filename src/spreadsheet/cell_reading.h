#pragma once

#include "spreadsheet/worksheet.h"

#include <optional>
#include <string>
#include <string_view>

namespace spreadsheet {

// The separators of the user's number format. The caller passes the workstation's; this
// library never reads the process locale.
struct NumberFormat {
    std::string decimalSeparator;
    std::string thousandsSeparator;
};

// A cell as a variant: its value, or the number 0 for an empty cell.
CellValue readVariant(const Worksheet& sheet, CellAddress address);

// A cell as text: text as it is; a number written in the user's format (up to 15 significant
// digits, no thousands separators); TRUE/FALSE; an error's text; "" for an empty cell.
std::string readText(const Worksheet& sheet, CellAddress address, const NumberFormat& format);

// A cell as a number: a number as it is; text converted under the user's format, 0 when it is
// not a number. Throws WorkbookError for an empty, Boolean or error cell.
double readNumber(const Worksheet& sheet, CellAddress address, const NumberFormat& format);

// A number written in the user's format: optional sign, digits with thousands separators only
// between groups of three, optional decimals and exponent, blanks around. nullopt otherwise.
std::optional<double> parseNumber(std::string_view text, const NumberFormat& format);

// A number in the user's format, as readText writes it.
std::string formatNumber(double value, const NumberFormat& format);

} // namespace spreadsheet
