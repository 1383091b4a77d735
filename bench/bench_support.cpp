/*
 * Implements the helpers every benchmark program links: settings read from the environment and
 * from the cluster's env file, superuser and demo manager connections, timing and output lines,
 * array literals of the generated day's product rows, rolled-back bare writes, and the quota
 * engine driven through EngineDay. Connection strings are assembled on each call from the PGHOST,
 * PGPORT and PGUSER lines of $COTA_PG_DIR/env plus a database name. EngineDay's Session owns the
 * libpq handle, the library connection that adopts it, the day record query and the quota engine;
 * open or copyDay has to run before typeEveryQuota and save. LentPlainWrites grants writes when
 * built and revokes them when destroyed, both over the superuser's connection.
 */
#include "bench_support.h"

#include "db/after_connect.h"
#include "db/connection.h"
#include "db/query.h"
#include "engine/quota_day.h"
#include "engine/quota_statements.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>
#include <vector>

namespace bench {

// std::exit does not unwind the stack, so destructors of the callers' local objects do not run
// before the program ends.
void die(const std::string& message) {
    std::fprintf(stderr, "bench: %s\n", message.c_str());
    std::exit(1);
}

namespace {

// An unset variable ends the program; a set but empty one comes back as an empty string.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value)
        die(std::string(name) + " is not set: run the benchmarks through scripts/bench");
    return value;
}

// rfind(prefix, 0) == 0 is a starts-with test, and the prefix includes '=', so "PGPORT" matches
// "PGPORT=5433" (giving "5433") but not a longer name. A file that cannot be opened yields no
// lines and ends the program.
std::string clusterSetting(const std::string& name) {
    std::ifstream env(environment("COTA_PG_DIR") + "/env");
    std::string line;
    while (std::getline(env, line)) {
        if (line.rfind(name + "=", 0) == 0)
            return line.substr(name.size() + 1);
    }
    die("the cluster's env file has no " + name);
}

} // namespace

std::string databaseName() {
    return environment("COTA_BENCH_DB");
}

// Each call reads the env file three times, once per setting.
std::string conninfo(const std::string& database) {
    return "host=" + clusterSetting("PGHOST") + " port=" + clusterSetting("PGPORT") +
           " user=" + clusterSetting("PGUSER") + " dbname=" + database;
}

std::string conninfo() {
    return conninfo(databaseName());
}

namespace {

PGconn* connectTo(const std::string& info) {
    PGconn* connection = PQconnectdb(info.c_str());
    if (PQstatus(connection) != CONNECTION_OK)
        die(std::string("cannot connect: ") + PQerrorMessage(connection));
    return connection;
}

// The cluster's user is already in the string; libpq takes the later value of a repeated keyword,
// so the login becomes demo_gerente.
std::string managerConninfo(const std::string& database) {
    return conninfo(database) + " user=demo_gerente";
}

} // namespace

PGconn* connectOrDie(const std::string& database) {
    return connectTo(conninfo(database));
}

PGconn* connectOrDie() {
    return connectOrDie(databaseName());
}

std::string managerConninfo() {
    return managerConninfo(databaseName());
}

PGconn* connectAsManager(const std::string& database) {
    PGconn* connection = connectTo(managerConninfo(database));
    // The company is made current before the library settles the session, so the settled session
    // works on the generated company.
    const std::string company = "call pkg_vorta.set_empresa(" +
                                std::to_string(static_cast<long long>(setting("COTA_BENCH_EMPRESA"))) + ")";
    PQclear(PQexec(connection, company.c_str()));
    // The session as the library leaves the host's when it takes it over.
    db::Connection library;
    library.adopt(connection);
    db::settleSession(library);
    library.close();
    return connection;
}

PGconn* connectAsManager() {
    return connectAsManager(databaseName());
}

double setting(const char* name) {
    return std::stod(environment(name));
}

