#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string_view>

namespace spreadsheet {

// Streams under this size belong in a compound file's mini stream, which this writer
// does not produce: callers pad shorter streams up to it.
constexpr std::uint64_t kMiniStreamCutoff = 4096;

// Writes a compound file (version 3, 512-byte sectors) holding one stream under the root:
// the header, the stream written by writeStream (exactly streamSize bytes, at least
// kMiniStreamCutoff), then the directory, the allocation table and, for a stream too large
// for the header's 109 table entries, the extra DIFAT sectors.
void writeCompoundFile(std::ostream& out, std::u16string_view streamName, std::uint64_t streamSize,
                       const std::function<void(std::ostream&)>& writeStream);

} // namespace spreadsheet
