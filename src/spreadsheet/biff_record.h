#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Building blocks of the binary (BIFF8) workbook stream: little-endian fields, records
// with their 4-byte header, and the two ways BIFF8 stores text.
namespace spreadsheet::biff {

// Record payloads longer than this continue in CONTINUE records.
constexpr std::size_t kMaxRecordData = 8224;

namespace record {
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kWindow1 = 0x003D;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kFormat = 0x041E;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kStyle = 0x0293;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kExtSst = 0x00FF;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kRow = 0x0208;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kWindow2 = 0x023E;
} // namespace record

inline void put8(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
}
inline void put16(std::string& out, unsigned value) {
    put8(out, value);
    put8(out, value >> 8);
}
inline void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
void putDouble(std::string& out, double value);
// Overwrites 4 bytes at an offset already written.
void patch32(std::string& out, std::size_t offset, std::uint32_t value);

// Appends a whole record; the payload must fit one record.
void putRecord(std::string& out, std::uint16_t type, std::string_view payload);

// Text as BIFF8 keeps it: UTF-16 code units, stored one byte each ("compressed") when every
// unit is below 256. Invalid UTF-8 sequences become U+FFFD.
struct BiffText {
    std::u16string units;
    bool compressed = true;
    std::size_t bytesPerCharacter() const { return compressed ? 1 : 2; }
};
BiffText biffText(std::string_view utf8);
// The characters units[from, from + count) in the text's storage form.
void putCharacters(std::string& out, const BiffText& text, std::size_t from, std::size_t count);

// A string with a 1-byte length (font and sheet names) or a 2-byte length (number formats).
void putShortString(std::string& out, std::string_view utf8);
void putLongString(std::string& out, std::string_view utf8);

} // namespace spreadsheet::biff
