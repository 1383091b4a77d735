// The cost of statement-level atomicity: 20,000 single-row updates inside one transaction
// through the data layer (each under its own savepoint, pipelined) against the same
// statements sent with plain libpq inside a transaction, without the guarantee. The rows
// are a temporary table of the benchmark's own, so no trigger or constraint of the schema
// weighs on either side.
#include "bench_support.h"
#include "db/connection.h"
#include "db/query.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kStatements = 20000;

void exec(PGconn* connection, const char* sql) {
    PGresult* result = PQexec(connection, sql);
    if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "bench: %s", PQresultErrorMessage(result));
        std::exit(1);
    }
    PQclear(result);
}

void runPlain(PGconn* connection) {
    exec(connection, "BEGIN");
    const char* statement = "update bench_linha set quantidade = quantidade + 1 where id = $1";
    const Oid numeric = 1700;
    for (int id = 1; id <= kStatements; ++id) {
        const std::string text = std::to_string(id);
        const char* values[] = {text.c_str()};
        PGresult* result = PQexecParams(connection, statement, 1, &numeric, values, nullptr, nullptr, 0);
        if (PQresultStatus(result) != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "bench: %s", PQresultErrorMessage(result));
            std::exit(1);
        }
        PQclear(result);
    }
    exec(connection, "ROLLBACK");
}

void runGuarded(db::Connection& connection) {
    connection.startTransaction();
    db::Query update(connection);
    update.setSql("update bench_linha set quantidade = quantidade + 1 where id = :id");
    for (int id = 1; id <= kStatements; ++id) {
        update.param("id").setFloat(id);
        update.execSql();
    }
    connection.rollback();
}

} // namespace

int main() {
    PGconn* handle = bench::connectOrDie();
    exec(handle, "create temporary table bench_linha (id numeric primary key, quantidade numeric)");
    exec(handle, "insert into bench_linha select g, 0 from generate_series(1, 20000) g");
    exec(handle, "analyze bench_linha");
    db::Connection connection;
    connection.adopt(handle);
    const double plain = bench::medianSeconds(3, [&] { runPlain(handle); });
    const double guarded = bench::medianSeconds(3, [&] { runGuarded(connection); });
    bench::printFigure("statement_atomicity.statements", kStatements, "statements");
    bench::printFigure("statement_atomicity.guarded", guarded * 1000, "ms");
    bench::printFigure("statement_atomicity.plain", plain * 1000, "ms");
    bench::printRatio("statement_atomicity", guarded / plain, "plain_libpq_in_transaction");
    connection.close();
    PQfinish(handle);
    return 0;
}
