#pragma once

#include "command_line.h"
#include "exit_status.h"

namespace cli {

// `cota-quota exportar`: the day's product grid written as the detail screen exports it, on the
// sheet "Produtos", and, for a company that splits its quotas over regions or sectors, those rows
// of every product on a second sheet of the same file, "Regiões" or "Setores". Writes nothing to
// the database. Returns kDone; any other end throws Failure.
ExitStatus runExport(const CommandLine& line);

} // namespace cli
