#pragma once

#include "command_line.h"
#include "exit_status.h"

namespace cli {

// `cota-quota desfazer`: the undo of an operation. Prints every quota the operation changed
// with what happens to it and, unless --visualizar is given, writes them back in one
// transaction (conflicts only with --incluir-conflitos). Returns kDone; any other end throws
// Failure, with nothing written.
ExitStatus runUndo(const CommandLine& line);

} // namespace cli
