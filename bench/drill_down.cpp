// Opens what the sold figure of the generated day's most ordered product is made of, on a
// copy of the benchmark database whose day gets a large order book of its own: the time until
// the drill-down window shows its rows (statement run, every row read into the dataset, grid
// filled and painted), median of several runs. The baseline is the window's statement run by
// psql in the same run, with the same values, every row read.
#include "bench_support.h"
#include "db/connection.h"
#include "engine/quota_statements.h"
#include "screens/tf_cota_estoque_comercial_pedidos.h"

#include <QApplication>
#include <QDate>
#include <QProcess>
#include <memory>

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

constexpr int kRuns = 7;
// The order book added to the day: orders of 10 items, the first item of each one of a few
// products, so that those are in hundreds of orders.
constexpr int kOrders = 20000;
constexpr int kMuchOrderedProducts = 40;

std::string run(PGconn* connection, const std::string& statement) {
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, statement.c_str()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        bench::die(statement.substr(0, statement.find(' ')) + " failed: " + PQerrorMessage(connection));
    return status == PGRES_TUPLES_OK && PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
}

// Adds the order book to the copy's generated day and brings its sold figures up to date;
// returns the product in the most open orders.
double addOrderBook(const std::string& database, const std::string& company, const std::string& day) {
    const Connection admin(bench::connectOrDie(database), &PQfinish);
    run(admin.get(), R"sql(
        with regioes as (
            select array_agg(sequencial_regiao_venda order by sequencial_regiao_venda) r
              from vorta_fin.regiao_venda where codigo_empresa = )sql" +
                         company + R"sql(),
        clientes as (
            select array_agg(distinct codigo_cliente order by codigo_cliente) c
              from vorta_ven.pedido where codigo_empresa = )sql" +
                         company + R"sql( and codigo_cliente is not null),
        pedidos as (
            insert into vorta_ven.pedido (numero_pedido, codigo_empresa, data_entrega, sequencial_regiao_venda,
                                          situacao, codigo_cliente, data_pedido)
            select nextval('vorta_ven.sq_pedido'), )sql" +
                         company + R"sql(, current_date, regioes.r[1 + o % cardinality(regioes.r)], 'A',
                   clientes.c[1 + o % cardinality(clientes.c)], current_date - 1 - o % 4
              from generate_series(0, )sql" +
                         std::to_string(kOrders - 1) + R"sql() o, regioes, clientes
            returning numero_pedido),
        produtos as (
            select array_agg(sequencial_produto order by sequencial_produto) p
              from vorta_ven.disponibilidade_produto where id_disponibilidade_venda = )sql" +
                         day + R"sql()
        insert into vorta_ven.pedido_item (numero_pedido, item, sequencial_produto, quantidade)
        select p.numero_pedido, k,
               produtos.p[1 + case when k = 1 then (p.numero_pedido % )sql" +
                         std::to_string(kMuchOrderedProducts) + R"sql()::integer
                                   else (p.numero_pedido * 37 + k * 101)::integer % cardinality(produtos.p) end],
               1 + k % 7
          from pedidos p, produtos, generate_series(1, 10) k)sql");
    run(admin.get(), "analyze");
    run(admin.get(), "call pkg_disponibilidade_produto.set_vendido_pedidos_carteira(" + company +
                         ", current_date, " + day + ")");
    return std::stod(run(admin.get(), "select i.sequencial_produto from vorta_ven.pedido p"
                                      " join vorta_ven.pedido_item i on i.numero_pedido = p.numero_pedido"
                                      " where p.codigo_empresa = " +
                                          company +
                                          " and p.data_entrega = current_date and p.situacao = 'A'"
                                          " group by i.sequencial_produto order by count(*) desc limit 1"));
}

// The window's statement with the values it binds written in as literals.
QString literalStatement(const quota::DrillDownSubject& subject) {
    QString statement = quota::soldOrders().join(u'\n');
    const std::pair<const char*, QString> values[] = {
        {":CODIGO_EMPRESA", QString::number(subject.company, 'f', 0)},
        {":DATA", "'" + subject.date.toString(Qt::ISODate) + "'"},
        {":SEQUENCIAL_PRODUTO", QString::number(subject.product, 'f', 0)},
        {":SEQUENCIAL_REGIAO_VENDA", QStringLiteral("0")},
        {":SEQUENCIAL_SETOR_VENDA", QStringLiteral("0")}};
    for (const auto& [name, value] : values)
        statement.replace(QString::fromLatin1(name), value);
    return statement;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string fresh = bench::databaseName();
    const std::string copy = fresh + "_pedidos";
    const std::string company = std::to_string(static_cast<long long>(bench::setting("COTA_BENCH_EMPRESA")));
    const std::string day = std::to_string(static_cast<long long>(bench::setting("COTA_BENCH_DIA")));
    {
        const Connection maintenance(bench::connectOrDie("postgres"), &PQfinish);
        run(maintenance.get(), "drop database if exists " + copy + " with (force)");
        run(maintenance.get(), "create database " + copy + " template " + fresh);
    }
    quota::DrillDownSubject subject;
    subject.figure = quota::Figure::Sold;
    subject.company = std::stod(company);
    subject.date = QDate::currentDate();
    subject.product = addOrderBook(copy, company, day);
    subject.productName = QStringLiteral("Produto %1").arg(subject.product, 0, 'f', 0);

    const QString statement = literalStatement(subject);
    const QString target = QString::fromStdString(bench::conninfo(copy));
    const double psqlSeconds = bench::medianSeconds(kRuns, [&] {
        QProcess psql;
        psql.start(QStringLiteral("psql"), {"-X", "-q", "-o", "/dev/null", "-d", target, "-c", statement});
        psql.waitForFinished(-1);
        if (psql.exitCode() != 0)
            std::fprintf(stderr, "bench: psql failed: %s\n", psql.readAllStandardError().constData());
    });

    int rows = 0;
    double programSeconds = 0;
    {
        const Connection host(bench::connectAsManager(copy), &PQfinish);
        db::Connection connection;
        connection.adopt(host.get());
        programSeconds = bench::medianSeconds(kRuns, [&] {
            TF_CotaEstoqueComercialPedidos drillDown(connection, subject);
            drillDown.show();
            drillDown.grdPedidos->view()->viewport()->repaint();
            rows = drillDown.qryPedidos.recordCount();
        });
        connection.close();
    }
    {
        const Connection maintenance(bench::connectOrDie("postgres"), &PQfinish);
        run(maintenance.get(), "drop database " + copy + " with (force)");
    }
    bench::printFigure("drill_down_rows", rows, "rows");
    bench::printFigure("drill_down_psql", psqlSeconds, "s");
    bench::printFigure("drill_down_program", programSeconds, "s");
    bench::printRatio("drill_down", programSeconds / psqlSeconds, "psql");
    return rows > 0 ? 0 : 1;
}
