#pragma once

#include "command_line.h"
#include "exit_status.h"

namespace cli {

// `cota-quota importar`: reads and checks the whole workbook against the day, prints the
// report on standard output and, when nothing is refused and --validar is not given, writes
// every accepted entry in one transaction. Returns kDone or kRowsRefused; any other end
// throws Failure, with nothing written.
ExitStatus runImport(const CommandLine& line);

} // namespace cli
