#pragma once

#include "spreadsheet/worksheet.h"

#include <filesystem>
#include <span>

namespace spreadsheet {

// A workbook read from an Excel 97-2003 (.xls) or Excel 2007 (.xlsx, .xlsm) file, the format told
// by the file's content, not its name. Only the first worksheet is kept: it is all the imports read.
class Workbook {
public:
    // Throws WorkbookError, with the file's name in the message, when the file cannot be read,
    // is not a workbook, or is damaged.
    static Workbook open(const std::filesystem::path& file);
    // The same from the file's bytes.
    static Workbook fromBytes(std::span<const unsigned char> bytes);

    const Worksheet& firstSheet() const { return firstSheet_; }

private:
    explicit Workbook(Worksheet firstSheet) : firstSheet_(std::move(firstSheet)) {}

    Worksheet firstSheet_;
};

} // namespace spreadsheet
