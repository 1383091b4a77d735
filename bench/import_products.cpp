// The whole spreadsheet import through the quota engine (the workbook read and checked in
// full, then every accepted quantity written in one transaction, as cota-quota and the detail
// screen run it) in each layout, on the generated catalogue:
//   P  20,000 product rows (the generated company as it is, mode 'P'),
//   R  a matrix of 2,000 products by every region of the company,
//   S  rows of 2,000 products by every sector of the company.
// For R and S this benchmark's database alone is changed: the company's mode switched and, for
// S, its regions spread over sectors of their own; everything is put back at the end, for the
// benchmarks that run after this one. Each layout is timed against one set-based statement
// writing the same quotas to the same day in the same run, both from the same state of the day,
// and against the server's bare statement (triggers off) writing as many rows.
// Also the reader alone on the product workbook (.xlsx and .xls, written by openpyxl and xlwt)
// against openpyxl's read-only mode, and the process's peak memory.
#include "bench_support.h"
#include "db/connection.h"
#include "db/query.h"
#include "engine/quota_day.h"
#include "engine/quota_statements.h"
#include "engine/quota_workbook.h"
#include "spreadsheet/workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kProductRows = 20000;
constexpr int kBreakdownProducts = 2000;
constexpr int kRuns = 3;

// Median of three timed reads, measured inside Python so that its start-up is not counted.
const char* const kOpenpyxlReader = R"(
import statistics, sys, time, openpyxl
def read():
    start = time.perf_counter()
    book = openpyxl.load_workbook(sys.argv[1], read_only=True)
    for row in book.worksheets[0].iter_rows(values_only=True):
        pass
    book.close()
    return time.perf_counter() - start
print(statistics.median(read() for _ in range(3)))
)";

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "bench: %s\n", message.c_str());
    std::exit(1);
}

// Debian's Python with the given arguments: its standard output; ends the program when it fails.
QByteArray runPython(const QStringList& arguments) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), arguments);
    python.waitForFinished(-1);
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        fail("python3 failed: " + python.readAllStandardError().toStdString());
    return python.readAllStandardOutput();
}

// Plain libpq on a connection of the benchmark's own (the cluster's superuser): set-up,
// resets and the set-based baselines, never through the engine.
class Admin {
public:
    Admin() : connection_(bench::connectOrDie(), &PQfinish) {}
    PGconn* handle() const { return connection_.get(); }

    // Runs a statement with text parameters ($1...); the first value of its first row.
    std::string run(const std::string& sql, const std::vector<std::string>& params = {}) const {
        std::vector<const char*> values;
        for (const std::string& param : params)
            values.push_back(param.c_str());
        std::unique_ptr<PGresult, decltype(&PQclear)> result(
            params.empty() ? PQexec(handle(), sql.c_str())
                           : PQexecParams(handle(), sql.c_str(), static_cast<int>(values.size()), nullptr,
                                          values.data(), nullptr, nullptr, 0),
            &PQclear);
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            fail(std::string("statement failed: ") + PQerrorMessage(handle()) + sql);
        return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
    }

private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection_;
};

std::string text(double number) {
    return std::to_string(static_cast<long long>(number));
}

