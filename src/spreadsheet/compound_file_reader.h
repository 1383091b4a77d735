#pragma once

#include "spreadsheet/byte_reading.h"

#include <string_view>
#include <vector>

namespace spreadsheet {

// Whether the bytes start with the signature of a compound file (the container of .xls files).
bool isCompoundFile(Bytes file);

// The bytes of the stream with the given (ASCII, any letter case) name, from either the regular
// or the mini stream. Throws WorkbookError when the container is damaged or has no such stream.
std::vector<unsigned char> readCompoundStream(Bytes file, std::string_view name);

} // namespace spreadsheet
