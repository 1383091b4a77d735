// Opens the product rows of the generated quota day (one row per catalogue product) into
// a Dataset and walks them reading every value, against psql fetching the same statement
// to /dev/null. Both sides connect, run the statement and consume every row: psql as a
// whole process, the Dataset in this one.
#include "bench_support.h"
#include "db/connection.h"
#include "db/query.h"

#include <QProcess>
#include <QString>
#include <cstdio>
#include <memory>

namespace {

int walk(db::Query& query) {
    int rows = 0;
    for (query.first(); !query.eof(); query.next()) {
        for (int field = 0; field < query.fieldCount(); ++field)
            (void)query.field(field).value();
        ++rows;
    }
    return rows;
}

} // namespace

int main() {
    const QString statement = QString::fromStdString(bench::productDayStatement());
    int rows = 0;
    const double ours = bench::medianSeconds(7, [&] {
        const std::unique_ptr<PGconn, decltype(&PQfinish)> host(bench::connectOrDie(), &PQfinish);
        db::Connection connection;
        connection.adopt(host.get());
        db::Query query(connection);
        query.setSql(statement);
        query.open();
        rows = walk(query);
    });
    const QString conninfo = QString::fromStdString(bench::conninfo());
    const double psql = bench::medianSeconds(7, [&] {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start("psql", {"-X", "-q", "-A", "-t", "-d", conninfo, "-c", statement});
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            std::fprintf(stderr, "bench: psql failed\n");
            std::exit(1);
        }
    });
    bench::printFigure("dataset_fetch.rows", rows, "rows");
    bench::printFigure("dataset_fetch.dataset", ours * 1000, "ms");
    bench::printFigure("dataset_fetch.psql", psql * 1000, "ms");
    bench::printRatio("dataset_fetch", ours / psql, "psql");
    return 0;
}
