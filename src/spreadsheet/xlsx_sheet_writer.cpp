#include "spreadsheet/xlsx_sheet_writer.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace spreadsheet {

namespace {

// Makes a locale current on this thread for its lifetime.
class ThreadLocale {
public:
    explicit ThreadLocale(locale_t locale) : previous_(uselocale(locale)) {}
    ~ThreadLocale() { uselocale(previous_); }
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;

private:
    locale_t previous_;
};

// Sends the process's standard error to /dev/null for its lifetime: libxlsxwriter prints its
// own "[ERROR] ..." lines there, with no option to stop it, and the caller reports the same
// failure in its own words.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nothing >= 0)
            ::dup2(nothing, STDERR_FILENO);
        if (nothing >= 0)
            ::close(nothing);
    }
    ~QuietStandardError() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw WriteError(std::string("cannot write the workbook: ") + lxw_strerror(error));
}

} // namespace

void XlsxSheetWriter::WorkbookDeleter::operator()(lxw_workbook* workbook) const {
    // Frees a workbook that was never closed, without writing its file.
    lxw_workbook_free(workbook);
}

XlsxSheetWriter::XlsxSheetWriter(const std::filesystem::path& file, const std::string& firstSheet)
    : SheetWriter(sheetLimitsOf(WorkbookFormat::Xlsx), firstSheet), file_(file) {
    if (locale_t program = duplocale(LC_GLOBAL_LOCALE)) {
        cNumbers_.reset(newlocale(LC_NUMERIC_MASK, "C", program));
        if (!cNumbers_)
            freelocale(program);
    }
    if (!cNumbers_)
        throw WriteError("cannot set up the number locale for " + file.string());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QuietStandardError quiet;
    workbook_.reset(workbook_new_opt(file.c_str(), &options));
    if (!workbook_)
        throw WriteError("cannot create the workbook " + file.string());
    addWorksheet(firstSheetName());
}

void XlsxSheetWriter::beginSheet(const std::string& name) {
    addWorksheet(name);
}

void XlsxSheetWriter::addWorksheet(const std::string& name) {
    // In constant-memory mode each worksheet keeps its rows in a temporary file of its own
    // until the workbook is closed.
    const QuietStandardError quiet;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook_.get(), name.c_str());
    if (!sheet)
        throw WriteError("cannot create the worksheet \"" + name + "\" of " + file_.string());
    sheet_ = sheet;
}

NumberFormatId XlsxSheetWriter::addNumberFormat(const std::string& code) {
    lxw_format* format = workbook_add_format(workbook_.get());
    if (!format)
        throw WriteError("cannot add the number format " + code);
    format_set_num_format(format, code.c_str());
    formats_.push_back(format);
    return static_cast<NumberFormatId>(formats_.size() - 1);
}

void XlsxSheetWriter::writeRow(int row, std::span<const OutputCell> cells) {
    const ThreadLocale numbers(cNumbers_.get());
    for (std::size_t column = 0; column < cells.size(); ++column) {
        const auto at = static_cast<lxw_col_t>(column);
        if (const auto* number = std::get_if<NumberCell>(&cells[column]))
            check(worksheet_write_number(sheet_, static_cast<lxw_row_t>(row), at, number->value,
                                         formats_.at(static_cast<std::size_t>(number->format))));
        else if (const auto* text = std::get_if<std::string>(&cells[column]))
            check(worksheet_write_string(sheet_, static_cast<lxw_row_t>(row), at, text->c_str(), nullptr));
    }
}

void XlsxSheetWriter::writeFile() {
    const ThreadLocale numbers(cNumbers_.get());
    // workbook_close frees the workbook whatever it returns.
    lxw_error error = LXW_NO_ERROR;
    {
        const QuietStandardError quiet;
        error = workbook_close(workbook_.release());
    }
    check(error);
}

} // namespace spreadsheet
