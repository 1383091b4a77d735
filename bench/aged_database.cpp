// The quota detail screen's work after a year of use. An aged copy of the benchmark database
// is made (a copy of it, then demo.gera_historico: a quota day with a row for every product
// on each of the 365 days before the generated day, $COTA_BENCH_HISTORICO_ITENS order lines
// over them, and the history log rows of those quotas) and vacuumed, as a database in use
// long is. Then, on the fresh database and on the aged copy in turn, the generated day is
// opened through the quota engine as the detail screen opens it (every row fetched), every
// quota is typed one unit up, and the day is saved with the dynamic filters off. Each figure
// is the best of a few runs; the ratios are aged over fresh. The copy is dropped at the end.
#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>
#include <memory>
#include <string>

namespace {

constexpr int kRuns = 3;

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

void progress(const std::string& message) {
    std::fprintf(stderr, "aged_database: %s\n", message.c_str());
}

// A superuser's connection whose server notices (the generator's progress among them) go to
// standard error with the others.
Connection adminConnection(const std::string& database) {
    Connection connection(bench::connectOrDie(database), &PQfinish);
    PQsetNoticeProcessor(
        connection.get(),
        [](void*, const char* message) { std::fprintf(stderr, "aged_database: %s", message); }, nullptr);
    return connection;
}

std::string run(PGconn* connection, const std::string& statement) {
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, statement.c_str()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        bench::die(statement.substr(0, statement.find(' ')) + " failed: " + PQerrorMessage(connection));
    return status == PGRES_TUPLES_OK && PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
}

double seconds(const QElapsedTimer& clock) {
    return clock.nsecsElapsed() / 1e9;
}

// Makes the aged copy; returns the seconds its history took to generate (the vacuum after it
// is a figure of its own).
double buildAgedCopy(const std::string& fresh, const std::string& aged) {
    {
        const Connection maintenance = adminConnection("postgres");
        progress("copying " + fresh + " to " + aged);
        run(maintenance.get(), "drop database if exists " + aged + " with (force)");
        run(maintenance.get(), "create database " + aged + " template " + fresh);
    }
    const Connection admin = adminConnection(aged);
    const std::string company = std::to_string(static_cast<long long>(bench::setting("COTA_BENCH_EMPRESA")));
    const std::string items =
        std::to_string(static_cast<long long>(bench::setting("COTA_BENCH_HISTORICO_ITENS")));
    progress("generating a year of history (" + items + " order lines); this takes minutes");
    QElapsedTimer clock;
    clock.start();
    run(admin.get(), "select demo.gera_historico(" + company + ", 365, " + items + ")");
    const double generation = seconds(clock);
    progress("vacuuming");
    clock.restart();
    run(admin.get(), "vacuum");
    bench::printFigure("aged_database_vacuum", seconds(clock), "s");
    bench::printFigure("aged_database_quota_rows",
                       std::stod(run(admin.get(), "select count(*) from vorta_ven.disponibilidade_produto")),
                       "rows");
    return generation;
}

// The best times of one database.
struct Times {
    double open = std::numeric_limits<double>::max();
    double save = std::numeric_limits<double>::max();
};

void measure(const std::string& database, double day, Times& best) {
    bench::EngineDay session(database, day);
    QElapsedTimer clock;
    clock.start();
    session.open();
    best.open = std::min(best.open, seconds(clock));
    session.typeEveryQuota();
    clock.restart();
    session.save();
    best.save = std::min(best.save, seconds(clock));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const std::string fresh = bench::databaseName();
    const std::string aged = fresh + "_envelhecido";
    const double day = bench::setting("COTA_BENCH_DIA");
    bench::printFigure("aged_database_generation", buildAgedCopy(fresh, aged), "s");

    Times freshTimes;
    Times agedTimes;
    for (int round = 0; round < kRuns; ++round) {
        progress("run " + std::to_string(round + 1) + " of " + std::to_string(kRuns));
        try {
            measure(fresh, day, freshTimes);
            measure(aged, day, agedTimes);
        } catch (const std::exception& error) {
            bench::die(error.what());
        }
    }
    {
        const Connection maintenance = adminConnection("postgres");
        run(maintenance.get(), "drop database " + aged);
    }
    bench::printFigure("open_products_fresh", freshTimes.open, "s");
    bench::printFigure("open_products_aged", agedTimes.open, "s");
    bench::printFigure("save_pass_fresh", freshTimes.save, "s");
    bench::printFigure("save_pass_aged", agedTimes.save, "s");
    bench::printRatio("open_products_aged", agedTimes.open / freshTimes.open, "fresh");
    bench::printRatio("save_pass_aged", agedTimes.save / freshTimes.save, "fresh");
    return 0;
}
