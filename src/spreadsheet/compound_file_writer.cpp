/*
 * Writes a version 3 compound file holding one stream and no mini stream. writeCompoundFile
 * derives a Layout from the announced size and writes the header. It then lets the caller write
 * the stream straight into the output and pads it to a whole sector. Last it appends the directory
 * sector, the allocation table and any DIFAT sectors. The stream fills sectors from 0, so every
 * position the tables record follows from the layout alone, which lets them be written after the
 * stream.
 */
#include "spreadsheet/compound_file_writer.h"

#include "spreadsheet/biff_record.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace spreadsheet {

namespace {

using biff::put16;
using biff::put32;
using biff::put8;

constexpr std::uint32_t kSectorSize = 512;
// A DIFAT sector uses 127 of these entries for FAT sector numbers and the last one for its link to
// the next DIFAT sector.
constexpr std::uint32_t kEntriesPerSector = kSectorSize / 4;
constexpr std::uint32_t kHeaderDifatEntries = 109;
constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

// Rounds up: 4096 bytes take 8 sectors, 4097 take 9.
std::uint32_t sectorsFor(std::uint64_t bytes) {
    return static_cast<std::uint32_t>((bytes + kSectorSize - 1) / kSectorSize);
}

// Where everything goes: the stream's sectors first, then one directory sector, the FAT
// sectors and the DIFAT sectors.
struct Layout {
    std::uint32_t streamSectors = 0;
    std::uint32_t directorySector = 0;
    std::uint32_t firstFatSector = 0;
    std::uint32_t fatSectors = 0;
    std::uint32_t firstDifatSector = 0;
    std::uint32_t difatSectors = 0;
    std::uint32_t totalSectors() const { return firstDifatSector + difatSectors; }
};

Layout layoutFor(std::uint64_t streamSize) {
    Layout layout;
    layout.streamSectors = sectorsFor(streamSize);
    layout.directorySector = layout.streamSectors;
    layout.firstFatSector = layout.directorySector + 1;
    // The table maps its own sectors and the DIFAT's too: grow both until they fit.
    for (;;) {
        layout.firstDifatSector = layout.firstFatSector + layout.fatSectors;
        // DIFAT sectors are needed only past the header's 109 FAT entries, at 127 to a sector,
        // rounded up: 110 to 236 FAT sectors take one, 237 take two.
        layout.difatSectors =
            layout.fatSectors > kHeaderDifatEntries
                ? (layout.fatSectors - kHeaderDifatEntries + kEntriesPerSector - 2) / (kEntriesPerSector - 1)
                : 0;
        // For 4096 bytes there are 8 stream sectors, the directory at 8 and the FAT from 9. With
        // no FAT sector, 9 sectors need 1. With that one, 10 sectors still need 1, so the loop
        // stops.
        const std::uint32_t needed = (layout.totalSectors() + kEntriesPerSector - 1) / kEntriesPerSector;
        if (needed <= layout.fatSectors)
            return layout;
        layout.fatSectors = needed;
    }
}

// 76 bytes of fields and 109 four-byte DIFAT entries fill exactly one 512-byte sector.
std::string header(const Layout& layout) {
    std::string out;
    out.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(16, '\0'); // class id
    put16(out, 0x003E);   // minor version
    put16(out, 0x0003);   // major version: 512-byte sectors
    put16(out, 0xFFFE);   // little-endian
    put16(out, 9);        // sector shift
    put16(out, 6);        // mini sector shift
    out.append(6, '\0');
    put32(out, 0); // directory sectors: always 0 in version 3
    put32(out, layout.fatSectors);
    put32(out, layout.directorySector);
    put32(out, 0); // transaction signature
    // Streams of at least this size use regular sectors, which is why writeCompoundFile refuses
    // smaller ones.
    put32(out, static_cast<std::uint32_t>(kMiniStreamCutoff));
    put32(out, kEndOfChain); // no mini FAT
    put32(out, 0);
    put32(out, layout.difatSectors > 0 ? layout.firstDifatSector : kEndOfChain);
    put32(out, layout.difatSectors);
    for (std::uint32_t i = 0; i < kHeaderDifatEntries; ++i)
        put32(out, i < layout.fatSectors ? layout.firstFatSector + i : kFreeSect);
    return out;
}

// Writes one 128-byte entry: the UTF-16 name padded to 64 bytes, its byte length with the
// terminating zero, the type, the colour, the sibling and child links, and a zeroed class id,
// state and times. The entry ends with the start sector and a 32-bit size whose high word is 0.
void putDirectoryEntry(std::string& out, std::u16string_view name, std::uint8_t type, std::uint32_t child,
                       std::uint32_t startSector, std::uint64_t size) {
    const std::size_t start = out.size();
    for (char16_t unit : name)
        put16(out, unit);
    out.resize(start + 64, '\0');
    put16(out, static_cast<unsigned>((name.size() + 1) * 2));
    put8(out, type);
    put8(out, 1); // black
    put32(out, kNoStream);
    put32(out, kNoStream);
    put32(out, child);
    out.append(16 + 4 + 8 + 8, '\0'); // class id, state bits, creation and modification times
    put32(out, startSector);
    put32(out, static_cast<std::uint32_t>(size));
    put32(out, 0);
}

std::string directory(std::u16string_view streamName, std::uint64_t streamSize) {
    constexpr std::uint8_t kStream = 2;
    constexpr std::uint8_t kRoot = 5;
    std::string out;
    // The root's only child is entry 1, the stream, which starts at sector 0 because the layout
    // puts it first.
    putDirectoryEntry(out, u"Root Entry", kRoot, 1, kEndOfChain, 0);
    putDirectoryEntry(out, streamName, kStream, kNoStream, 0, streamSize);
    while (out.size() < kSectorSize)
        putDirectoryEntry(out, u"", 0, kNoStream, 0, 0);
    // Unused entries are all zero but for their links: no name length, no colour.
    for (std::size_t entry = 2 * 128; entry < kSectorSize; entry += 128) {
        out[entry + 64] = '\0';
        out[entry + 67] = '\0';
    }
    return out;
}

std::string allocationTable(const Layout& layout) {
    std::vector<std::uint32_t> next(static_cast<std::size_t>(layout.fatSectors) * kEntriesPerSector,
                                    kFreeSect);
    // The stream sectors chain in order, and the last one ends the chain. For 4096 bytes, entries
    // 0 to 6 point onward, 7 ends the chain, 8 is the directory, 9 is the FAT and 10 to 127 stay
    // free.
    for (std::uint32_t sector = 0; sector < layout.streamSectors; ++sector)
        next[sector] = sector + 1 < layout.streamSectors ? sector + 1 : kEndOfChain;
    next[layout.directorySector] = kEndOfChain;
    for (std::uint32_t i = 0; i < layout.fatSectors; ++i)
        next[layout.firstFatSector + i] = kFatSect;
    for (std::uint32_t i = 0; i < layout.difatSectors; ++i)
        next[layout.firstDifatSector + i] = kDifSect;
    std::string out;
    out.reserve(next.size() * 4);
    for (std::uint32_t entry : next)
        put32(out, entry);
    return out;
}

// The FAT sectors past the header's first 109, 127 to a sector, each sector ending with
// the next one's number.
std::string difat(const Layout& layout) {
    std::string out;
    std::uint32_t fat = kHeaderDifatEntries;
    for (std::uint32_t sector = 0; sector < layout.difatSectors; ++sector) {
        for (std::uint32_t i = 0; i < kEntriesPerSector - 1; ++i, ++fat)
            put32(out, fat < layout.fatSectors ? layout.firstFatSector + fat : kFreeSect);
        put32(out, sector + 1 < layout.difatSectors ? layout.firstDifatSector + sector + 1 : kEndOfChain);
    }
    return out;
}

} // namespace

void writeCompoundFile(std::ostream& out, std::u16string_view streamName, std::uint64_t streamSize,
                       const std::function<void(std::ostream&)>& writeStream) {
    // A smaller stream would belong in the mini stream, and a larger size does not fit the
    // directory entry's 32-bit size field.
    if (streamSize < kMiniStreamCutoff || streamSize > 0xFFFFFFFFu)
        throw std::logic_error("compound file stream size out of range");
    const Layout layout = layoutFor(streamSize);
    const std::string head = header(layout);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    out << std::string(kSectorSize - head.size(), '\0');
    const auto streamStart = out.tellp();
    writeStream(out);
    // The caller must write exactly streamSize bytes; an output already in a failed state skips
    // this check.
    if (out && static_cast<std::uint64_t>(out.tellp() - streamStart) != streamSize)
        throw std::logic_error("compound file stream of another size than announced");
    // 5000 bytes take 10 sectors, or 5120 bytes, so 120 zero bytes end the last one.
    out << std::string(std::uint64_t{layout.streamSectors} * kSectorSize - streamSize, '\0');
    out << directory(streamName, streamSize) << allocationTable(layout) << difat(layout);
}

} // namespace spreadsheet
