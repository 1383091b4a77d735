// What the server's rules cost a write: every product row of the generated quota day inserted
// into a new day, and updated in place (one unit more of each quota), as the demo manager
// through the library's role, with the project's triggers and policies (rights, day rules,
// sold figures, totals and both history logs), against the same statements as the superuser
// with every trigger off. Each statement runs in a transaction of its own, rolled back.
//
// Logins write quota rows through the routines only; for this measurement alone the library's
// role is lent plain writes of the quota tables in the benchmark database, taken back at the end.
#include "bench_support.h"

#include <memory>

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

} // namespace

int main() {
    const Connection admin(bench::connectOrDie(), &PQfinish);
    const std::string day = std::to_string(static_cast<long long>(bench::setting("COTA_BENCH_DIA")));
    const bench::ProductRowArrays arrays = bench::productRowArrays(admin.get());
    const int rows = arrays.rows;
    const bench::BareWrites bare = bench::bareProductWrites(rows);

    const bench::LentPlainWrites lent(admin.get());
    const Connection manager(bench::connectAsManager(), &PQfinish);
    const std::string newDay = [&] {
        const std::unique_ptr<PGresult, decltype(&PQclear)> result(
            PQexec(manager.get(), "select nextval('vorta_ven.sq_disponibilidade_venda')"), &PQclear);
        return std::string(PQgetvalue(result.get(), 0, 0));
    }();
    const std::string libraryRole = "set local role vorta_user";
    const double insertSeconds = bench::medianRolledBackSeconds(
        manager.get(), 3, libraryRole + "; " + bench::newDayStatement(newDay), bench::kArrayInsert,
        {newDay, arrays.products, arrays.quantities, arrays.weights});
    const double updateSeconds =
        bench::medianRolledBackSeconds(manager.get(), 3, libraryRole, bench::kArrayUpdate,
                                       {day, arrays.products, arrays.quantities, arrays.weights});

    bench::printFigure("write_overhead_rows", rows, "rows");
    bench::printFigure("write_overhead_insert", insertSeconds, "s");
    bench::printFigure("write_overhead_insert_bare", bare.insertSeconds, "s");
    bench::printFigure("write_overhead_update", updateSeconds, "s");
    bench::printFigure("write_overhead_update_bare", bare.updateSeconds, "s");
    bench::printRatio("write_overhead_insert", insertSeconds / bare.insertSeconds, "bare");
    bench::printRatio("write_overhead_update", updateSeconds / bare.updateSeconds, "bare");
    return 0;
}
