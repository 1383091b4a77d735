/*
 * Connects tests straight to the PostgreSQL cluster whose host and port are read from the env file
 * under COTA_PG_DIR. PgConnection sends SQL through one private run step, and its public methods
 * differ in the outcome they demand: success, a fatal error, or exactly one row. TestDatabase
 * clones a fresh database from the template over an admin connection and drops it with force when
 * destroyed.
 */
#include "test_database.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

namespace {

// Wraps a value in single quotes and backslash-escapes quotes and backslashes, as libpq's conninfo
// syntax needs; e.g. it's becomes 'it\'s'.
std::string quoteConninfoValue(const std::string& value) {
    std::string quoted = "'";
    for (char c : value) {
        if (c == '\'' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

std::string connectionString(const std::string& database, const std::string& login) {
    return "host=" + quoteConninfoValue(clusterSetting("PGHOST")) +
           " port=" + quoteConninfoValue(clusterSetting("PGPORT")) +
           " dbname=" + quoteConninfoValue(database) + " user=" + quoteConninfoValue(login);
}

std::string templateName() {
    const char* name = std::getenv("COTA_PG_TEMPLATE");
    return name ? name : "cota_template";
}

} // namespace

std::string PgResult::text(int row, const char* column) const {
    // PQfnumber gives -1 for an unknown column name, so an exception is thrown rather than reading
    // out of range.
    const int index = PQfnumber(result_.get(), column);
    if (index < 0)
        throw std::out_of_range(std::string("no column ") + column);
    return text(row, index);
}

double PgResult::number(int row, const char* column) const {
    // std::stod throws on text that doesn't start with a number, including a NULL field, which
    // PQgetvalue reads as an empty string.
    return std::stod(text(row, column));
}

std::vector<std::string> PgResult::column0() const {
    std::vector<std::string> values;
    for (int row = 0; row < rows(); ++row)
        values.push_back(text(row, 0));
    return values;
}

std::string clusterSetting(const std::string& name) {
    const char* dir = std::getenv("COTA_PG_DIR");
    if (!dir)
        throw std::runtime_error("COTA_PG_DIR is not set: run the tests through ctest");
    // Each line is NAME=value and the first line starting with the name and an equals sign wins,
    // so PGHOST never matches PGHOSTADDR; an unreadable file ends in the same throw as a missing
    // setting.
    std::ifstream env(std::string(dir) + "/env");
    std::string line;
    while (std::getline(env, line)) {
        if (line.rfind(name + "=", 0) == 0)
            return line.substr(name.size() + 1);
    }
    throw std::runtime_error("the cluster's env file has no " + name);
}

PgConnection::PgConnection(const std::string& database, const std::string& login)
    : connection_(PQconnectdb(connectionString(database, login).c_str()), &PQfinish) {
    if (PQstatus(connection_.get()) != CONNECTION_OK)
        throw std::runtime_error("cannot connect as " + login + ": " + PQerrorMessage(connection_.get()));
}

PGresult* PgConnection::run(const std::string& sql, const std::vector<Param>& params) const {
    // Without parameters the simple protocol runs scripts of several statements.
    if (params.empty())
        return PQexec(connection_.get(), sql.c_str());
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const Param& param : params)
        values.push_back(param ? param->c_str() : nullptr);
    return PQexecParams(connection_.get(), sql.c_str(), static_cast<int>(values.size()), nullptr,
                        values.data(), nullptr, nullptr, 0);
}

PgResult PgConnection::exec(const std::string& sql, const std::vector<Param>& params) const {
    PgResult result(run(sql, params));
    const ExecStatusType status = PQresultStatus(result.raw());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error("statement failed: " + sql + "\n" + PQresultErrorMessage(result.raw()));
    return result;
}

std::string PgConnection::failure(const std::string& sql, const std::vector<Param>& params) const {
    PgResult result(run(sql, params));
    if (PQresultStatus(result.raw()) != PGRES_FATAL_ERROR)
        throw std::runtime_error("statement should have failed: " + sql);
    const char* primary = PQresultErrorField(result.raw(), PG_DIAG_MESSAGE_PRIMARY);
    // The primary field is null when the error came from libpq rather than the server, and an
    // empty string is returned then.
    return primary ? primary : "";
}

std::string PgConnection::rawFailure(const std::string& sql, const std::vector<Param>& params) const {
    PgResult result(run(sql, params));
    if (PQresultStatus(result.raw()) != PGRES_FATAL_ERROR)
        throw std::runtime_error("statement should have failed: " + sql);
    return PQresultErrorMessage(result.raw());
}

std::string PgConnection::scalar(const std::string& sql, const std::vector<Param>& params) const {
    PgResult result = exec(sql, params);
    // Zero rows and several rows both throw; a NULL in the single cell reads the same as empty
    // text.
    if (result.rows() != 1 || result.columns() < 1)
        throw std::runtime_error("expected one row from: " + sql);
    return result.isNull(0, 0) ? std::string() : result.text(0, 0);
}

TestDatabase::TestDatabase() {
    static std::atomic<int> counter{0};
    // The process id plus a per-process counter keeps names apart across parallel test binaries
    // and within one; e.g. the third database of process 4242 is cota_t_4242_2.
    name_ = "cota_t_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    PgConnection admin("postgres", "postgres");
    admin.exec("create database " + name_ + " template " + templateName() + " strategy file_copy");
}

TestDatabase::~TestDatabase() {
    try {
        PgConnection admin("postgres", "postgres");
        // WITH (FORCE) ends sessions a test left open; a failure is reported to gtest rather than
        // thrown out of a destructor.
        admin.exec("drop database if exists " + name_ + " with (force)");
    } catch (const std::exception& error) {
        ADD_FAILURE() << "could not drop " << name_ << ": " << error.what();
    }
}

std::string TestDatabase::conninfo(const std::string& login) const {
    return connectionString(name_, login);
}

void allowPlainQuotaWrites(const PgConnection& superuser) {
    superuser.exec(
        "grant insert, update, delete on vorta_ven.disponibilidade_venda, vorta_ven.disponibilidade_produto,"
        " vorta_ven.disponibilidade_regiao, vorta_ven.disponibilidade_setor to vorta_user");
}

} // namespace testsupport
