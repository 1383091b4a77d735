#pragma once

#include <filesystem>

// The folder where make_reader_workbooks.py wrote the test workbooks before the tests ran.
inline std::filesystem::path readerWorkbook(const char* name) {
    return std::filesystem::path(COTA_READER_WORKBOOKS) / name;
}
