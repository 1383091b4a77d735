/*
 * Reads one named stream out of a compound file held in memory. The CompoundFile constructor
 * checks the header, then loads, in order, the allocation table, the directory (whose chain that
 * table maps) and the mini stream (found through that table and the root directory entry).
 * stream() looks a name up case-insensitively among stream entries. It assembles the bytes either
 * from regular sectors through the allocation table or from 64-byte pieces of the mini stream
 * through the mini table, then cuts them to the declared size. Offsets, chains and counts are
 * checked, and a malformed file throws WorkbookError.
 */
#include "spreadsheet/compound_file_reader.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace spreadsheet {

namespace {

constexpr std::array<unsigned char, 8> kSignature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// Ends every chain that chain() follows; the header pointers for the DIFAT and the mini table may
// also hold kNoSector.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoSector = 0xFFFFFFFF;
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kDirectoryEntrySize = 128;
constexpr std::size_t kMiniSectorSize = 64;
// Streams below this size live in the mini stream.
constexpr std::uint64_t kMiniStreamLimit = 4096;
constexpr unsigned char kStreamEntry = 2;
constexpr unsigned char kRootEntry = 5;

[[noreturn]] void damaged(const std::string& detail) {
    throw WorkbookError("o arquivo do Excel 97-2003 está corrompido ou incompleto (" + detail + ")");
}

struct DirectoryEntry {
    std::string name; // ASCII letters lowered; other characters as '?'
    unsigned char type = 0;
    std::uint32_t start = 0;
    std::uint64_t size = 0;
};

// Splits a table's bytes into little-endian 32-bit entries; one to three trailing bytes are
// dropped.
std::vector<std::uint32_t> tableEntries(const std::vector<unsigned char>& bytes) {
    std::vector<std::uint32_t> entries(bytes.size() / 4);
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = le32(bytes, i * 4);
    return entries;
}

// The first `size` bytes of a chain's data, which must hold them all.
std::vector<unsigned char> truncatedTo(std::vector<unsigned char> data, std::uint64_t size) {
    // Padding after the declared size in the last sector is cut off; fewer bytes than declared
    // throws.
    if (data.size() < size)
        damaged("fluxo menor que o declarado");
    data.resize(static_cast<std::size_t>(size));
    return data;
}

class CompoundFile {
public:
    explicit CompoundFile(Bytes file);
    std::vector<unsigned char> stream(std::string_view name) const;

private:
    Bytes sector(std::uint32_t index) const;
    std::vector<std::uint32_t> chain(const std::vector<std::uint32_t>& table, std::uint32_t start) const;
    std::vector<unsigned char> regularChainBytes(std::uint32_t start) const;
    void readFat();
    void readDirectory();
    void readMiniStream();

