#pragma once

#include <cstddef>
#include <cstdint>

// How much of a workbook the reader takes in. Excel's own sheet is 1,048,576 rows by 16,384
// columns, which a compressed file of a few megabytes can fill with billions of cells; the
// quota layouts need far less: a row per product of a catalogue of up to 100,000 products
// (with a few rows of titles and totals), the product layouts' five columns, the sector
// layout's eight, the region matrix's column per region (a few hundred at most). A workbook
// beyond these limits is refused while it is read, so that no file can take the reader's
// memory: every workbook of up to 10 MB is read or refused within 300 MB.
namespace spreadsheet::limits {

// The last sheet row (1-based) and column (1-based: 1,024 is "AMJ") a value may stand in.
inline constexpr int kRows = 110'000;
inline constexpr int kColumns = 1'024;
// Cells holding a value: the sector layout of the whole catalogue, or a region matrix of
// 10,000 products over 100 regions.
inline constexpr std::size_t kCells = 1'000'000;
// Bytes of text held, cells and shared strings apart: descriptions and names of the whole
// catalogue many times over.
inline constexpr std::size_t kTextBytes = std::size_t{32} << 20;
// The largest workbook file, and the largest part of an .xlsx once inflated: a sheet of the
// cells above, written by any usual program, stays well below them.
inline constexpr std::uintmax_t kFileBytes = std::uintmax_t{64} << 20;
inline constexpr std::uint64_t kPartBytes = std::uint64_t{96} << 20;

} // namespace spreadsheet::limits
