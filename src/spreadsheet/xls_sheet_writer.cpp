#include "spreadsheet/xls_sheet_writer.h"

#include "spreadsheet/biff_record.h"
#include "spreadsheet/compound_file_writer.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace spreadsheet {

namespace {

using namespace biff;

// XF records 0-14 are the style records every workbook carries; cell formats follow,
// starting with General.
constexpr unsigned kFirstCellXf = 15;
// Number formats of our own are numbered after the built-in ones.
constexpr unsigned kFirstCustomFormat = 164;
// The most XF records a workbook may hold.
constexpr std::size_t kMaxXfs = 4050;

std::string bof(unsigned substreamType) {
    std::string data;
    put16(data, 0x0600); // BIFF8
    put16(data, substreamType);
    put16(data, 0x0DBB); // build
    put16(data, 0x07CC); // year
    put32(data, 0);      // file history
    put32(data, 0x0006); // lowest version able to read it
    std::string out;
    putRecord(out, record::kBof, data);
    return out;
}

void putFont(std::string& out) {
    std::string data;
    put16(data, 200);    // 10 points, in twips
    put16(data, 0);      // plain
    put16(data, 0x7FFF); // window text colour
    put16(data, 400);    // normal weight
    put16(data, 0);      // no super- or subscript
    put8(data, 0);       // not underlined
    put8(data, 0);       // family
    put8(data, 0);       // character set
    put8(data, 0);
    putShortString(data, "Arial");
    putRecord(out, record::kFont, data);
}

// An XF record on font 0 with bottom alignment, no borders and the default colours.
void putXf(std::string& out, unsigned format, unsigned protectionAndParent, unsigned usedAttributes) {
    std::string data;
    put16(data, 0);
    put16(data, format);
    put16(data, protectionAndParent);
    put8(data, 0x20); // bottom alignment
    put8(data, 0);    // no rotation
    put8(data, 0);    // no indent
    put8(data, usedAttributes);
    put32(data, 0);      // no borders
    put32(data, 0);      // no pattern
    put16(data, 0x20C0); // default pattern colours
    putRecord(out, record::kXf, data);
}

void putCellHeader(std::string& out, std::uint16_t type, unsigned length, int row, std::size_t column,
                   unsigned xf) {
    put16(out, type);
    put16(out, length);
    put16(out, static_cast<unsigned>(row));
    put16(out, static_cast<unsigned>(column));
    put16(out, xf);
}

// A sheet's substream up to its cell records.
std::string sheetStart(int firstRow, int endRow, int firstColumn, int endColumn) {
    std::string out = bof(0x0010);
    std::string data;
    put32(data, static_cast<std::uint32_t>(std::max(firstRow, 0)));
    put32(data, static_cast<std::uint32_t>(endRow));
    put16(data, static_cast<unsigned>(std::max(firstColumn, 0)));
    put16(data, static_cast<unsigned>(endColumn));
    put16(data, 0);
    putRecord(out, record::kDimensions, data);
    return out;
}

// The rest of a sheet's substream, after its cell records. The workbook opens on its first
// sheet, the only one selected: several selected sheets would open grouped, and typing in
// one would type in all.
std::string sheetEnd(bool first) {
    constexpr unsigned kSelected = 0x0200;
    constexpr unsigned kShown = 0x0400;
    std::string window;
    // grid lines, headers, zeros, outline symbols
    put16(window, 0x00B6 | (first ? kSelected | kShown : 0));
    put16(window, 0);    // top row
    put16(window, 0);    // left column
    put32(window, 0x40); // header colour
    put16(window, 0);
    put16(window, 0);
    put32(window, 0);
    std::string out;
    putRecord(out, record::kWindow2, window);
    putRecord(out, record::kEof, {});
    return out;
}

} // namespace

