/*
 * Runs the cota-sheet program as a shell command on prepared workbooks and checks what it prints.
 * runCotaSheet sends the program's standard output and error to files in a temporary folder of its
 * own, reads them back through contentsOf and removes the folder, so each test gets the listing,
 * the message and the exit status as plain strings. A listing starts with a "used" line naming the
 * used range, then has one tab-separated line per cell with its address, kind and value. A failure
 * must give exit status 2, nothing on standard output and exactly one line on standard error.
 */
#include "reader_workbooks.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The outcome of one run. status stays -1 unless the process exited normally, and then it holds
// the exit code.
struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads a whole file into a string. A file that cannot be opened supplies no characters, so the
// result is an empty string.
std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs cota-sheet with the arguments (already quoted for the shell).
CommandResult runCotaSheet(const std::string& arguments) {
    // A folder of each process's own: ctest runs the tests of this file side by side.
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / ("cota_sheet_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The program path and the two output files are wrapped in single quotes, so a space in them
    // reaches the shell as part of one word. The arguments are pasted in unchanged, which is why
    // callers pass them already quoted.
    const std::string command = std::string("'") + COTA_SHEET + "' " + arguments + " >'" +
                                (folder / "out").string() + "' 2>'" + (folder / "err").string() + "'";
    CommandResult run;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. A run ended by a signal fails WIFEXITED
    // and is reported as -1, not as whatever bits WEXITSTATUS would extract.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = contentsOf(folder / "out");
    run.err = contentsOf(folder / "err");
    std::filesystem::remove_all(folder);
    return run;
}

// Wraps a path in single quotes for the shell, as runCotaSheet expects of its arguments.
std::string quoted(const std::filesystem::path& file) {
    return "'" + file.string() + "'";
}

TEST(CotaSheet, ListsTheUsedRangeAndEveryCell) {
    const CommandResult run = runCotaSheet(quoted(readerWorkbook("values.xlsm")));
    EXPECT_EQ(run.status, 0) << run.err;
    // Only cells holding values are listed, row by row and left to right. The tab, newline and
    // backslash inside E2's text come out as \t, \n and \\, so each cell stays on a single
    // tab-separated line.
    EXPECT_EQ(run.out, "used A2:F6\n"
                       "B2\ttext\tProduto\n"
                       "C2\ttext\tCota comercial\n"
                       "E2\ttext\ta\\tb\\nc\\\\d & <e>\n"
                       "B3\ttext\tinline\n"
                       "C3\ttext\trico\n"
                       "D3\tnumber\t0.0015\n"
                       "E3\tbool\tFALSE\n"
                       "F3\terror\t#REF!\n"
                       "B4\tnumber\t42\n"
                       "C4\ttext\txy\n"
                       "D4\tbool\tTRUE\n"
                       "E4\terror\t#DIV/0!\n"
                       "A6\tnumber\t45366\n");
    EXPECT_EQ(run.err, "");
}

TEST(CotaSheet, WritesNumbersInShortestForm) {
    const CommandResult run = runCotaSheet(quoted(readerWorkbook("region_small.xls")));
    EXPECT_EQ(run.status, 0) << run.err;
    // 10 and 12.5 show the shortest form: a whole number has no decimal point, and a fraction has
    // no trailing zeros.
    EXPECT_TRUE(run.out.starts_with("used B3:H9\nB3\ttext\tCota por região\nE3\tnumber\t10\n")) << run.out;
    EXPECT_NE(run.out.find("\nD6\tnumber\t12.5\n"), std::string::npos) << run.out;
    EXPECT_TRUE(run.out.ends_with("\nH9\tnumber\t1000011.75\n")) << run.out;
}

TEST(CotaSheet, SaysUsedNoneForAnEmptySheet) {
    const CommandResult run = runCotaSheet(quoted(readerWorkbook("empty.xls")));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "used none\n");
}

TEST(CotaSheet, FailsWithOneLineAndStatusTwo) {
    // Three failures: a workbook the program refuses, no argument at all, and two arguments where
    // one is expected.
    for (const std::string& arguments :
         {quoted(readerWorkbook("text.xlsx")), std::string(), std::string("a b")}) {
        const CommandResult run = runCotaSheet(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
        ASSERT_FALSE(run.err.empty()) << arguments;
        // The first newline being the last character proves the message is exactly one line,
        // ending in a newline.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

} // namespace
