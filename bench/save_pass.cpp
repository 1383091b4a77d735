// The save pass of the quota detail screen on the generated quota day (one row per catalogue
// product), dynamic filters off so every product is written: the time of one pass, started
// as a reload starts it (the screen stays open). The floor is one set-based statement that
// writes the same quotas and weights, taken from the screen's rows, to the same day; and the
// server's bare update of as many rows (triggers off).
#include "bench_support.h"
#include "db/connection.h"
#include "screens/quota_day_window.h"
#include "screens/tf_cota_estoque_comercial.h"
#include "screens/tf_cota_estoque_comercial_detalhe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <memory>

namespace {

// The day's quotas as PostgreSQL array literals of products, quantities and weights.
struct QuotaArrays {
    // Each array opens with a brace and is closed after the last row, so a dataset with no rows
    // gives {}.
    std::string products = "{";
    std::string quantities = "{";
    std::string weights = "{";
};

// Reads product, quantity and weight from every row in order: products and quantities with no
// decimals, weights with three; two rows give {10,11}, {5,7} and {1.250,0.800}.
QuotaArrays quotasOnScreen(const db::Dataset& rows) {
    QuotaArrays arrays;
    const int product = rows.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).index();
    const int quantity = rows.fieldByName(QStringLiteral("QUANTIDADE")).index();
    const int weight = rows.fieldByName(QStringLiteral("PESO")).index();
    for (int position = 0; position < rows.recordCount(); ++position) {
        // Only the first element goes in without a comma.
        const char* separator = position == 0 ? "" : ",";
        arrays.products +=
            separator + QString::number(rows.valueAt(position, product).toDouble(), 'f', 0).toStdString();
        arrays.quantities +=
            separator + QString::number(rows.valueAt(position, quantity).toDouble(), 'f', 0).toStdString();
        arrays.weights +=
            separator + QString::number(rows.valueAt(position, weight).toDouble(), 'f', 3).toStdString();
    }
    for (std::string* array : {&arrays.products, &arrays.quantities, &arrays.weights})
        *array += "}";
    return arrays;
}

// One update joins the day's rows to the three arrays unnested side by side; every value is sent
// as text and cast in the statement, and a product with no row on that day changes nothing.
void writeSetBased(PGconn* connection, double day, const QuotaArrays& arrays) {
    const std::string dayText = std::to_string(static_cast<long long>(day));
    const char* values[] = {dayText.c_str(), arrays.products.c_str(), arrays.quantities.c_str(),
                            arrays.weights.c_str()};
    std::unique_ptr<PGresult, decltype(&PQclear)> result(
        PQexecParams(
            connection,
            "update vorta_ven.disponibilidade_produto dp"
            "   set quantidade = v.quantidade, peso = v.peso"
            "  from unnest($2::numeric[], $3::numeric[], $4::numeric[]) v (produto, quantidade, peso)"
            " where dp.id_disponibilidade_venda = $1::numeric and dp.sequencial_produto = v.produto",
            4, nullptr, values, nullptr, nullptr, 0),
        &PQclear);
    // A failed write is only reported, and its time still counts in the floor's median.
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        std::fprintf(stderr, "bench: set-based write failed: %s\n", PQerrorMessage(connection));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const double day = bench::setting("COTA_BENCH_DIA");
    const std::unique_ptr<PGconn, decltype(&PQfinish)> host(bench::connectAsManager(), &PQfinish);

    db::Connection connection;
    connection.adopt(host.get());
    double passSeconds = 0;
    QuotaArrays written;
    int rows = 0;
    {
        TF_CotaEstoqueComercial calendar(connection);
        calendar.show();
        const bool listed =
            quota::openDayForEditing(calendar, day, [&](TF_CotaEstoqueComercialDetalhe& detail) {
                // Taken before the pass, so the floor writes exactly the values the screen holds.
                rows = detail.day().Q_Produto.recordCount();
                written = quotasOnScreen(detail.day().Q_Produto);
                QElapsedTimer clock;
                clock.start();
                // The save handler is called directly with no sender while the screen stays open,
                // and only it is timed.
                detail.B_GravaClick(nullptr);
                passSeconds = clock.nsecsElapsed() / 1e9;
                detail.B_Sair->click();
            });
        if (!listed) {
            std::fprintf(stderr, "bench: the generated day is not listed\n");
            return 1;
        }
        // Rolling back discards whatever the pass left open in the transaction.
        if (connection.inTransaction())
            connection.rollback();
    }
    const std::unique_ptr<PGconn, decltype(&PQfinish)> admin(bench::connectOrDie(), &PQfinish);
    double floorSeconds = 0;
    {
        const bench::LentPlainWrites lent(admin.get());
        // The floor writes through host, the same session the screen used, while the object built
        // on the admin connection lives only for these three runs.
        floorSeconds = bench::medianSeconds(3, [&] { writeSetBased(host.get(), day, written); });
    }
    connection.close();
    bench::printFigure("save_pass_rows", rows, "rows");
    bench::printFigure("save_pass", passSeconds, "s");
    bench::printFigure("save_pass_floor", floorSeconds, "s");
    // Pass over floor; a 2 s pass against a 0.5 s set-based update prints 4.
    bench::printRatio("save_pass", passSeconds / floorSeconds, "set-based update");
    // The bare update is measured on as many rows as the screen held.
    const bench::BareWrites bare = bench::bareProductWrites(rows);
    bench::printFigure("save_pass_bare_update", bare.updateSeconds, "s");
    bench::printRatio("save_pass_bare", passSeconds / bare.updateSeconds, "bare update");
    return 0;
}