// The generated quota day as the generator left it, but with the quotas given: a product row
// for every generated product (recreated where an import deleted it), no region or sector
// rows, sold figures from the orders. Set-based; not timed.
void resetDay(const Admin& admin, const std::string& company, const std::string& day, const char* quotas) {
    admin.run("delete from vorta_ven.disponibilidade_regiao where id_disponibilidade_produto in"
              " (select id_disponibilidade_produto from vorta_ven.disponibilidade_produto"
              "   where id_disponibilidade_venda = $1)",
              {day});
    admin.run("delete from vorta_ven.disponibilidade_setor where id_disponibilidade_produto in"
              " (select id_disponibilidade_produto from vorta_ven.disponibilidade_produto"
              "   where id_disponibilidade_venda = $1)",
              {day});
    admin.run(
        "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda,"
        " sequencial_produto, quantidade, peso, quantidade_venda, peso_venda, quantidade_campanha, "
        "peso_campanha)"
        " select nextval('vorta_ven.sq_disponibilidade_produto'), $1, p.sequencial_produto, 0, 0, 0, 0, 0, 0"
        "   from vorta_ven.produto p"
        "  where p.codigo_produto ~ ('^' || $2 || '[0-9]{6}$')"
        "    and not exists (select 1 from vorta_ven.disponibilidade_produto dp"
        "                     where dp.id_disponibilidade_venda = $1"
        "                       and dp.sequencial_produto = p.sequencial_produto)",
        {day, company});
    admin.run(std::string("update vorta_ven.disponibilidade_produto dp set quantidade = q.quantidade,"
                          " peso = q.quantidade * coalesce(p.peso_liquido, 0)"
                          " from vorta_ven.produto p cross join lateral (select ") +
                  quotas +
                  " quantidade) q"
                  " where dp.id_disponibilidade_venda = $1 and p.sequencial_produto = dp.sequencial_produto",
              {day});
    admin.run("call pkg_disponibilidade_produto.set_vendido_pedidos_carteira($1, current_date, $2)",
              {company, day});
}

// The generated day opened in the engine as the detail screen opens it, on the manager's
// session.
class EngineDay {
public:
    EngineDay(db::Connection& connection, double day) : record_(connection), day_(connection) {
        record_.setSql(quota::dayRecord());
        record_.param(QStringLiteral("ID_DISPONIBILIDADE_VENDA")).setFloat(day);
        record_.open();
        day_.setDayRecord(record_);
    }
    quota::QuotaDay& operator*() { return day_; }
    quota::QuotaDay* operator->() { return &day_; }

private:
    db::Query record_;
    quota::QuotaDay day_;
};

// The accepted quantities of a check as PostgreSQL array literals: products, their region or
// sector (or weight, for the product layout) and quantities.
struct QuotaArrays {
    std::string products = "{";
    std::string parts = "{";
    std::string quantities = "{";
};

QuotaArrays arraysOf(const quota::ImportCheck& check, bool byProduct) {
    QuotaArrays arrays;
    const char* separator = "";
    for (const quota::ImportEntry& entry : check.entries) {
        if (entry.verdict == quota::ImportVerdict::Refused)
            continue;
        arrays.products += separator + text(entry.product);
        arrays.parts +=
            separator + (byProduct ? QString::number(entry.weight, 'f', 3).toStdString() : text(entry.part));
        arrays.quantities += separator + QString::number(entry.quantity, 'g', 17).toStdString();
        separator = ",";
    }
    for (std::string* array : {&arrays.products, &arrays.parts, &arrays.quantities})
        *array += "}";
    return arrays;
}

// One statement writing the same quotas to the same day: product quotas and weights updated,
// or region or sector rows inserted (updated where they exist).
std::string setBasedWrite(const QString& mode) {
    if (mode == QLatin1String("P"))
        return "update vorta_ven.disponibilidade_produto dp set quantidade = v.quantidade, peso = v.peso"
               "  from unnest($2::numeric[], $3::numeric[], $4::numeric[]) v (produto, peso, quantidade)"
               " where dp.id_disponibilidade_venda = $1::numeric and dp.sequencial_produto = v.produto";
    const bool regions = mode == QLatin1String("R");
    const std::string table = regions ? "disponibilidade_regiao" : "disponibilidade_setor";
    const std::string key = regions ? "sequencial_regiao_venda" : "sequencial_setor_venda";
    const std::string id = regions ? "id_disponibilidade_regiao" : "id_disponibilidade_setor";
    const std::string sequence = regions ? "sq_disponibilidade_regiao" : "sq_disponibilidade_setor";
    return "insert into vorta_ven." + table + " (" + id + ", id_disponibilidade_produto, " + key +
           ", quantidade_inicial, quantidade_realocada, vendido)"
           " select nextval('vorta_ven." +
           sequence +
           "'), dp.id_disponibilidade_produto, v.parte, v.quantidade, 0, 0"
           "   from unnest($2::numeric[], $3::numeric[], $4::numeric[]) v (produto, parte, quantidade)"
           "   join vorta_ven.disponibilidade_produto dp on dp.id_disponibilidade_venda = $1::numeric"
           "    and dp.sequencial_produto = v.produto"
           " on conflict (id_disponibilidade_produto, " +
           key +
           ")"
           " do update set quantidade_inicial = excluded.quantidade_inicial";
}

