#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace spreadsheet::biff {

// The workbook's table of unique texts that text cells refer to by index.
class SharedStringTable {
public:
    // The index of a text, added on first use; every call counts as one reference.
    std::uint32_t reference(const std::string& text);

    // Appends the SST record (with CONTINUE records where it outgrows one record) and its
    // EXTSST index. `out` holds the workbook stream from its first byte, so its size is the
    // stream position the index records.
    void write(std::string& out) const;

private:
    std::unordered_map<std::string, std::uint32_t> indexes_;
    // In index order; the keys of indexes_ never move.
    std::vector<const std::string*> texts_;
    std::uint32_t references_ = 0;
};

} // namespace spreadsheet::biff
