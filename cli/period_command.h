#pragma once

#include "command_line.h"
#include "exit_status.h"

namespace cli {

// planejar: a period plan (the same quota on each date, a total spread by the weekday pattern
// of sales, or a week copied onto the next) previewed on standard output and written in one
// transaction unless --visualizar.
ExitStatus runPlan(const CommandLine& line);

// transportar: the company's carry-over rule over the period, previewed and written the same way.
ExitStatus runCarryOver(const CommandLine& line);

} // namespace cli
