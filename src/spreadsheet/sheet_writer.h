#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>

namespace spreadsheet {

// A failure to write a workbook: a limit of the format or of the file system.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class WorkbookFormat { Xlsx, Xls };

// The format a file name asks for by its extension (".xlsx" or ".xls" in any letter case);
// nullopt for any other name.
std::optional<WorkbookFormat> workbookFormatOf(const std::filesystem::path& file);

// How many rows and columns one worksheet of a format holds.
struct SheetLimits {
    int rows;
    int columns;
};
SheetLimits sheetLimitsOf(WorkbookFormat format);

// A number format registered with a writer; 0 is Excel's "General".
using NumberFormatId = int;
constexpr NumberFormatId kGeneralFormat = 0;

struct NumberCell {
    double value = 0;
    NumberFormatId format = kGeneralFormat;
};

// One cell of a row to write: empty, a number, or UTF-8 text. An empty text is no cell.
using OutputCell = std::variant<std::monostate, NumberCell, std::string>;

inline bool isBlank(const OutputCell& cell) {
    const auto* text = std::get_if<std::string>(&cell);
    return std::holds_alternative<std::monostate>(cell) || (text && text->empty());
}

// Writes the first worksheet of a new workbook row after row, from the top, so that a
// large sheet never has to be held in memory. Nothing reaches the destination file before
// finish(): a writer dropped before it, or refusing a row, writes nothing.
class SheetWriter {
public:
    virtual ~SheetWriter() = default;
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    // The id of an Excel number format code ("#,##0.000"); the same code gives the same id,
    // and "" gives kGeneralFormat.
    NumberFormatId numberFormat(const std::string& code);

    // Appends the next row; cells start at column A. Refuses, before writing anything, a row
    // or column past the format's limits, text over 32,767 characters, and numbers that
    // are not finite.
    void addRow(std::span<const OutputCell> cells);

    // Writes the file, once.
    void finish();

protected:
    explicit SheetWriter(SheetLimits limits) : limits_(limits) {}

    // A new format code, never seen before; returns its id (> 0).
    virtual NumberFormatId addNumberFormat(const std::string& code) = 0;
    // A row already checked against the limits.
    virtual void writeRow(int row, std::span<const OutputCell> cells) = 0;
    virtual void writeFile() = 0;

private:
    void checkCells(std::span<const OutputCell> cells) const;

    SheetLimits limits_;
    int nextRow_ = 0;
    bool finished_ = false;
    std::map<std::string, NumberFormatId> formats_;
};

// A writer of a new workbook file in the given format.
std::unique_ptr<SheetWriter> createSheetWriter(const std::filesystem::path& file, WorkbookFormat format);

} // namespace spreadsheet
