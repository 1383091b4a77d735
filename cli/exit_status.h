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
};

// Ends the command with a status and one line for standard error.
class Failure : public std::runtime_error {
public:
    Failure(ExitStatus status, const std::string& message) : std::runtime_error(message), status_(status) {}
    ExitStatus status() const { return status_; }

private:
    ExitStatus status_;
};

} // namespace cli
