#pragma once

#include <chrono>
#include <functional>
#include <libpq-fe.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// What every benchmark program shares: where the benchmark database is, how to time a
// piece of work, and the output lines scripts/bench collects.
namespace bench {

// Ends the program with a message on standard error.
[[noreturn]] void die(const std::string& message);

// The benchmark database ($COTA_BENCH_DB).
std::string databaseName();
// The libpq connection string of a database of the benchmark cluster (from $COTA_PG_DIR/env),
// the benchmark database when none is named.
std::string conninfo(const std::string& database);
std::string conninfo();
// A connection that ends the program with a message when it cannot be opened.
PGconn* connectOrDie(const std::string& database);
PGconn* connectOrDie();
// The demo manager's connection string and session, with the generated company made
// current: the screens list only the companies a login may work with, and the generator
// gives the demo logins the generated company. The session is settled as the library
// settles the host's (bounded waits, no compiling of statements).
std::string managerConninfo();
PGconn* connectAsManager(const std::string& database);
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

// The first `rows` product rows of the generated quota day, by product, as PostgreSQL array
// literals: products, quantities and weights, the quantities one unit more than stored (so
// that an update of the day by them changes every row).
struct ProductRowArrays {
    int rows;
    std::string products;
    std::string quantities;
    std::string weights;
};
ProductRowArrays productRowArrays(PGconn* admin, int rows = std::numeric_limits<int>::max());

// The day after the generated one: a new quota day of the generated company, created in
// `setup` before the timed insert and rolled back with it, so that it never locks the generated
// day for anything else.
std::string newDayStatement(const std::string& dayId);

// The insert of product rows from arrays (products, quantities, weights as $2, $3, $4) into
// the day $1, and the update of the day's product rows from them.
extern const char* const kArrayInsert;
extern const char* const kArrayUpdate;

// Median wall time in seconds of one statement with text parameters, run `runs` times after a
// warm-up run, each run in a transaction of its own that is rolled back, after `setup` (not
// timed, in the same transaction).
double medianRolledBackSeconds(PGconn* connection, int runs, const std::string& setup,
                               const std::string& statement, const std::vector<std::string>& params);

// What the server's bare statements cost: `rows` product rows of the generated day inserted
// into a new day and updated, as the superuser with every trigger off (session_replication_role
// = replica), each rolled back. The floor that a write's "_bare" ratio divides by: a save or
// import of existing rows by the update, one that adds rows by the insert.
struct BareWrites {
    double insertSeconds;
    double updateSeconds;
};
BareWrites bareProductWrites(int rows);

// A quota day of the generated company worked as the detail screen works it, through the
// quota engine alone (no window), on a demo manager's session of its own to `database`.
// One per process and thread: the data layer is not shared between threads.
class EngineDay {
public:
    EngineDay(const std::string& database, double day);
    ~EngineDay();
    EngineDay(const EngineDay&) = delete;
    EngineDay& operator=(const EngineDay&) = delete;

    // Opens the day and loads every product row, as the screen does before column filters.
    void open();
    // Types one unit more into every product's quota, each row edited and posted through
    // the rows' dataset as the grid posts what a user types.
    void typeEveryQuota();
    // The save pass with the dynamic filters off, in one transaction.
    void save();
    // Copies every product quota of another day of the company into this one, as the copy
    // command does after its preview: the plan read, then written. The quotas planned.
    std::size_t copyDay(double sourceDay);

private:
    struct Session;
    std::unique_ptr<Session> session_;
};

// Lends the library's role plain writes on the quota tables of the benchmark's database while
// it lives (given the superuser's connection): logins write quotas through the routines only,
// but the set-based floors and the write_overhead statements write plainly as the login.
class LentPlainWrites {
public:
    explicit LentPlainWrites(PGconn* superuser);
    ~LentPlainWrites();
    LentPlainWrites(const LentPlainWrites&) = delete;
    LentPlainWrites& operator=(const LentPlainWrites&) = delete;

private:
    PGconn* superuser_;
};

} // namespace bench
