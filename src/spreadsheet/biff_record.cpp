/*
 * Encodes BIFF8 pieces into a std::string: little-endian doubles, 32-bit patches, records with a
 * type and length header, and text. biffText decodes UTF-8 through nextCodePoint into UTF-16 units
 * and notes whether every unit fits one byte. putCharacters and the string writers then store each
 * unit in one or two bytes according to that choice.
 */
#include "spreadsheet/biff_record.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace spreadsheet::biff {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at `at`, advancing past it.
char32_t nextCodePoint(std::string_view utf8, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(utf8[at++]);
    if (lead < 0x80)
        return lead;
    // Lead bytes 0xC0–0xDF start 2-byte sequences, 0xE0–0xEF start 3-byte ones and 0xF0–0xF7 start
    // 4-byte ones. A byte below 0xC0 gives length 0 and becomes U+FFFD.
    const int length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0)
        return kReplacement;
    char32_t point = lead & (0x3F >> (length - 1));
    for (int i = 1; i < length; ++i) {
        // A missing continuation byte leaves `at` on the offending byte, which is then read again
        // as the next lead.
        if (at >= utf8.size() || (static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80)
            return kReplacement;
        point = (point << 6) | (static_cast<unsigned char>(utf8[at++]) & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, values past U+10FFFF and surrogates. For example, C0 80 decodes to
    // 0, which is below the 2-byte minimum of 0x80.
    if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return kReplacement;
    return point;
}

} // namespace

void putDouble(std::string& out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    put32(out, static_cast<std::uint32_t>(bits));
    put32(out, static_cast<std::uint32_t>(bits >> 32));
}

void patch32(std::string& out, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void putRecord(std::string& out, std::uint16_t type, std::string_view payload) {
    if (payload.size() > kMaxRecordData)
        throw std::logic_error("BIFF record over its size limit");
    put16(out, type);
    put16(out, static_cast<unsigned>(payload.size()));
    out.append(payload);
}

BiffText biffText(std::string_view utf8) {
    BiffText text;
    text.units.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t point = nextCodePoint(utf8, at);
        // Beyond the BMP a surrogate pair is written. For example, U+1F600 minus 0x10000 is
        // 0xF600, which gives 0xD83D and 0xDE00.
        if (point >= 0x10000) {
            text.units.push_back(static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10)));
            text.units.push_back(static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)));
        } else {
            text.units.push_back(static_cast<char16_t>(point));
        }
        // A single unit above 0xFF makes the whole string two bytes per unit, so any surrogate
        // pair does too.
        if (point > 0xFF)
            text.compressed = false;
    }
    return text;
}

void putCharacters(std::string& out, const BiffText& text, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i) {
        if (text.compressed)
            put8(out, text.units[i]);
        else
            put16(out, text.units[i]);
    }
}

void putShortString(std::string& out, std::string_view utf8) {
    const BiffText text = biffText(utf8);
    // The count is in UTF-16 units, not UTF-8 bytes: "é" counts 1.
    put8(out, static_cast<unsigned>(text.units.size()));
    put8(out, text.compressed ? 0 : 1);
    putCharacters(out, text, 0, text.units.size());
}

void putLongString(std::string& out, std::string_view utf8) {
    const BiffText text = biffText(utf8);
    put16(out, static_cast<unsigned>(text.units.size()));
    put8(out, text.compressed ? 0 : 1);
    putCharacters(out, text, 0, text.units.size());
}

} // namespace spreadsheet::biff
