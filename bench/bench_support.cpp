#include "bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>
#include <vector>

namespace bench {

namespace {

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "bench: %s\n", message.c_str());
    std::exit(1);
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value)
        die(std::string(name) + " is not set: run the benchmarks through scripts/bench");
    return value;
}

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

std::string conninfo() {
    return "host=" + clusterSetting("PGHOST") + " port=" + clusterSetting("PGPORT") +
           " user=" + clusterSetting("PGUSER") + " dbname=" + environment("COTA_BENCH_DB");
}

PGconn* connectOrDie() {
    PGconn* connection = PQconnectdb(conninfo().c_str());
    if (PQstatus(connection) != CONNECTION_OK)
        die(std::string("cannot connect: ") + PQerrorMessage(connection));
    return connection;
}

std::string managerConninfo() {
    return conninfo() + " user=demo_gerente";
}

PGconn* connectAsManager() {
    PGconn* connection = PQconnectdb(managerConninfo().c_str());
    if (PQstatus(connection) != CONNECTION_OK)
        die(std::string("cannot connect: ") + PQerrorMessage(connection));
    const std::string company = "call pkg_vorta.set_empresa(" +
                                std::to_string(static_cast<long long>(setting("COTA_BENCH_EMPRESA"))) + ")";
    PQclear(PQexec(connection, company.c_str()));
    return connection;
}

double setting(const char* name) {
    return std::stod(environment(name));
}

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
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void printFigure(const std::string& name, double value, const std::string& unit) {
    std::printf("BENCH %s %.6g %s\n", name.c_str(), value, unit.c_str());
    std::fflush(stdout);
}

void printRatio(const std::string& name, double value, const std::string& baseline) {
    std::printf("RATIO %s %.3f %s\n", name.c_str(), value, baseline.c_str());
    std::fflush(stdout);
}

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

} // namespace bench
