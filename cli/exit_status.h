#pragma once

#include <stdexcept>
#include <string>

// What cota-quota's exit status tells the script that runs it.
namespace cli {

enum ExitStatus : int {
    kDone = 0,
    kBadCommandLine = 1,
    // The workbook cannot be read (import) or written (export).
    kWorkbookFault = 2,
    // The import found rows it refuses: nothing was written.
    kRowsRefused = 3,
    // The database, the login's rights or the day's state refused the work: nothing was written.
    kRefused = 4,
    // The program ran out of memory: nothing was written.
    kOutOfMemory = 5,
};

// The first line of a message, without the severity a server's error starts with ("ERROR:  ",
// "ERRO:  ", "FATAL:  "): the primary message alone, never its DETAIL, HINT or CONTEXT lines.
std::string primaryLine(const std::string& message);

// Ends the command with a status and one line for standard error.
class Failure : public std::runtime_error {
public:
    Failure(ExitStatus status, const std::string& message) : std::runtime_error(message), status_(status) {}
    ExitStatus status() const { return status_; }

private:
    ExitStatus status_;
};

} // namespace cli
