/*
 * Runs a Python read-back script under the system interpreter with the chosen reader (xlrd or
 * openpyxl), the workbook path and an options text, and returns everything the script prints.
 * readBack, readBackSheet and sheetNames differ only in the options they hand to run. Standard
 * error is merged into the captured output, so the test sees the reader's complaint when it
 * refuses a file. A non-zero exit adds a test failure without stopping the test.
 */
#include "read_back.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>

namespace testsupport {

namespace {

// Quotes a text for a POSIX shell. Each ' becomes '\'' (close the quote, an escaped quote, reopen
// it), so it's.xls is passed as 'it'\''s.xls'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// options is appended exactly as given, so each caller starts it with a space.
std::string run(IndependentReader reader, const std::filesystem::path& file, const std::string& options) {
    // Debian's own interpreter: the packaged readers are not on the first python3 of PATH.
    const std::string command = std::string("/usr/bin/python3 ") + quoted(COTA_READ_BACK_SCRIPT) + ' ' +
                                (reader == IndependentReader::Xlrd ? "xlrd " : "openpyxl ") +
                                quoted(file.string()) + options + " 2>&1";
    std::string output;
    int status = -1;
    {
        // The deleter stores pclose's wait status. That status is only known once the pipe closes
        // at the end of this block, which is why the exit check comes after the block.
        const auto close = [&status](std::FILE* pipe) { status = pclose(pipe); };
        std::unique_ptr<std::FILE, decltype(close)> pipe(popen(command.c_str(), "r"), close);
        if (!pipe) {
            ADD_FAILURE() << "cannot run " << command;
            return {};
        }
        char buffer[65536];
        // Reads until fread returns 0, at end of output or on a read error. The 64 KiB buffer only
        // sets the chunk size; output of any length is kept whole.
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
            output.append(buffer, read);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader refused " << file << ":\n"
                                                               << output;
    return output;
}

} // namespace

std::string readBack(IndependentReader reader, const std::filesystem::path& file, bool edgesOnly) {
    return run(reader, file, edgesOnly ? " edges" : "");
}

std::string readBackSheet(IndependentReader reader, const std::filesystem::path& file, int sheet,
                          bool edgesOnly) {
    // Builds " sheet=N", preceded by " edges" when asked. For example, sheet 1 with edgesOnly
    // gives " edges sheet=1".
    return run(reader, file, (edgesOnly ? " edges" : "") + std::string(" sheet=") + std::to_string(sheet));
}

std::string sheetNames(IndependentReader reader, const std::filesystem::path& file) {
    return run(reader, file, " names");
}

} // namespace testsupport