XlsSheetWriter::XlsSheetWriter(std::filesystem::path file, const std::string& firstSheet)
    : SheetWriter(sheetLimitsOf(WorkbookFormat::Xls), firstSheet), file_(std::move(file)),
      cellRecords_(std::tmpfile()) {
    if (!cellRecords_)
        throw WriteError("cannot create a temporary file for " + file_.string());
    sheets_.push_back(Sheet{firstSheetName()});
}

void XlsSheetWriter::beginSheet(const std::string& name) {
    sheets_.push_back(Sheet{name});
}

NumberFormatId XlsSheetWriter::addNumberFormat(const std::string& code) {
    // General and every format so far each have their cell XF.
    if (kFirstCellXf + 1 + formatCodes_.size() >= kMaxXfs)
        throw WriteError("too many number formats for one workbook");
    formatCodes_.push_back(code);
    return static_cast<NumberFormatId>(formatCodes_.size());
}

void XlsSheetWriter::writeRow(int row, std::span<const OutputCell> cells) {
    const auto used = [](const OutputCell& cell) { return !isBlank(cell); };
    const auto first = std::find_if(cells.begin(), cells.end(), used);
    if (first == cells.end())
        return;
    const auto last = std::find_if(cells.rbegin(), cells.rend(), used).base();
    const auto begin = static_cast<int>(first - cells.begin());
    const auto end = static_cast<int>(last - cells.begin());
    Sheet& sheet = sheets_.back();
    if (sheet.firstRow < 0)
        sheet.firstRow = row;
    sheet.endRow = row + 1;
    sheet.firstColumn = sheet.firstColumn < 0 ? begin : std::min(sheet.firstColumn, begin);
    sheet.endColumn = std::max(sheet.endColumn, end);

    rowRecords_.clear();
    put16(rowRecords_, record::kRow);
    put16(rowRecords_, 16);
    put16(rowRecords_, static_cast<unsigned>(row));
    put16(rowRecords_, static_cast<unsigned>(begin));
    put16(rowRecords_, static_cast<unsigned>(end));
    put16(rowRecords_, 0x00FF); // default height
    put32(rowRecords_, 0);
    put16(rowRecords_, 0x0100); // no outline, default format; the bit that must be set
    put16(rowRecords_, kFirstCellXf);
    for (std::size_t column = static_cast<std::size_t>(begin); column < static_cast<std::size_t>(end);
         ++column) {
        if (const auto* number = std::get_if<NumberCell>(&cells[column])) {
            putCellHeader(rowRecords_, record::kNumber, 14, row, column,
                          kFirstCellXf + static_cast<unsigned>(number->format));
            putDouble(rowRecords_, number->value);
        } else if (const auto* text = std::get_if<std::string>(&cells[column]); text && !text->empty()) {
            putCellHeader(rowRecords_, record::kLabelSst, 10, row, column, kFirstCellXf);
            put32(rowRecords_, strings_.reference(*text));
        }
    }
    if (std::fwrite(rowRecords_.data(), 1, rowRecords_.size(), cellRecords_.get()) != rowRecords_.size())
        throw WriteError("cannot write the temporary file for " + file_.string());
    sheet.cellRecordsSize += rowRecords_.size();
}

