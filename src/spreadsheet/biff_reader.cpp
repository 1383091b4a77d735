/*
 * Reads the cells of the first worksheet from a BIFF8 workbook stream. readGlobals walks the
 * globals substream once to collect the shared string table and the offset of the first
 * worksheet-type BOUNDSHEET. SheetReader then starts a second cursor at that offset and turns
 * number, text, boolean, error and formula-result records into cells. RecordCursor splits the
 * bytes into type, length and data, and ContinuedReader reads strings that run on across CONTINUE
 * records. Malformed input throws WorkbookError through damaged, and older formats, password
 * protection and workbooks with no worksheet throw their own messages.
 */
#include "spreadsheet/biff_reader.h"

#include "spreadsheet/sheet_cells.h"

#include <bit>
#include <cmath>
#include <optional>
#include <vector>

namespace spreadsheet {

namespace {

// Only these record types are acted on; the reading loops pass over every other type.
enum RecordType : std::uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kRString = 0x00D6,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kBof = 0x0809,
};

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kWorkbookGlobals = 0x0005;
constexpr std::uint16_t kWorksheetSubstream = 0x0010;
constexpr unsigned char kWorksheetSheetType = 0;

[[noreturn]] void damaged(const std::string& detail) {
    throw WorkbookError("o arquivo do Excel 97-2003 está corrompido ou incompleto (" + detail + ")");
}

struct Record {
    std::uint16_t type = 0;
    Bytes data;
};

class RecordCursor {
public:
    RecordCursor(Bytes stream, std::size_t offset) : stream_(stream), offset_(offset) {}

    // A record is a 2-byte type and a 2-byte length, then that many data bytes; a length of 14
    // moves the offset on by 18.
    Record next() {
        const std::uint16_t type = le16(stream_, offset_);
        const std::uint16_t length = le16(stream_, offset_ + 2);
        // A length that runs past the end of the stream is rejected.
        if (stream_.size() - offset_ - 4 < length)
            damaged("registro além do fim");
        Record record{type, stream_.subspan(offset_ + 4, length)};
        offset_ += 4 + std::size_t{length};
        return record;
    }

    // The data of the CONTINUE records that follow, which carry the rest of a long record.
    std::vector<Bytes> continuations() {
        std::vector<Bytes> parts;
        // Stops at the first record that is not CONTINUE, or when fewer than 4 bytes are left, and
        // leaves the cursor on that record.
        while (offset_ + 4 <= stream_.size() && le16(stream_, offset_) == kContinue)
            parts.push_back(next().data);
        return parts;
    }

private:
    Bytes stream_;
    std::size_t offset_;
};

// Reads across a record and its CONTINUE records. Characters of a string cut by a record boundary
// go on in the next record after a fresh one-byte flag saying whether they are 8 or 16 bits wide.
class ContinuedReader {
public:
    explicit ContinuedReader(std::vector<Bytes> parts) : parts_(std::move(parts)) {}

    bool atEnd() {
        // Parts that are used up are passed over first, so this returns true only once every
        // remaining part is spent.
        skipExhausted();
        return part_ >= parts_.size();
    }

    std::uint32_t integer(std::size_t width) {
        std::uint32_t value = 0;
        // Byte i goes into bits 8*i, so bytes 0x34 then 0x12 with width 2 give 0x1234; the bytes
        // may come from two different parts.
        for (std::size_t i = 0; i < width; ++i)
            value |= std::uint32_t{byte()} << (8 * i);
        return value;
    }

    void skip(std::uint64_t count) {
        while (count > 0) {
            skipExhausted();
            if (part_ >= parts_.size())
                damaged("texto além do fim");
            // Each step skips no further than the end of the current part, so a count that spans
            // several CONTINUE records is used up part by part; running out of parts throws.
            const std::size_t step =
                static_cast<std::size_t>(std::min<std::uint64_t>(count, parts_[part_].size() - offset_));
            offset_ += step;
            count -= step;
        }
    }

