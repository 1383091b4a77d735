#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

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

// The name of a workbook's first worksheet unless its writer is given another.
inline const std::string kDefaultSheetName = "Planilha1";

// Writes the worksheets of a new workbook one after another, each row after row from the top,
// so that a large sheet never has to be held in memory: once the next worksheet starts, the
// one before takes no more rows. Nothing reaches the destination file before finish(): a
// writer dropped before it, or refusing a row, writes nothing.
//
// A worksheet's name holds 1 to 31 characters (UTF-16 units), none of : \ / ? * [ ], does
// not start or end with an apostrophe, is not "History" (Excel keeps it for itself) and
// differs from the workbook's other names in more than the case of its letters (ASCII and
// Latin-1 letters; Excel folds others as well).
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

    // Ends the worksheet being written and starts the next one, named `name`, whose rows
    // start again at the top; number formats are the workbook's and keep their ids. Refuses
    // a name as above, before changing anything.
    void startSheet(const std::string& name);

    // Writes the file, once.
    void finish();

protected:
    // Refuses (WriteError) a first sheet name that does not qualify.
    SheetWriter(SheetLimits limits, const std::string& firstSheet);

    // The name of the first worksheet, checked, for the constructor of the writer.
    const std::string& firstSheetName() const { return sheetNames_.front(); }

    // A new format code, never seen before; returns its id (> 0).
    virtual NumberFormatId addNumberFormat(const std::string& code) = 0;
    // A row already checked against the limits.
    virtual void writeRow(int row, std::span<const OutputCell> cells) = 0;
    // The next worksheet, under a name already checked; further rows go to it.
    virtual void beginSheet(const std::string& name) = 0;
    virtual void writeFile() = 0;

private:
    void checkCells(std::span<const OutputCell> cells) const;
    void checkSheetName(const std::string& name) const;

    SheetLimits limits_;
    int nextRow_ = 0;
    bool finished_ = false;
    std::map<std::string, NumberFormatId> formats_;
    std::vector<std::string> sheetNames_;
};

// A writer of a new workbook file in the given format, its first worksheet named firstSheet.
// Throws WriteError for a name that does not qualify.
std::unique_ptr<SheetWriter> createSheetWriter(const std::filesystem::path& file, WorkbookFormat format,
                                               const std::string& firstSheet = kDefaultSheetName);

} // namespace spreadsheet