    Bytes file_;
    std::size_t sectorSize_ = 0;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    std::vector<DirectoryEntry> directory_;
    std::vector<unsigned char> miniStream_;
};

CompoundFile::CompoundFile(Bytes file) : file_(file) {
    // The file must hold at least one 512-byte header and open with the signature.
    if (file.size() < 512 || !std::equal(kSignature.begin(), kSignature.end(), file.begin()))
        damaged("cabeçalho");
    const std::uint16_t sectorShift = le16(file, 0x1E);
    // Only shifts 9 and 12 pass, so sectorSize_ is 512 or 4096.
    if ((sectorShift != 9 && sectorShift != 12) || le16(file, 0x20) != 6)
        damaged("tamanho de setor");
    sectorSize_ = std::size_t{1} << sectorShift;
    // The order is required: the directory chain is followed through fat_, and the mini stream
    // needs both fat_ and the root directory entry.
    readFat();
    readDirectory();
    readMiniStream();
}

// A sector's bytes; the last sector of a file may be short.
Bytes CompoundFile::sector(std::uint32_t index) const {
    // Sector n starts after the header slot. With 512-byte sectors, sector 0 is at 512 and sector
    // 3 at (3 + 1) * 512 = 2048.
    const std::uint64_t offset = (std::uint64_t{index} + 1) * sectorSize_;
    if (offset >= file_.size())
        damaged("setor fora do arquivo");
    const auto start = static_cast<std::size_t>(offset);
    // A short last sector yields fewer bytes instead of failing; truncatedTo catches a stream that
    // really is too short.
    return file_.subspan(start, std::min(sectorSize_, file_.size() - start));
}

// The sectors of a chain in order. A sector met twice is a loop: refusing it also bounds what a
// chain can cost by the size of the file.
std::vector<std::uint32_t> CompoundFile::chain(const std::vector<std::uint32_t>& table,
                                               std::uint32_t start) const {
    std::vector<std::uint32_t> sectors;
    std::vector<bool> visited(table.size());
    // table[current] is read only in the increment, which runs after the body has checked current
    // against the table size.
    for (std::uint32_t current = start; current != kEndOfChain; current = table[current]) {
        if (current >= table.size() || visited[current])
            damaged("cadeia de setores");
        visited[current] = true;
        sectors.push_back(current);
    }
    return sectors;
}

std::vector<unsigned char> CompoundFile::regularChainBytes(std::uint32_t start) const {
    std::vector<unsigned char> bytes;
    for (std::uint32_t index : chain(fat_, start)) {
        Bytes data = sector(index);
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    return bytes;
}

// The allocation table is spread over sectors listed first in the header, then in a chain of
// DIFAT sectors whose last entry points to the next one.
void CompoundFile::readFat() {
    const std::size_t sectorsInFile = file_.size() / sectorSize_;
    const std::uint32_t fatSectors = le32(file_, 0x2C);
    // A FAT sector count larger than the file's whole sector count is refused at once.
    if (fatSectors > sectorsInFile)
        damaged("tabela de alocação");
    std::vector<std::uint32_t> fatLocations;
    // The first 109 locations, at most, come from the header itself.
    for (std::size_t i = 0; i < kHeaderDifatEntries && fatLocations.size() < fatSectors; ++i)
        fatLocations.push_back(le32(file_, 0x4C + i * 4));
    // Each DIFAT sector holds sectorSize_/4 - 1 locations (127 for 512-byte sectors) followed by a
    // link to the next DIFAT sector.
    const std::size_t entriesPerDifatSector = sectorSize_ / 4 - 1;
    std::uint32_t difatSector = le32(file_, 0x44);
    // visited counts the DIFAT sectors read, so a looping DIFAT chain stops after as many steps as
    // the file has sectors. A chain that ends before fatSectors locations are found throws.
    for (std::size_t visited = 0; fatLocations.size() < fatSectors; ++visited) {
        if (visited >= sectorsInFile || difatSector == kEndOfChain || difatSector == kNoSector)
            damaged("tabela de alocação");
        Bytes data = sector(difatSector);
        for (std::size_t i = 0; i < entriesPerDifatSector && fatLocations.size() < fatSectors; ++i)
            fatLocations.push_back(le32(data, i * 4));
        difatSector = le32(data, entriesPerDifatSector * 4);
    }
    std::vector<unsigned char> fatBytes;
    for (std::uint32_t location : fatLocations) {
        Bytes data = sector(location);
        fatBytes.insert(fatBytes.end(), data.begin(), data.end());
    }
    fat_ = tableEntries(fatBytes);
}

void CompoundFile::readDirectory() {
    // The directory's first sector comes from the header and the rest come from fat_, which is why
    // readFat runs first.
    const std::vector<unsigned char> bytes = regularChainBytes(le32(file_, 0x30));
    for (std::size_t offset = 0; offset + kDirectoryEntrySize <= bytes.size();
         offset += kDirectoryEntrySize) {
        const Bytes raw = Bytes(bytes).subspan(offset, kDirectoryEntrySize);
        DirectoryEntry entry;
        // The declared name length in bytes is capped at 64, so name reads stay inside the
        // 128-byte entry.
        const std::size_t nameBytes = std::min<std::size_t>(le16(raw, 0x40), 64);
        for (std::size_t i = 0; i + 1 < nameBytes; i += 2) {
            const std::uint16_t unit = le16(raw, i);
            if (unit == 0)
                break;
            // Lowercasing ASCII here and in stream() makes lookup case-insensitive.
            entry.name += unit < 0x80 ? static_cast<char>(std::tolower(unit)) : '?';
        }
        entry.type = raw[0x42];
        entry.start = le32(raw, 0x74);
        // Version 3 files may leave garbage in the high half of the size.
        entry.size =
            sectorSize_ == 512 ? le32(raw, 0x78) : (std::uint64_t{le32(raw, 0x7C)} << 32 | le32(raw, 0x78));
        directory_.push_back(std::move(entry));
    }
    // Entry 0 must be the root, because readMiniStream takes the mini stream's start and size from
    // directory_.front().
    if (directory_.empty() || directory_.front().type != kRootEntry)
        damaged("diretório");
}

// The mini stream is the root entry's own stream; the mini allocation table maps 64-byte sectors
// inside it.
void CompoundFile::readMiniStream() {
    const std::uint32_t miniFatStart = le32(file_, 0x3C);
    // Without a mini table the mini stream stays empty. A small stream that has sectors then fails
    // in chain(), because the empty table holds no index.
    if (miniFatStart == kEndOfChain || miniFatStart == kNoSector)
        return;
    miniFat_ = tableEntries(regularChainBytes(miniFatStart));
    const DirectoryEntry& root = directory_.front();
    // Trimming to the root's size lets mini-sector offsets be checked against the mini stream's
    // real length.
    miniStream_ = truncatedTo(regularChainBytes(root.start), root.size);
}

std::vector<unsigned char> CompoundFile::stream(std::string_view name) const {
    // Only stream entries match. The query is lowered character by character and must match the
    // stored name's full length.
    const auto found = std::find_if(directory_.begin(), directory_.end(), [&](const DirectoryEntry& entry) {
        return entry.type == kStreamEntry &&
               std::equal(entry.name.begin(), entry.name.end(), name.begin(), name.end(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    });
    if (found == directory_.end())
        throw WorkbookError("o arquivo não contém uma pasta de trabalho do Excel 97-2003");
    // Streams of 4096 bytes or more use regular sectors. Smaller ones come from the mini stream,
    // where mini sector 3 starts at byte 3 * 64 = 192.
    if (found->size >= kMiniStreamLimit)
        return truncatedTo(regularChainBytes(found->start), found->size);
    std::vector<unsigned char> bytes;
    for (std::uint32_t index : chain(miniFat_, found->start)) {
        const std::size_t offset = std::size_t{index} * kMiniSectorSize;
        if (offset >= miniStream_.size())
            damaged("setor fora do fluxo");
        // A mini sector cut short by the end of the mini stream adds only the bytes that are
        // there; truncatedTo then checks the total.
        const std::size_t length = std::min(kMiniSectorSize, miniStream_.size() - offset);
        const auto first = miniStream_.begin() + static_cast<std::ptrdiff_t>(offset);
        bytes.insert(bytes.end(), first, first + static_cast<std::ptrdiff_t>(length));
    }
    return truncatedTo(std::move(bytes), found->size);
}

} // namespace

// Checks only the signature, so a file that passes can still fail in readCompoundStream.
bool isCompoundFile(Bytes file) {
    return file.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), file.begin());
}

// Each call parses the header, tables and directory again.
std::vector<unsigned char> readCompoundStream(Bytes file, std::string_view name) {
    return CompoundFile(file).stream(name);
}

} // namespace spreadsheet
