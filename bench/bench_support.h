#pragma once

#include <chrono>
#include <functional>
#include <libpq-fe.h>
#include <string>

// What every benchmark program shares: where the benchmark database is, how to time a
// piece of work, and the output lines scripts/bench collects.
namespace bench {

// The libpq connection string of the benchmark database (from $COTA_PG_DIR/env and
// $COTA_BENCH_DB).
std::string conninfo();
// A connection that ends the program with a message when it cannot be opened.
PGconn* connectOrDie();
// The demo manager's connection string and session, with the generated company made
// current: the screens list only the companies a login may work with, and the generator
// gives the demo logins the generated company.
std::string managerConninfo();
PGconn* connectAsManager();

// A number the generator left for the benchmarks, from the environment.
double setting(const char* name);
// The product rows of the generated quota day (one row per catalogue product, by
// description), the statement the dataset benchmarks read.
std::string productDayStatement();

// Median wall time in seconds of `runs` runs of `work`, after one warm-up run.
double medianSeconds(int runs, const std::function<void()>& work);

// The most memory the process has held so far, in megabytes.
double peakMegabytes();

void printFigure(const std::string& name, double value, const std::string& unit);
void printRatio(const std::string& name, double value, const std::string& baseline);

} // namespace bench
