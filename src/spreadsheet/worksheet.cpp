/*
 * Builds a worksheet's cell list once, then serves lookups by binary search over it. Cells without
 * a value are dropped, the rest are sorted by row and then column, duplicates at one address
 * collapse to the last one given, and the used range is computed from what remains.
 */
#include "spreadsheet/worksheet.h"

#include <algorithm>

namespace spreadsheet {

namespace {

bool comesBefore(const Worksheet::Cell& a, const Worksheet::Cell& b) {
    return a.address.row != b.address.row ? a.address.row < b.address.row
                                          : a.address.column < b.address.column;
}

bool holdsValue(const Worksheet::Cell& cell) {
    const auto* text = std::get_if<std::string>(&cell.value);
    return !isEmpty(cell.value) && !(text && text->empty());
}

} // namespace

Worksheet::Worksheet(std::vector<Cell> cells) {
    std::erase_if(cells, [](const Cell& cell) { return !holdsValue(cell); });
    // Files list cells row by row, so the sort is rarely needed.
    if (!std::is_sorted(cells.begin(), cells.end(), comesBefore))
        std::stable_sort(cells.begin(), cells.end(), comesBefore);
    // Of cells at one address keep the last: reverse each run of equals so unique() keeps it.
    for (auto first = cells.begin(); first != cells.end();) {
        // A run ends at the first cell that comes after *first, which is the next address.
        // stable_sort kept input order inside the run, so reversing it puts the last given cell
        // first. For example, A1='x' then A1='y' becomes y, x, and unique() keeps y.
        auto last = std::find_if(first, cells.end(), [&](const Cell& c) { return comesBefore(*first, c); });
        std::reverse(first, last);
        first = last;
    }
    auto kept = std::unique(cells.begin(), cells.end(),
                            [](const Cell& a, const Cell& b) { return a.address == b.address; });
    cells.erase(kept, cells.end());
    cells_ = std::move(cells);

    if (cells_.empty())
        return;
    // Sorting by row makes the first and last cells give the top and bottom rows, but columns are
    // not ordered across rows, so the loop widens them. For example, cells B1 and A3 start as
    // B1..A3 and end as A1..B3.
    CellRange range{cells_.front().address, cells_.back().address};
    for (const Cell& cell : cells_) {
        range.topLeft.column = std::min(range.topLeft.column, cell.address.column);
        range.bottomRight.column = std::max(range.bottomRight.column, cell.address.column);
    }
    usedRange_ = range;
}

int Worksheet::lastUsedRow() const {
    // Rows are stored zero-based, so adding one gives the sheet's 1-based number of the bottom
    // row.
    return usedRange_ ? usedRange_->bottomRight.row + 1 : 0;
}

const CellValue& Worksheet::cell(CellAddress address) const {
    static const CellValue kEmpty;
    // The probe's value is never looked at, because comesBefore compares addresses only.
    auto found = std::lower_bound(cells_.begin(), cells_.end(), Cell{address, {}}, comesBefore);
    return found != cells_.end() && found->address == address ? found->value : kEmpty;
}

} // namespace spreadsheet
