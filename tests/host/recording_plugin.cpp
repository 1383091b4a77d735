// Stands in for the plug-in in the host's tests, in its version without the quota
// calendar (no Ex_F_CotaEstoqueComercial): notes every export the host calls, and
// what DBSync finds on the session it is handed, in the file named by
// COTA_HOST_TEST_RECORD, one line per fact.
#include <cstdlib>
#include <fstream>
#include <libpq-fe.h>
#include <memory>
#include <string>

namespace {

void note(const std::string& line) {
    if (const char* path = std::getenv("COTA_HOST_TEST_RECORD"))
        std::ofstream(path, std::ios::app) << line << '\n';
}

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

Result query(PGconn* connection, const char* statement) {
    Result result(PQexec(connection, statement), &PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        note(std::string("error ") + PQresultErrorMessage(result.get()));
    return result;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void DBSync(void*, void* handle, void*) {
    PGconn* connection = static_cast<PGconn*>(handle);
    const Result session = query(connection, "select session_user, current_user, pkg_vorta.get_empresa()");
    note(std::string("DBSync session_user=") + PQgetvalue(session.get(), 0, 0) +
         " current_user=" + PQgetvalue(session.get(), 0, 1) + " empresa=" + PQgetvalue(session.get(), 0, 2));
    const Result rows =
        query(connection, "select n_value, name, c_value from vorta.vorta_session order by n_value");
    for (int row = 0; row < PQntuples(rows.get()); ++row)
        note(std::string("row ") + PQgetvalue(rows.get(), row, 0) + ' ' + PQgetvalue(rows.get(), row, 1) +
             '=' + PQgetvalue(rows.get(), row, 2));
}

extern "C" __attribute__((visibility("default"))) void LibExit() {
    note("LibExit");
}
