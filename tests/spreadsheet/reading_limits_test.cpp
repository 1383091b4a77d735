// Workbooks built to exhaust the reader: each is refused while it is read, or read, within a
// bounded peak of memory; and the limits fall where reading_limits.h puts them.
#include "spreadsheet/reading_limits.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_error.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace limits = spreadsheet::limits;

// The peak a workbook of up to 10 MB may take to read or refuse.
constexpr long kPeakBytes = 300L << 20;

class ReadingLimits : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ =
            std::filesystem::path(testing::TempDir()) / ("hostile_workbooks_" + std::to_string(::getpid()));
        const std::string command = std::string("/usr/bin/python3 '") + COTA_HOSTILE_WORKBOOKS_SCRIPT +
                                    "' '" + folder_.string() + "' " + std::to_string(limits::kRows) + " " +
                                    std::to_string(limits::kColumns) + " " + std::to_string(limits::kCells) +
                                    " " + std::to_string(limits::kTextBytes);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    static std::filesystem::path file(const char* name) { return folder_ / name; }

    static std::filesystem::path folder_;
};

std::filesystem::path ReadingLimits::folder_;

struct Reading {
    int status = -1;
    std::string err;
    long peakBytes = 0;
};

// Reads a workbook with cota-sheet in a process of its own (its listing thrown away) and
// measures that process's peak resident memory.
Reading readApart(const std::filesystem::path& workbook) {
    const std::filesystem::path err = workbook.string() + ".err";
    const pid_t child = ::fork();
    if (child == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        const int errFile = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(errFile, STDERR_FILENO);
#if !defined(__SANITIZE_ADDRESS__)
        // A safety net for the machine, far above what is measured below.
        const rlimit space{std::size_t{2} << 30, std::size_t{2} << 30};
        ::setrlimit(RLIMIT_AS, &space);
#endif
        ::execl(COTA_SHEET, COTA_SHEET, workbook.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Reading reading;
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child)
        return reading;
    reading.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    reading.peakBytes = usage.ru_maxrss * 1024L;
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    reading.err = text.str();
    return reading;
}

// The limits' own refusal says why; a file beyond them must never end in running out of memory.
constexpr const char* kBeyondLimits = "mais do que uma planilha de cotas comporta";

TEST_F(ReadingLimits, HostileWorkbooksAreRefusedOrReadWithinBoundedMemory) {
    struct Case {
        const char* file;
        bool read;
    };
    const Case cases[] = {
        // Rows of Excel's full width, 2 MB inflating to almost a gigabyte.
        {"wide_rows.xlsx", false},
        // One longest text repeated in 40,000 cells, through shared strings in either format.
        {"repeated_long_text.xlsx", false},
        {"repeated_long_text.xls", false},
        // What the reader holds at most: as many cells as it takes, all texts, at the text limit.
        {"most_text.xlsx", true},
        // A sector layout of the largest catalogue.
        {"largest_catalogue.xlsx", true},
    };
    for (const Case& tested : cases) {
        ASSERT_LE(std::filesystem::file_size(file(tested.file)), std::uintmax_t{10} << 20) << tested.file;
        const Reading reading = readApart(file(tested.file));
        if (tested.read) {
            EXPECT_EQ(reading.status, 0) << tested.file << ": " << reading.err;
        } else {
            EXPECT_EQ(reading.status, 2) << tested.file;
            EXPECT_NE(reading.err.find(kBeyondLimits), std::string::npos)
                << tested.file << ": " << reading.err;
        }
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(reading.peakBytes, kPeakBytes) << tested.file;
#endif
    }
}

TEST_F(ReadingLimits, ValuesUpToTheLimitsAreReadAndOneBeyondIsRefused) {
    struct Case {
        const char* file;
        // The cell a refusal names; none when the workbook is read.
        std::optional<spreadsheet::CellAddress> beyond;
    };
    const Case cases[] = {
        {"last_row.xlsx", std::nullopt},
        {"past_row.xlsx", spreadsheet::CellAddress{limits::kRows, 0}},
        {"last_column.xlsx", std::nullopt},
        {"past_column.xlsx", spreadsheet::CellAddress{0, limits::kColumns}},
        {"most_cells.xlsx", std::nullopt},
        {"too_many_cells.xlsx", spreadsheet::CellAddress{}},
    };
    for (const Case& tested : cases) {
        try {
            const spreadsheet::Workbook workbook = spreadsheet::Workbook::open(file(tested.file));
            EXPECT_FALSE(tested.beyond) << tested.file << " was read";
            EXPECT_FALSE(workbook.firstSheet().cells().empty()) << tested.file;
        } catch (const spreadsheet::WorkbookError& error) {
            const std::string message = error.what();
            ASSERT_TRUE(tested.beyond) << tested.file << ": " << message;
            EXPECT_NE(message.find(kBeyondLimits), std::string::npos) << message;
            if (*tested.beyond != spreadsheet::CellAddress{}) {
                EXPECT_NE(message.find("(célula " + spreadsheet::a1(*tested.beyond) + ")"), std::string::npos)
                    << message;
            }
        }
    }
}

} // namespace
