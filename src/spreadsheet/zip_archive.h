#pragma once

#include "spreadsheet/byte_reading.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct zip;

namespace spreadsheet {

// A zip archive read from bytes held by the caller, which must outlive it.
class ZipArchive {
public:
    explicit ZipArchive(Bytes bytes);

    bool contains(std::string_view name) const;
    // Inflates a whole entry (name in any letter case); refuses one that inflates beyond
    // `maximumSize` bytes, whatever its header declares.
    std::string read(std::string_view name, std::uint64_t maximumSize) const;

private:
    struct Closer {
        void operator()(zip* archive) const;
    };
    std::unique_ptr<zip, Closer> archive_;
};

} // namespace spreadsheet
