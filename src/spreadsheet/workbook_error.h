#pragma once

#include <stdexcept>

namespace spreadsheet {

// A workbook that cannot be read (not a workbook, truncated, corrupt, unsupported) or a cell read
// that the reading rules refuse. The message is meant for the user.
class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace spreadsheet
