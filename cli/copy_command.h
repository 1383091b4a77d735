#pragma once

#include "command_line.h"
#include "exit_status.h"

namespace cli {

// `cota-quota copiar`: plans the copy of another ordinary day of the company into the day
// given, prints the plan as a report on standard output and, unless --visualizar is given,
// writes it in one transaction, each quota only while it is still the one the plan read.
// Returns kDone; any other end throws Failure, with nothing written.
ExitStatus runCopy(const CommandLine& line);

} // namespace cli