std::string XlsSheetWriter::globals() const {
    std::string out = bof(0x0005);
    std::string data;
    put16(data, 1200); // texts are UTF-16
    putRecord(out, record::kCodePage, data);

    data.clear();
    for (unsigned value : {0x0168u, 0x010Eu, 0x3A5Cu, 0x23BEu, 0x0038u, 0u, 0u, 1u, 0x0258u})
        put16(data, value);
    putRecord(out, record::kWindow1, data);

    // Font 4 does not exist in this format: four fonts come before any other.
    for (int font = 0; font < 4; ++font)
        putFont(out);
    for (std::size_t i = 0; i < formatCodes_.size(); ++i) {
        data.clear();
        put16(data, kFirstCustomFormat + static_cast<unsigned>(i));
        putLongString(data, formatCodes_[i]);
        putRecord(out, record::kFormat, data);
    }
    constexpr unsigned kStyleXf = 0xFFF5; // locked, a style, no parent
    constexpr unsigned kCellXf = 0x0001;  // locked, child of style 0
    constexpr unsigned kOwnNumberFormat = 0x04;
    putXf(out, 0, kStyleXf, 0);
    for (unsigned xf = 1; xf < kFirstCellXf; ++xf)
        putXf(out, 0, kStyleXf, 0xF4);
    putXf(out, 0, kCellXf, 0);
    for (std::size_t i = 0; i < formatCodes_.size(); ++i)
        putXf(out, kFirstCustomFormat + static_cast<unsigned>(i), kCellXf, kOwnNumberFormat);
    putRecord(out, record::kStyle, std::string_view("\x00\x80\x00\xFF", 4)); // "Normal" on XF 0

    // Where each sheet's substream starts in the stream: known once the globals end.
    std::vector<std::size_t> sheetOffsets;
    for (const Sheet& sheet : sheets_) {
        data.clear();
        put32(data, 0);
        put8(data, 0); // visible
        put8(data, 0); // worksheet
        putShortString(data, sheet.name);
        sheetOffsets.push_back(out.size() + 4);
        putRecord(out, record::kBoundSheet, data);
    }

    strings_.write(out);
    putRecord(out, record::kEof, {});
    // The substreams follow the globals in the sheets' order. A stream over 4 GiB is refused
    // before anything is written, so the offsets only matter when they fit.
    std::uint64_t offset = out.size();
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        patch32(out, sheetOffsets[i], static_cast<std::uint32_t>(offset));
        offset += substreamSize(sheets_[i]);
    }
    return out;
}

std::uint64_t XlsSheetWriter::substreamSize(const Sheet& sheet) const {
    return sheetStart(0, 0, 0, 0).size() + sheet.cellRecordsSize + sheetEnd(false).size();
}

void XlsSheetWriter::writeStream(std::ostream& out, const std::string& workbookGlobals, std::uint64_t size) {
    out << workbookGlobals;
    std::uint64_t written = workbookGlobals.size();
    std::rewind(cellRecords_.get());
    std::array<char, 1 << 16> chunk;
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        const Sheet& sheet = sheets_[i];
        out << sheetStart(sheet.firstRow, sheet.endRow, sheet.firstColumn, sheet.endColumn);
        // The sheet's cell records come next in the temporary file.
        for (std::uint64_t left = sheet.cellRecordsSize; left > 0;) {
            const std::size_t read = std::fread(
                chunk.data(), 1, static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size())),
                cellRecords_.get());
            if (read == 0)
                throw WriteError("cannot read the temporary file for " + file_.string());
            out.write(chunk.data(), static_cast<std::streamsize>(read));
            left -= read;
        }
        out << sheetEnd(i == 0);
        written += substreamSize(sheet);
    }
    // Zeros after the last record keep the stream out of the container's mini stream.
    out << std::string(size - written, '\0');
}

void XlsSheetWriter::writeFile() {
    const std::string workbookGlobals = globals();
    std::uint64_t used = workbookGlobals.size();
    for (const Sheet& sheet : sheets_)
        used += substreamSize(sheet);
    const std::uint64_t size = std::max<std::uint64_t>(used, kMiniStreamCutoff);
    if (size > 0xFFFFFFFFu)
        throw WriteError("the workbook is too large for this format");
    if (std::fflush(cellRecords_.get()) != 0)
        throw WriteError("cannot write the temporary file for " + file_.string());
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    if (!out)
        throw WriteError("cannot create " + file_.string());
    try {
        writeCompoundFile(out, u"Workbook", size,
                          [&](std::ostream& stream) { writeStream(stream, workbookGlobals, size); });
        out.close();
        if (!out)
            throw WriteError("cannot write " + file_.string());
    } catch (...) {
        // Half a workbook is worse than none.
        out.close();
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
        throw;
    }
}

} // namespace spreadsheet