// The first call is an untimed warm-up. The median is the element at index size/2 of the sorted
// times: for runs = 3 with {0.2, 0.1, 0.3}, sorted {0.1, 0.2, 0.3}, the result is 0.2; for an even
// count it is the upper middle.
double medianSeconds(int runs, const std::function<void()>& work) {
    work();
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void printFigure(const std::string& name, double value, const std::string& unit) {
    // Each figure is one line, "BENCH name value unit", flushed at once so that a reader of the
    // pipe sees it while the program is still running.
    std::printf("BENCH %s %.6g %s\n", name.c_str(), value, unit.c_str());
    std::fflush(stdout);
}

void printRatio(const std::string& name, double value, const std::string& baseline) {
    std::printf("RATIO %s %.3f %s\n", name.c_str(), value, baseline.c_str());
    std::fflush(stdout);
}

// The day id is embedded as integer text, so a fractional setting is truncated.
std::string productDayStatement() {
    return "select dp.id_disponibilidade_produto, dp.sequencial_produto, "
           "to_number(p.codigo_produto, '999999999') codigo, "
           "p.descricao, l.descricao linha, p.peso_liquido, dp.quantidade, dp.peso, "
           "dp.quantidade_venda, dp.peso_venda, "
           "dp.quantidade_campanha, dp.peso_campanha "
           "from vorta_ven.disponibilidade_produto dp "
           "join vorta_ven.produto p on p.sequencial_produto = dp.sequencial_produto "
           "join vorta_ven.linha l on l.sequencial_linha = p.sequencial_linha "
           "where dp.id_disponibilidade_venda = " +
           std::to_string(static_cast<long long>(setting("COTA_BENCH_DIA"))) + " order by p.descricao";
}

namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Without parameters the statement goes through PQexec, which accepts several statements separated
// by semicolons; the setup in bareProductWrites depends on this. The pointers in values point into
// params and stay valid for the call.
Result runOrDie(PGconn* connection, const std::string& statement,
                const std::vector<std::string>& params = {}) {
    std::vector<const char*> values;
    for (const std::string& param : params)
        values.push_back(param.c_str());
    Result result(params.empty()
                      ? PQexec(connection, statement.c_str())
                      : PQexecParams(connection, statement.c_str(), static_cast<int>(values.size()), nullptr,
                                     values.data(), nullptr, nullptr, 0),
                  &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        die("statement failed: " + statement + "\n" + PQerrorMessage(connection));
    return result;
}

std::string dayText() {
    return std::to_string(static_cast<long long>(setting("COTA_BENCH_DIA")));
}

} // namespace

// The subquery orders the day's rows by product and applies the limit before aggregating, so the
// three arrays line up element by element; rows reports the number actually found, which can be
// fewer than asked for. The default limit takes the whole day.
ProductRowArrays productRowArrays(PGconn* admin, int rows) {
    const Result result =
        runOrDie(admin,
                 "select count(*), array_agg(sequencial_produto order by sequencial_produto)::text,"
                 "       array_agg(coalesce(quantidade, 0) + 1 order by sequencial_produto)::text,"
                 "       array_agg(coalesce(peso, 0) order by sequencial_produto)::text"
                 "  from (select * from vorta_ven.disponibilidade_produto where id_disponibilidade_venda = $1"
                 "         order by sequencial_produto limit $2) dp",
                 {dayText(), std::to_string(rows)});
    return {std::atoi(PQgetvalue(result.get(), 0, 0)), PQgetvalue(result.get(), 0, 1),
            PQgetvalue(result.get(), 0, 2), PQgetvalue(result.get(), 0, 3)};
}

std::string newDayStatement(const std::string& dayId) {
    const std::string columns =
        "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, data, codigo_empresa)";
    const std::string source =
        " from vorta_ven.disponibilidade_venda where id_disponibilidade_venda = " + dayText();
    return columns + " select " + dayId + ", data + 1, codigo_empresa" + source;
}

const char* const kArrayInsert =
    "insert into vorta_ven.disponibilidade_produto"
    " (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso)"
    " select nextval('vorta_ven.sq_disponibilidade_produto'), $1::numeric, v.produto, v.quantidade, v.peso"
    "   from unnest($2::numeric[], $3::numeric[], $4::numeric[]) v (produto, quantidade, peso)";
const char* const kArrayUpdate =
    "update vorta_ven.disponibilidade_produto dp set quantidade = v.quantidade, peso = v.peso"
    "  from unnest($2::numeric[], $3::numeric[], $4::numeric[]) v (produto, quantidade, peso)"
    " where dp.id_disponibilidade_venda = $1::numeric and dp.sequencial_produto = v.produto";

// The loop runs runs + 1 times and discards the first as a warm-up: with runs = 3 there are four
// transactions and the median of three times. Rollback undoes the setup and the statement, but
// sequence values taken by nextval are not given back.
double medianRolledBackSeconds(PGconn* connection, int runs, const std::string& setup,
                               const std::string& statement, const std::vector<std::string>& params) {
    std::vector<double> times;
    for (int run = 0; run <= runs; ++run) {
        runOrDie(connection, "begin");
        if (!setup.empty())
            runOrDie(connection, setup);
        const auto start = std::chrono::steady_clock::now();
        runOrDie(connection, statement, params);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        runOrDie(connection, "rollback");
        if (run > 0)
            times.push_back(seconds);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One new day id is drawn once and reused in every insert run, because the setup's day row is
// rolled back each time. With session_replication_role = replica, ordinary triggers, foreign key
// checks among them, do not fire; set local reverts at the rollback.
BareWrites bareProductWrites(int rows) {
    const std::unique_ptr<PGconn, decltype(&PQfinish)> admin(connectOrDie(), &PQfinish);
    const ProductRowArrays arrays = productRowArrays(admin.get(), rows);
    const std::string newDay =
        PQgetvalue(runOrDie(admin.get(), "select nextval('vorta_ven.sq_disponibilidade_venda')").get(), 0, 0);
    const std::string triggersOff = "set local session_replication_role = replica";
    BareWrites bare{};
    bare.insertSeconds =
        medianRolledBackSeconds(admin.get(), 3, triggersOff + "; " + newDayStatement(newDay), kArrayInsert,
                                {newDay, arrays.products, arrays.quantities, arrays.weights});
    bare.updateSeconds =
        medianRolledBackSeconds(admin.get(), 3, triggersOff, kArrayUpdate,
                                {dayText(), arrays.products, arrays.quantities, arrays.weights});
    return bare;
}

// Declared in the order they are built: the engine reads the day record, both run on the
// connection, which runs on the handle.
struct EngineDay::Session {
    // Members are built in declaration order, so record and quota are given the connection before
    // the body makes it adopt the handle. Destruction runs in reverse, so the handle is finished
    // last.
    Session(const std::string& database, double dayId)
        : day(dayId), handle(connectAsManager(database), &PQfinish), record(connection), quota(connection) {
        connection.adopt(handle.get());
        record.setSql(quota::dayRecord());
        record.param(QStringLiteral("ID_DISPONIBILIDADE_VENDA")).setFloat(dayId);
    }

    const double day;
    std::unique_ptr<PGconn, decltype(&PQfinish)> handle;
    db::Connection connection;
    db::Query record;
    quota::QuotaDay quota;
};

EngineDay::EngineDay(const std::string& database, double day)
    : session_(std::make_unique<Session>(database, day)) {}

EngineDay::~EngineDay() = default;

// Closing and reopening the record rereads the day on every call, and an id with no row ends the
// program.
void EngineDay::open() {
    session_->record.close();
    session_->record.open();
    if (session_->record.isEmpty())
        die("no quota day " + std::to_string(static_cast<long long>(session_->day)));
    session_->quota.setDayRecord(session_->record);
    session_->quota.open();
    quota::LoadOptions everyRow;
    everyRow.fetchAll = true;
    session_->quota.load(everyRow);
}

// The field is looked up once and then reused for every row while the loop walks the whole
// dataset.
void EngineDay::typeEveryQuota() {
    db::Query& rows = session_->quota.Q_Produto;
    db::Field& quota = rows.fieldByName(QStringLiteral("QUANTIDADE"));
    for (rows.first(); !rows.eof(); rows.next()) {
        rows.edit();
        quota.setFloat(quota.asFloat() + 1);
        rows.post();
    }
}

// The target day is reopened the same way as in open; the return value counts the quotas in the
// plan.
std::size_t EngineDay::copyDay(double sourceDay) {
    session_->record.close();
    session_->record.open();
    if (session_->record.isEmpty())
        die("no quota day " + std::to_string(static_cast<long long>(session_->day)));
    session_->quota.setDayRecord(session_->record);
    session_->quota.open();
    const quota::QuotaPlan plan = session_->quota.planCopy({sourceDay, 0, 100});
    session_->quota.writePlan(plan);
    return plan.quotas.size();
}

// positiveOnly is switched off so that the save covers every row, not only those with a positive
// quota.
void EngineDay::save() {
    quota::SaveOptions dynamicFiltersOff;
    dynamicFiltersOff.positiveOnly = false;
    session_->quota.saveQuotas(dynamicFiltersOff);
}

namespace {

const char* const kQuotaTables = "vorta_ven.disponibilidade_venda, vorta_ven.disponibilidade_produto,"
                                 " vorta_ven.disponibilidade_regiao, vorta_ven.disponibilidade_setor";

} // namespace

// If the grant or, in the destructor, the revoke fails, the program ends through runOrDie.
LentPlainWrites::LentPlainWrites(PGconn* superuser) : superuser_(superuser) {
    runOrDie(superuser_, std::string("grant insert, update, delete on ") + kQuotaTables + " to vorta_user");
}

LentPlainWrites::~LentPlainWrites() {
    runOrDie(superuser_,
             std::string("revoke insert, update, delete on ") + kQuotaTables + " from vorta_user");
}

} // namespace bench
