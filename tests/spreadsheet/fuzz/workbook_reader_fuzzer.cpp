// Fuzz target of the workbook reader. Any bytes go through Workbook::fromBytes; the first sheet is
// then read the way the imports and cota-sheet read it. A WorkbookError is the reader's answer to
// bad input and readNumber's documented refusal; any other exception, a crash, a leak, undefined
// behaviour, a hang or a broken promise of the headers is a fault, which the fuzzer reports with
// the input that caused it.
#include "spreadsheet/cell_reading.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_error.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

using spreadsheet::CellAddress;
using spreadsheet::CellValue;
using spreadsheet::NumberFormat;
using spreadsheet::Worksheet;

// Above this many addresses a used range is read only where it holds values: a few bytes of a
// file can claim a range of millions of cells.
constexpr std::int64_t kGridLimit = 4096;
// The cells read through the reading helpers. Beyond them the helpers would only see more of the
// same values, at a cost per input that slows the fuzzer down several times on large sheets;
// every cell is still checked against the sheet's promises.
constexpr std::size_t kReadCellLimit = 512;

void require(bool holds, const char* promise) {
    if (holds)
        return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0 || text.size() - i < length)
            return false;
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (!isContinuation(next))
                return false;
            codePoint = codePoint << 6 | (next & 0x3F);
        }
        constexpr std::array<char32_t, 5> kSmallestOfLength{0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallestOfLength[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool refusedAsNumber(const CellValue& value) {
    return spreadsheet::isEmpty(value) || std::holds_alternative<bool>(value) ||
           std::holds_alternative<spreadsheet::CellError>(value);
}

void readCell(const Worksheet& sheet, CellAddress address, const NumberFormat& format) {
    const std::string name = spreadsheet::a1(address);
    require(spreadsheet::parseA1(name) == address, "an A1 name reads back as its address");
    const CellValue variant = spreadsheet::readVariant(sheet, address);
    require(!spreadsheet::isEmpty(variant), "a variant is never empty");
    require(isUtf8(spreadsheet::readText(sheet, address, format)), "a cell's text is UTF-8");
    bool refused = false;
    try {
        spreadsheet::readNumber(sheet, address, format);
    } catch (const spreadsheet::WorkbookError&) {
        refused = true;
    }
    require(refused == refusedAsNumber(sheet.cell(address)),
            "only an empty, Boolean or error cell is refused as a number");
}

bool comesBefore(CellAddress a, CellAddress b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

// The promises of Worksheet: cells with values only, row by row, left to right, one per address,
// each found by cell(), all inside the smallest used range.
void checkShape(const Worksheet& sheet) {
    const auto cells = sheet.cells();
    const auto range = sheet.usedRange();
    require(range.has_value() == !cells.empty(), "a sheet with cells has a used range");
    require(sheet.lastUsedRow() == (range ? range->bottomRight.row + 1 : 0),
            "the last used row is the used range's bottom row");
    if (!range)
        return;
    bool touchesLeft = false;
    bool touchesRight = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Worksheet::Cell& cell = cells[i];
        const auto* text = std::get_if<std::string>(&cell.value);
        require(!spreadsheet::isEmpty(cell.value) && !(text && text->empty()), "every cell holds a value");
        require(i == 0 || comesBefore(cells[i - 1].address, cell.address), "cells in order, one per address");
        require(sheet.cell(cell.address) == cell.value, "cell() finds every cell");
        require(cell.address.row >= range->topLeft.row && cell.address.row <= range->bottomRight.row &&
                    cell.address.column >= range->topLeft.column &&
                    cell.address.column <= range->bottomRight.column,
                "every cell lies in the used range");
        touchesLeft = touchesLeft || cell.address.column == range->topLeft.column;
        touchesRight = touchesRight || cell.address.column == range->bottomRight.column;
    }
    require(cells.front().address.row == range->topLeft.row &&
                cells.back().address.row == range->bottomRight.row && touchesLeft && touchesRight,
            "the used range is the smallest one");
}

// The cells with a value, and the empty ones between them where the range is small, as the
// imports walk a sheet: under a comma-decimal format and a point-decimal one.
void readSheet(const Worksheet& sheet) {
    const std::array<NumberFormat, 2> formats{NumberFormat{",", "."}, NumberFormat{".", ""}};
    const auto cells = sheet.cells().first(std::min(sheet.cells().size(), kReadCellLimit));
    for (const NumberFormat& format : formats) {
        for (const Worksheet::Cell& cell : cells)
            readCell(sheet, cell.address, format);
        readCell(sheet, {0, 0}, format);
        const auto range = sheet.usedRange();
        if (!range)
            continue;
        const CellAddress first = range->topLeft;
        const CellAddress last = range->bottomRight;
        readCell(sheet, {last.row + 1, last.column + 1}, format);
        const std::int64_t area =
            (std::int64_t{last.row} - first.row + 1) * (std::int64_t{last.column} - first.column + 1);
        if (area > kGridLimit)
            continue;
        for (int row = first.row; row <= last.row; ++row)
            for (int column = first.column; column <= last.column; ++column)
                readCell(sheet, {row, column}, format);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<spreadsheet::Workbook> workbook;
    try {
        workbook = spreadsheet::Workbook::fromBytes({data, size});
    } catch (const spreadsheet::WorkbookError& error) {
        require(isUtf8(error.what()), "an error message is UTF-8");
        return 0;
    }
    checkShape(workbook->firstSheet());
    readSheet(workbook->firstSheet());
    return 0;
}