    // An XLUnicodeString body: character count, flags, then characters.
    std::string unicodeString(bool richExtended) {
        const std::uint16_t count = static_cast<std::uint16_t>(integer(2));
        const unsigned char flags = byte();
        // Flag 0x08 adds a run count and 0x04 an extension size, read only for the shared string
        // table's rich strings. Their bytes are skipped after the text, four per run plus the
        // extension: 3 runs and a 10-byte extension skip 22 bytes.
        const std::uint16_t runs =
            richExtended && (flags & 0x08) ? static_cast<std::uint16_t>(integer(2)) : 0;
        const std::uint32_t extension = richExtended && (flags & 0x04) ? integer(4) : 0;
        std::string text = characters(count, flags & 0x01);
        skip(std::uint64_t{runs} * 4 + extension);
        return text;
    }

private:
    void skipExhausted() {
        // An empty part is passed over too, because offset 0 already equals its size.
        while (part_ < parts_.size() && offset_ >= parts_[part_].size()) {
            ++part_;
            offset_ = 0;
        }
    }

    unsigned char byte() {
        skipExhausted();
        if (part_ >= parts_.size())
            damaged("texto além do fim");
        return parts_[part_][offset_++];
    }

    std::string characters(std::size_t count, bool wide) {
        std::string text;
        char16_t highSurrogate = 0; // 0: none pending
        for (std::size_t i = 0; i < count; ++i) {
            // The next record's flag byte; byte() passes over an empty CONTINUE record.
            if (offset_ >= parts_[part_].size())
                wide = byte() & 0x01;
            // Flag bit 0x01 makes the characters 16-bit; a flag byte at a part boundary can change
            // the width partway through a string.
            const char16_t unit = static_cast<char16_t>(wide ? integer(2) : byte());
            if (highSurrogate != 0 && unit >= 0xDC00 && unit <= 0xDFFF) {
                // Joins a surrogate pair into one code point: 0xD83D then 0xDE00 give 0x10000 +
                // (0x3D << 10) + 0x200 = 0x1F600.
                appendUtf8(text, 0x10000 + ((char32_t{highSurrogate} - 0xD800) << 10) + (unit - 0xDC00));
                highSurrogate = 0;
                continue;
            }
            // A high surrogate that is not followed by a low one becomes U+FFFD, and then the
            // current unit is handled on its own.
            if (highSurrogate != 0)
                appendUtf8(text, 0xFFFD);
            highSurrogate = 0;
            if (unit >= 0xD800 && unit <= 0xDBFF)
                highSurrogate = unit;
            else
                appendUtf8(text, unit);
        }
        // A high surrogate at the very end of the string also becomes U+FFFD.
        if (highSurrogate)
            appendUtf8(text, 0xFFFD);
        return text;
    }

    std::vector<Bytes> parts_;
    std::size_t part_ = 0;
    std::size_t offset_ = 0;
};

std::string errorText(unsigned char code) {
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    case 0x2A:
        return "#N/A";
    // Any code besides the seven listed becomes "#ERR!".
    default:
        return "#ERR!";
    }
}

// Excel never stores an infinity or a NaN.
double finite(double value) {
    if (!std::isfinite(value))
        damaged("número inválido");
    return value;
}

// An RK value: a 30-bit integer or the high 30 bits of a double, possibly scaled by 100.
double rkValue(std::uint32_t rk) {
    // Bit 0x02 marks an integer held in the upper 30 bits, shifted arithmetically so negative
    // values keep their sign. Otherwise those 30 bits become the top of a double whose low 32 bits
    // are zero, and bit 0x01 divides the result by 100. For example, 0x00000F03 gives 0x3C0 = 960,
    // then 9.6.
    const double value = (rk & 0x02) ? static_cast<double>(static_cast<std::int32_t>(rk) >> 2)
                                     : std::bit_cast<double>(std::uint64_t{rk & 0xFFFFFFFC} << 32);
    return finite((rk & 0x01) ? value / 100 : value);
}

