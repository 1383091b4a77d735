#pragma once

#include <string>
#include <variant>

namespace spreadsheet {

// The text Excel shows for an error value: "#DIV/0!", "#N/A", ...
struct CellError {
    std::string text;
    friend bool operator==(const CellError&, const CellError&) = default;
};

// What a cell holds. Dates are numbers (days since the workbook's epoch), as stored; text is UTF-8.
// A formula cell holds the value last calculated, or nothing when the file kept none.
using CellValue = std::variant<std::monostate, double, std::string, bool, CellError>;

inline bool isEmpty(const CellValue& value) {
    return std::holds_alternative<std::monostate>(value);
}

} // namespace spreadsheet
