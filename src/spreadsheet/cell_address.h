#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace spreadsheet {

// A cell position, both zero-based (row 0 = worksheet row "1", column 0 = "A").
struct CellAddress {
    int row = 0;
    int column = 0;
    friend bool operator==(const CellAddress&, const CellAddress&) = default;
};

// "A", "Z", "AA", ... for a zero-based column index; empty for a negative one.
std::string columnLetters(int column);

// A1 notation of a position: {0, 0} -> "A1", {9, 27} -> "AB10".
std::string a1(CellAddress address);

// Reads an A1 reference in any letter case ("b7", "AB10"); nullopt when it is not one.
std::optional<CellAddress> parseA1(std::string_view text);

} // namespace spreadsheet
