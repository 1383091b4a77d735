#pragma once

#include "spreadsheet/workbook_error.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace spreadsheet {

using Bytes = std::span<const unsigned char>;

// Little-endian integers at an offset, refusing to read past the end: binary workbooks come from
// outside, so every length and offset in them is checked before use.
inline std::uint32_t readLittleEndian(Bytes bytes, std::size_t offset, std::size_t width) {
    if (offset > bytes.size() || bytes.size() - offset < width)
        throw WorkbookError("a planilha está incompleta ou corrompida (dados fora do arquivo)");
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = value << 8 | bytes[offset + i];
    return value;
}

inline std::uint16_t le16(Bytes bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(readLittleEndian(bytes, offset, 2));
}

inline std::uint32_t le32(Bytes bytes, std::size_t offset) {
    return readLittleEndian(bytes, offset, 4);
}

// Appends a Unicode code point as UTF-8; a surrogate or out-of-range value becomes U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

} // namespace spreadsheet
