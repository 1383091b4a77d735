/*
 * Converts between zero-based cell positions and A1 references. Column letters form a base-26
 * numbering with no zero digit, so columnLetters subtracts one after each division and parseA1
 * adds one per letter.
 */
#include "spreadsheet/cell_address.h"

#include <limits>

namespace spreadsheet {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::string columnLetters(int column) {
    std::string letters;
    // For column 27 this writes 'B' (27 % 26 = 1), then n = 27/26 - 1 = 0 puts 'A' in front,
    // giving "AB". A negative column never enters the loop.
    for (int n = column; n >= 0; n = n / 26 - 1)
        letters.insert(letters.begin(), static_cast<char>('A' + n % 26));
    return letters;
}

std::string a1(CellAddress address) {
    return columnLetters(address.column) + std::to_string(address.row + 1);
}

std::optional<CellAddress> parseA1(std::string_view text) {
    constexpr long long kLimit = std::numeric_limits<int>::max();
    std::size_t i = 0;
    long long column = 0;
    // ASCII letters only, whatever the process locale: read for every cell of a sheet.
    for (; i < text.size() && isAsciiLetter(text[i]); ++i) {
        // Clearing bit 0x20 uppercases an ASCII letter, so 'b' counts as 2.
        column = column * 26 + ((text[i] & ~0x20) - 'A' + 1);
        if (column > kLimit)
            return std::nullopt;
    }
    // Digits with no letters, or letters with no digits, are not a reference.
    if (i == 0 || i == text.size())
        return std::nullopt;
    long long row = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        row = row * 10 + (text[i] - '0');
        if (row > kLimit)
            return std::nullopt;
    }
    if (row == 0)
        return std::nullopt;
    return CellAddress{static_cast<int>(row - 1), static_cast<int>(column - 1)};
}

} // namespace spreadsheet
