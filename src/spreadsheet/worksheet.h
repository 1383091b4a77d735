#pragma once

#include "spreadsheet/cell_address.h"
#include "spreadsheet/cell_value.h"

#include <optional>
#include <span>
#include <vector>

namespace spreadsheet {

struct CellRange {
    CellAddress topLeft;
    CellAddress bottomRight;
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// The cells of one worksheet as read from a file. Only cells with a value are kept: an empty text
// counts as no value, so "used" means the same thing for every file format.
class Worksheet {
public:
    struct Cell {
        CellAddress address;
        CellValue value;
    };

    Worksheet() = default;
    // Cells in any order; a later cell at the same address replaces an earlier one.
    explicit Worksheet(std::vector<Cell> cells);

    // The sheet's own number (1-based) of the last row holding a value; 0 for an empty sheet.
    // As a zero-based bound, the rows to read are those below it.
    int lastUsedRow() const;
    // The smallest rectangle holding every cell with a value; nullopt for an empty sheet.
    std::optional<CellRange> usedRange() const { return usedRange_; }
    // The value at an address; an empty value where the sheet holds none.
    const CellValue& cell(CellAddress address) const;
    // Every cell with a value, row by row, left to right.
    std::span<const Cell> cells() const { return cells_; }

private:
    std::vector<Cell> cells_;
    std::optional<CellRange> usedRange_;
};

} // namespace spreadsheet
