#pragma once

#include "spreadsheet/shared_string_table.h"
#include "spreadsheet/sheet_writer.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace spreadsheet {

// A binary Excel 97-2003 (BIFF8) workbook in a compound file. The sheets' cell records go,
// one sheet after the other, to a temporary file as rows come; finish() writes the workbook
// globals (which need every number format and text first), each sheet's substream and the
// container around them.
class XlsSheetWriter : public SheetWriter {
public:
    XlsSheetWriter(std::filesystem::path file, const std::string& firstSheet);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    struct Sheet {
        std::string name;
        // How many bytes of the temporary file its cell records take, after those of the
        // sheets before it.
        std::uint64_t cellRecordsSize = 0;
        // The used range, rows and columns past its end.
        int firstRow = -1;
        int endRow = 0;
        int firstColumn = -1;
        int endColumn = 0;
    };

    NumberFormatId addNumberFormat(const std::string& code) override;
    void writeRow(int row, std::span<const OutputCell> cells) override;
    void beginSheet(const std::string& name) override;
    void writeFile() override;

    std::string globals() const;
    std::uint64_t substreamSize(const Sheet& sheet) const;
    void writeStream(std::ostream& out, const std::string& globals, std::uint64_t size);

    std::filesystem::path file_;
    std::unique_ptr<std::FILE, FileCloser> cellRecords_;
    std::string rowRecords_;
    biff::SharedStringTable strings_;
    std::vector<std::string> formatCodes_;
    // In the workbook's order; the last one is being written.
    std::vector<Sheet> sheets_;
};

} // namespace spreadsheet