double ieee(Bytes data, std::size_t offset) {
    // The first 4 bytes are the low half of the double and the next 4 the high half.
    return finite(std::bit_cast<double>(std::uint64_t{le32(data, offset + 4)} << 32 | le32(data, offset)));
}

CellAddress cellAddress(Bytes data) {
    // Row, then column, 2 bytes each, at the start of every cell record read here.
    return {le16(data, 0), le16(data, 2)};
}

struct Globals {
    std::vector<std::string> sharedStrings;
    std::size_t firstWorksheetOffset = 0;
};

void expectBof(RecordCursor& cursor, std::uint16_t substream) {
    const Record bof = cursor.next();
    // Any BOF version other than BIFF8, or a different record where the BOF should be, is reported
    // as an older format.
    if (bof.type != kBof || le16(bof.data, 0) != kBiff8)
        throw WorkbookError("formato do Excel anterior ao 97 não é suportado");
    if (le16(bof.data, 2) != substream)
        damaged("início de planilha");
}

std::vector<std::string> sharedStrings(Bytes sst, std::vector<Bytes> continuations) {
    // The SST's first 8 bytes hold counts, and only the one at offset 4 is used. The data after
    // them becomes the first part, ahead of the CONTINUE parts, so a string can run across them;
    // min() keeps a short record from being cut past its end.
    continuations.insert(continuations.begin(), sst.subspan(std::min<std::size_t>(8, sst.size())));
    const std::uint32_t declared = le32(sst, 4);
    ContinuedReader reader(std::move(continuations));
    std::vector<std::string> strings;
    TextBudget budget;
    // The declared count bounds the loop, the data and the reading limits bound the memory.
    for (std::uint32_t i = 0; i < declared && !reader.atEnd(); ++i) {
        checkSharedStringCount(strings.size() + 1);
        strings.push_back(reader.unicodeString(true));
        budget.spend(strings.back().size());
    }
    return strings;
}

Globals readGlobals(Bytes stream) {
    RecordCursor cursor(stream, 0);
    expectBof(cursor, kWorkbookGlobals);
    Globals globals;
    std::optional<std::size_t> sheetOffset;
    // Records are read up to the EOF that closes the globals substream.
    for (Record record = cursor.next(); record.type != kEof; record = cursor.next()) {
        if (record.type == kFilePass)
            throw WorkbookError("a planilha está protegida por senha");
        if (record.type == kSst)
            globals.sharedStrings = sharedStrings(record.data, cursor.continuations());
        // Only the first BOUNDSHEET whose type byte at offset 5 is a worksheet counts, and its
        // first 4 bytes give the stream offset of that sheet's BOF. Sheets of other types are
        // passed over.
        if (record.type == kBoundSheet && !sheetOffset && record.data.size() > 5 &&
            record.data[5] == kWorksheetSheetType)
            sheetOffset = le32(record.data, 0);
    }
    if (!sheetOffset)
        throw WorkbookError("a planilha não tem nenhuma folha de dados");
    globals.firstWorksheetOffset = *sheetOffset;
    return globals;
}

class SheetReader {
public:
    // sharedStrings_ refers into globals, which readBiffFirstWorksheet keeps alive while read()
    // runs.
    SheetReader(Bytes stream, const Globals& globals)
        : cursor_(stream, globals.firstWorksheetOffset), sharedStrings_(globals.sharedStrings) {}

    Worksheet read() {
        expectBof(cursor_, kWorksheetSubstream);
        // Embedded charts bring substreams of their own, each closed by its own EOF.
        for (int depth = 1; depth > 0;) {
            const Record record = cursor_.next();
            if (record.type == kBof)
                ++depth;
            else if (record.type == kEof)
                --depth;
            else if (depth == 1)
                readCell(record);
        }
        return Worksheet(cells_.take());
    }

private:
    void add(CellAddress address, CellValue value) { cells_.add(address, std::move(value)); }

