/*
 * Thin libpq wrappers used by the host to open a connection, run a parameterised statement and set
 * the session up for the plug-in. Failures become ConnectionFailure or StatementFailure, carrying
 * libpq's message with its trailing newline and spaces removed.
 */
#include "database_session.h"

namespace host {

namespace {

std::string withoutTrailingSpace(std::string text) {
    // Strips libpq's trailing newlines and spaces, so the thrown text does not end with a line
    // break.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

PgConnPtr connectToDatabase(const std::string& conninfo) {
    PgConnPtr connection(PQconnectdb(conninfo.c_str()));
    // PQconnectdb returns null only when it cannot allocate the connection object.
    if (!connection)
        throw ConnectionFailure("sem memória para abrir a conexão");
    if (PQstatus(connection.get()) != CONNECTION_OK)
        throw ConnectionFailure(withoutTrailingSpace(PQerrorMessage(connection.get())));
    return connection;
}

void execute(PGconn* connection, const char* statement, const std::vector<std::string>& parameters) {
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const std::string& parameter : parameters)
        values.push_back(parameter.c_str());
    // Null types let the server infer each parameter's type, and every value is sent as text.
    const PgResultPtr result(PQexecParams(connection, statement, static_cast<int>(values.size()), nullptr,
                                          values.data(), nullptr, nullptr, 0));
    const ExecStatusType status = PQresultStatus(result.get());
    // A null result also fails this check, and then the connection's message is used instead.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw StatementFailure(
            withoutTrailingSpace(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(connection)));
}

void prepareSession(PGconn* connection, int company) {
    // Runs in this order on one connection; the first statement that fails throws, and the rest
    // are not run.
    execute(connection, "SET ROLE vorta_user");
    execute(connection, "CALL vorta.set_nls_parameters()");
    execute(connection, "CALL pkg_vorta.set_empresa($1)", {std::to_string(company)});
}

} // namespace host