// When the import reaches each position of its progress: the write reports 33 once the
// layout's rebuild is done and 66 once its rows are written, then ends after the empty-quota
// fill and the commit. Splits the write's time where it goes.
class PhaseClock : public quota::ProgressReport {
public:
    void begin(quota::Stage) override {
        clock_.start();
        rebuilt_ = written_ = ended_ = 0;
    }
    void stage(quota::Stage) override {}
    void step(int position) override {
        const double now = clock_.nsecsElapsed() / 1e9;
        if (position == 33 && rebuilt_ == 0)
            rebuilt_ = now;
        else if (position == 66 && written_ == 0)
            written_ = now;
    }
    void end() override { ended_ = clock_.nsecsElapsed() / 1e9; }

    double rebuild() const { return rebuilt_; }
    double rows() const { return written_ - rebuilt_; }
    double fill() const { return ended_ - written_; }

private:
    QElapsedTimer clock_;
    double rebuilt_ = 0, written_ = 0, ended_ = 0;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Layout {
    QString mode;
    QString workbook;
    // The rows the workbook should give, all of them accepted or warned.
    int entries;
    // What the day holds afterwards that only this import wrote.
    std::string writtenRows;
};

// Imports a layout's workbook kRuns times through the engine and writes the same quotas kRuns
// times with one statement, each run from the same reset day; prints the figures and the ratio.
void measure(const Admin& admin, db::Connection& connection, const std::string& company, double day,
             const Layout& layout) {
    const std::string dayText = text(day);
    // Quotas no workbook gives, so that every import writes.
    const char* startQuotas = "0";
    EngineDay engine(connection, day);
    PhaseClock phases;
    std::vector<double> checks, writes, wholes, floors, rebuilds, rows, fills;
    std::optional<QuotaArrays> arrays;
    for (int run = 0; run < kRuns; ++run) {
        resetDay(admin, company, dayText, startQuotas);
        engine->open();
        engine->load({});
        engine->setProgress(&phases);
        QElapsedTimer clock;
        clock.start();
        const quota::ImportCheck check = engine->checkWorkbook(layout.workbook);
        const double checked = clock.nsecsElapsed() / 1e9;
        if (check.writable() != layout.entries)
            fail(QStringLiteral("the %1 check accepted %2 of %3 entries")
                     .arg(layout.mode)
                     .arg(check.writable())
                     .arg(layout.entries)
                     .toStdString());
        engine->writeImport(check, {});
        const double whole = clock.nsecsElapsed() / 1e9;
        checks.push_back(checked);
        writes.push_back(whole - checked);
        rebuilds.push_back(phases.rebuild());
        rows.push_back(phases.rows());
        fills.push_back(phases.fill());
        engine->setProgress(nullptr);
        wholes.push_back(whole);
        if (!arrays)
            arrays = arraysOf(check, layout.mode == QLatin1String("P"));
        const std::string written = admin.run(layout.writtenRows, {dayText});
        if (std::atoi(written.c_str()) != layout.entries)
            fail("the " + layout.mode.toStdString() + " import left " + written + " of " +
                 std::to_string(layout.entries) + " quotas");
    }
    for (int run = 0; run < kRuns; ++run) {
        resetDay(admin, company, dayText, startQuotas);
        QElapsedTimer clock;
        clock.start();
        admin.run(setBasedWrite(layout.mode), {dayText, arrays->products, arrays->parts, arrays->quantities});
        floors.push_back(clock.nsecsElapsed() / 1e9);
        const std::string written = admin.run(layout.writtenRows, {dayText});
        if (std::atoi(written.c_str()) != layout.entries)
            fail("the set-based " + layout.mode.toStdString() + " write left " + written + " quotas");
    }
    const std::string name = "import_whole_" + layout.mode.toStdString();
    bench::printFigure(name + "_entries", layout.entries, "rows");
    bench::printFigure(name + "_check", median(checks), "s");
    bench::printFigure(name + "_write", median(writes), "s");
    bench::printFigure(name + "_write_rebuild", median(rebuilds), "s");
    bench::printFigure(name + "_write_rows", median(rows), "s");
    bench::printFigure(name + "_write_fill", median(fills), "s");
    bench::printFigure(name, median(wholes), "s");
    bench::printFigure(name + "_set_based", median(floors), "s");
    bench::printRatio(name, median(wholes) / median(floors), "set_based");
    // The product layout writes the day's existing rows, the others add region or sector rows.
    const bool updates = layout.mode == QLatin1String("P");
    const bench::BareWrites bare = bench::bareProductWrites(layout.entries);
    const double bareSeconds = updates ? bare.updateSeconds : bare.insertSeconds;
    bench::printFigure(name + "_bare_write", bareSeconds, "s");
    bench::printRatio(name + "_bare", median(wholes) / bareSeconds, updates ? "bare update" : "bare insert");
}

// What the reader alone costs: the product workbook opened and every row the import reads walked.
void measureReader(const QString& folder) {
    double xlsxSeconds = 0;
    for (const char* extension : {"xlsx", "xls"}) {
        const QString file = folder + QStringLiteral("/produtos.") + QLatin1String(extension);
        std::size_t rows = 0;
        const double seconds = bench::medianSeconds(3, [&] {
            const spreadsheet::Workbook workbook =
                spreadsheet::Workbook::open(std::filesystem::path(QFile::encodeName(file).toStdString()));
            rows = quota::productQuotaRows(workbook.firstSheet(), quota::workstationNumberFormat()).size();
        });
        if (rows != kProductRows)
            fail("the reader found " + std::to_string(rows) + " product rows in the ." + extension +
                 " workbook");
        bench::printFigure(std::string("import_products_read_") + extension, seconds, "s");
        if (extension == std::string("xlsx"))
            xlsxSeconds = seconds;
    }
    const double openpyxlSeconds = runPython({QStringLiteral("-c"), QString::fromLatin1(kOpenpyxlReader),
                                              folder + QStringLiteral("/produtos.xlsx")})
                                       .trimmed()
                                       .toDouble();
    bench::printFigure("import_products_openpyxl_xlsx", openpyxlSeconds, "s");
    bench::printRatio("import_products_read", xlsxSeconds / openpyxlSeconds, "openpyxl read-only");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const std::string company = text(bench::setting("COTA_BENCH_EMPRESA"));
    const double day = bench::setting("COTA_BENCH_DIA");
    const Admin admin;

    // The company's regions, and sectors of their own for the sector layout: one per region.
    const std::string regionList = admin.run("select string_agg(format('%s=%s', sequencial_regiao_venda, "
                                             "nome), ',' order by sequencial_regiao_venda)"
                                             "  from vorta_fin.regiao_venda where codigo_empresa = $1",
                                             {company});
    const std::string sectorOfRegions =
        admin.run("select string_agg(distinct sequencial_setor_venda::text, ',') from vorta_fin.regiao_venda"
                  " where codigo_empresa = $1",
                  {company});
    if (sectorOfRegions.find(',') != std::string::npos)
        fail("the generated regions are expected under one sector");
    admin.run(
        "insert into vorta_fin.setor_venda (sequencial_setor_venda, nome)"
        " select (select max(sequencial_setor_venda) from vorta_fin.setor_venda) + r.n,"
        "        format('Setor Gerado %s-%s', $1::text, r.n)"
        "   from (select row_number() over (order by sequencial_regiao_venda) n from vorta_fin.regiao_venda"
        "          where codigo_empresa = $1::numeric) r",
        {company});
    const std::string firstSector = admin.run("select min(sequencial_setor_venda) from vorta_fin.setor_venda "
                                              "where nome like 'Setor Gerado ' || $1 || '-%'",
                                              {company});
    const std::string sectorList = admin.run(
        "select string_agg(format('%s=Setor %s@%s', $2::numeric + n - 1, n, sequencial_regiao_venda), ',' "
        "order by n)"
        "  from (select sequencial_regiao_venda, row_number() over (order by sequencial_regiao_venda) n"
        "          from vorta_fin.regiao_venda where codigo_empresa = $1::numeric) r",
        {company, firstSector});
    const int regions = static_cast<int>(std::count(regionList.begin(), regionList.end(), ',')) + 1;

    QTemporaryDir folder;
    runPython({QStringLiteral(COTA_PRODUCT_WORKBOOK_SCRIPT), folder.path(), QString::fromStdString(company),
               QString::number(kProductRows)});
    runPython({QStringLiteral(COTA_BREAKDOWN_WORKBOOKS_SCRIPT), folder.path(),
               QString::fromStdString(company), QString::number(kBreakdownProducts),
               QString::fromStdString(regionList), QString::fromStdString(sectorList)});
    measureReader(folder.path());

    const std::unique_ptr<PGconn, decltype(&PQfinish)> host(bench::connectAsManager(), &PQfinish);
    db::Connection connection;
    connection.adopt(host.get());
    // Every quota as the workbook gives it (see the workbook scripts): counts what was written.
    const std::string productCode = "(p.codigo_produto::numeric - " + company + " * 1000000)";
    const std::string productQuotas =
        "select count(*) from vorta_ven.disponibilidade_produto dp join vorta_ven.produto p using"
        " (sequencial_produto) where dp.id_disponibilidade_venda = $1 and dp.quantidade = 10 * (1 + " +
        productCode + " % 30)";
    const auto partQuotas = [&](const std::string& table, const std::string& key) {
        return "select count(*) from vorta_ven." + table +
               " b join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)"
               " join vorta_ven.produto p using (sequencial_produto) where dp.id_disponibilidade_venda = $1"
               " and b.quantidade_inicial = 10 * (1 + (" +
               productCode + " + 7 * b." + key + ") % 30)";
    };

    measure(
        admin, connection, company, day,
        {QStringLiteral("P"), folder.filePath(QStringLiteral("produtos.xlsx")), kProductRows, productQuotas});

    admin.run("update vorta_ven.parametros set cota_estoque_segmentar = 'R' where codigo_empresa = $1",
              {company});
    measure(admin, connection, company, day,
            {QStringLiteral("R"), folder.filePath(QStringLiteral("regioes.xlsx")),
             kBreakdownProducts * regions, partQuotas("disponibilidade_regiao", "sequencial_regiao_venda")});

    admin.run("update vorta_ven.parametros set cota_estoque_segmentar = 'S' where codigo_empresa = $1",
              {company});
    admin.run("update vorta_fin.regiao_venda r set sequencial_setor_venda = $2::numeric + n.n - 1"
              "  from (select sequencial_regiao_venda, row_number() over (order by sequencial_regiao_venda) n"
              "          from vorta_fin.regiao_venda where codigo_empresa = $1::numeric) n"
              " where r.sequencial_regiao_venda = n.sequencial_regiao_venda",
              {company, firstSector});
    measure(admin, connection, company, day,
            {QStringLiteral("S"), folder.filePath(QStringLiteral("setores.xlsx")),
             kBreakdownProducts * regions, partQuotas("disponibilidade_setor", "sequencial_setor_venda")});

    // Back as the generator left it, for the benchmarks after this one.
    connection.close();
    admin.run("update vorta_fin.regiao_venda set sequencial_setor_venda = $2 where codigo_empresa = $1",
              {company, sectorOfRegions});
    admin.run("update vorta_ven.parametros set cota_estoque_segmentar = 'P' where codigo_empresa = $1",
              {company});
    resetDay(admin, company, text(day), "(1 + p.sequencial_produto % 30) * 10");
    admin.run("analyze");
    bench::printFigure("import_products_peak_memory", bench::peakMegabytes(), "MB");
    return 0;
}
