#pragma once

#include "spreadsheet/shared_string_table.h"
#include "spreadsheet/sheet_writer.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace spreadsheet {

// A binary Excel 97-2003 (BIFF8) workbook in a compound file. The sheet's cell records go
// to a temporary file as rows come; finish() writes the workbook globals (which need every
// number format and text first), the sheet and the container around them.
class XlsSheetWriter : public SheetWriter {
public:
    explicit XlsSheetWriter(std::filesystem::path file);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    NumberFormatId addNumberFormat(const std::string& code) override;
    void writeRow(int row, std::span<const OutputCell> cells) override;
    void writeFile() override;

    std::string globals() const;
    std::string sheetStart() const;
    void writeStream(std::ostream& out, const std::string& globals, std::uint64_t size);

    std::filesystem::path file_;
    std::unique_ptr<std::FILE, FileCloser> cellRecords_;
    std::uint64_t cellRecordsSize_ = 0;
    std::string rowRecords_;
    biff::SharedStringTable strings_;
    std::vector<std::string> formatCodes_;
    // The used range, rows and columns past its end.
    int firstRow_ = -1;
    int endRow_ = 0;
    int firstColumn_ = -1;
    int endColumn_ = 0;
};

} // namespace spreadsheet