    void readCell(const Record& record) {
        const Bytes data = record.data;
        switch (record.type) {
        case kLabelSst: {
            // The shared string index sits at offset 6, after the cell address and two more bytes;
            // an index past the table is damage.
            const std::uint32_t index = le32(data, 6);
            if (index >= sharedStrings_.size())
                damaged("texto compartilhado inexistente");
            cells_.addText(cellAddress(data), sharedStrings_[index]);
            break;
        }
        case kLabel:
        case kRString:
            add(cellAddress(data),
                ContinuedReader({data.subspan(std::min<std::size_t>(6, data.size()))}).unicodeString(false));
            break;
        case kNumber:
            add(cellAddress(data), ieee(data, 6));
            break;
        case kRk:
            add(cellAddress(data), rkValue(le32(data, 6)));
            break;
        case kMulRk: {
            // Each cell takes 6 bytes after the 4-byte address, with its RK value in the last 4,
            // and 2 bytes close the record. The check asks for whole steps and at least one cell:
            // a 24-byte record holds 3 cells, with cell i's RK at offset 6 + 6i.
            if (data.size() < 12 || (data.size() - 6) % 6 != 0)
                damaged("registro MULRK");
            const CellAddress first = cellAddress(data);
            for (std::size_t i = 0; i < (data.size() - 6) / 6; ++i)
                add({first.row, first.column + static_cast<int>(i)}, rkValue(le32(data, 4 + i * 6 + 2)));
            break;
        }
        case kBoolErr:
            if (data.size() < 8)
                damaged("registro BOOLERR");
            // When byte 7 is set, byte 6 is an error code; when it is clear, byte 6 is a boolean.
            if (data[7])
                add(cellAddress(data), CellError{errorText(data[6])});
            else
                add(cellAddress(data), data[6] != 0);
            break;
        case kFormula:
            readFormula(data);
            break;
        case kString:
            // A STRING record counts only while a formula's text result is pending, and any other
            // is ignored; its CONTINUE parts are read along with it.
            if (pendingStringFormula_) {
                std::vector<Bytes> parts{data};
                for (Bytes part : cursor_.continuations())
                    parts.push_back(part);
                add(*pendingStringFormula_, ContinuedReader(std::move(parts)).unicodeString(false));
                pendingStringFormula_.reset();
            }
            break;
        default:
            break;
        }
    }

    // A formula's last value: a double, or a tagged value when the top two bytes are 0xFFFF.
    void readFormula(Bytes data) {
        const CellAddress address = cellAddress(data);
        // 0xFFFF in bytes 12-13 marks a result that is not a number, with its kind in byte 6 and a
        // boolean or error code in byte 8; otherwise bytes 6-13 hold the double.
        if (le16(data, 12) != 0xFFFF) {
            add(address, ieee(data, 6));
            return;
        }
        switch (data[6]) {
        case 0: // the text follows in a STRING record
            // The address waits for the STRING record that follows; a later text formula before
            // that record replaces it.
            pendingStringFormula_ = address;
            break;
        case 1:
            add(address, data[8] != 0);
            break;
        case 2:
            add(address, CellError{errorText(data[8])});
            break;
        // No cell is added for this kind or for any unknown one.
        default: // empty text
            break;
        }
    }

    RecordCursor cursor_;
    const std::vector<std::string>& sharedStrings_;
    SheetCells cells_;
    std::optional<CellAddress> pendingStringFormula_;
};

} // namespace

Worksheet readBiffFirstWorksheet(Bytes workbookStream) {
    // The globals are read first because the sheet reader needs both the shared strings and the
    // first worksheet's offset.
    const Globals globals = readGlobals(workbookStream);
    return SheetReader(workbookStream, globals).read();
}

} // namespace spreadsheet
