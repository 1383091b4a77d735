#pragma once

#include "spreadsheet/sheet_writer.h"

#include <clocale>
#include <memory>
#include <type_traits>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace spreadsheet {

// An Office Open XML workbook written through libxlsxwriter in its constant-memory mode:
// each row goes to its worksheet's temporary file as it comes, and texts are written inline.
class XlsxSheetWriter : public SheetWriter {
public:
    XlsxSheetWriter(const std::filesystem::path& file, const std::string& firstSheet);

private:
    struct WorkbookDeleter {
        void operator()(lxw_workbook* workbook) const;
    };
    struct LocaleDeleter {
        void operator()(locale_t locale) const { freelocale(locale); }
    };

    NumberFormatId addNumberFormat(const std::string& code) override;
    void writeRow(int row, std::span<const OutputCell> cells) override;
    void beginSheet(const std::string& name) override;
    void writeFile() override;
    void addWorksheet(const std::string& name);

    // The library prints numbers with the C library, which follows LC_NUMERIC: a Qt program
    // takes it from the environment, and in pt_BR "0.5" would come out as "0,5", which no
    // reader takes for a number. Every call that may print one runs under this locale: the
    // program's, with C numbers.
    std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter> cNumbers_;
    std::unique_ptr<lxw_workbook, WorkbookDeleter> workbook_;
    std::filesystem::path file_;
    // The worksheet being written.
    lxw_worksheet* sheet_;
    // Indexed by NumberFormatId; the General format is no format at all.
    std::vector<lxw_format*> formats_{nullptr};
};

} // namespace spreadsheet
