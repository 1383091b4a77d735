#pragma once

#include "spreadsheet/worksheet.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace spreadsheet {

// The bytes of text one table holds (a sheet's cells, a shared string table), refused beyond
// limits::kTextBytes: many cells may repeat one long shared string.
class TextBudget {
public:
    // Throws WorkbookError when the bytes would pass the limit.
    void spend(std::size_t bytes);

private:
    std::size_t spent_ = 0;
};

// The cells of a worksheet as a reader meets them, held within the reading limits: the first
// cell beyond them ends the reading, before the cells can take the memory.
class SheetCells {
public:
    // Keeps a cell holding a value; an empty value or an empty text is no value and is
    // dropped. Throws WorkbookError, naming the limit, for a value beyond the limits' last row
    // or column, or past their number of cells or bytes of text.
    void add(CellAddress address, CellValue value);
    // A text cell from a view (a shared string): checked before it is copied.
    void addText(CellAddress address, std::string_view text);

    std::vector<Worksheet::Cell> take() { return std::move(cells_); }

private:
    void admit(CellAddress address, std::size_t textBytes);

    std::vector<Worksheet::Cell> cells_;
    TextBudget text_;
};

// A count of shared strings a table may reach: one beyond limits::kCells is refused, a sheet
// could not use them all.
void checkSharedStringCount(std::size_t count);

} // namespace spreadsheet
