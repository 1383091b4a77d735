// The copy of a day through the quota engine: every product quota of the generated quota day
// copied into an empty day of the same company after it, as the copy command does once the
// user confirms its preview (the plan read, then written through the routines that write
// typed quotas). The floor is one set-based statement inserting the same quotas and weights;
// also against the server's bare insert of as many rows (triggers off).
#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <memory>

namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

Result run(PGconn* connection, const char* statement, const std::string& argument = {}) {
    const char* values[] = {argument.c_str()};
    Result result(
        PQexecParams(connection, statement, argument.empty() ? 0 : 1, nullptr, values, nullptr, nullptr, 0),
        &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        bench::die(std::string("statement failed: ") + PQerrorMessage(connection));
    return result;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const double source = bench::setting("COTA_BENCH_DIA");
    const std::string sourceText = std::to_string(static_cast<long long>(source));
    const std::unique_ptr<PGconn, decltype(&PQfinish)> admin(bench::connectOrDie(), &PQfinish);
    // Measured before the day after the generated one exists: the bare insert makes that day too.
    const int quotas =
        std::atoi(PQgetvalue(run(admin.get(),
                                 "select count(*) from vorta_ven.disponibilidade_produto"
                                 " where id_disponibilidade_venda = $1::numeric and quantidade > 0",
                                 sourceText)
                                 .get(),
                             0, 0));
    const bench::BareWrites bare = bench::bareProductWrites(quotas);
    const std::string target = PQgetvalue(
        run(admin.get(),
            "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, data, codigo_empresa)"
            " select nextval('vorta_ven.sq_disponibilidade_venda'), data + 1, codigo_empresa"
            "   from vorta_ven.disponibilidade_venda where id_disponibilidade_venda = $1::numeric"
            " returning id_disponibilidade_venda",
            sourceText)
            .get(),
        0, 0);
    // The day after the generated one stays only while this program runs: a later day locks
    // the generated one for the other benchmarks.
    struct DropTarget {
        PGconn* connection;
        std::string day;
        ~DropTarget() {
            run(connection,
                "delete from vorta_ven.disponibilidade_venda where id_disponibilidade_venda = $1::numeric",
                day);
        }
    } dropTarget{admin.get(), target};

    const std::string floorStatement =
        "insert into vorta_ven.disponibilidade_produto"
        " (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso)"
        " select nextval('vorta_ven.sq_disponibilidade_produto'), " +
        target +
        ", s.sequencial_produto, s.quantidade, s.quantidade * coalesce(pr.peso_liquido, 0)"
        "   from vorta_ven.disponibilidade_produto s join vorta_ven.produto pr using (sequencial_produto)"
        "  where s.id_disponibilidade_venda = $1::numeric and s.quantidade > 0";
    // Each run is undone, so that every run and then the engine start from the empty day.
    const double floorSeconds = bench::medianSeconds(3, [&] {
        run(admin.get(), "begin");
        run(admin.get(), floorStatement.c_str(), sourceText);
        run(admin.get(), "rollback");
    });

    bench::EngineDay day(bench::databaseName(), std::stod(target));
    QElapsedTimer clock;
    clock.start();
    const std::size_t copied = day.copyDay(source);
    const double copySeconds = clock.nsecsElapsed() / 1e9;
    bench::printFigure("copy_day_quotas", static_cast<double>(copied), "rows");
    bench::printFigure("copy_day", copySeconds, "s");
    bench::printFigure("copy_day_floor", floorSeconds, "s");
    bench::printRatio("copy_day", copySeconds / floorSeconds, "set-based insert");
    bench::printFigure("copy_day_bare_insert", bare.insertSeconds, "s");
    bench::printRatio("copy_day_bare", copySeconds / bare.insertSeconds, "bare insert");
    return 0;
}
