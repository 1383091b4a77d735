/*
 * Adapts libpq: trims its messages, turns failed results into DatabaseError, and lays out
 * parameters as the parallel type and value arrays its calls take.
 */
#include "libpq_calls.h"

#include "database_error.h"

#include <QByteArray>

namespace db {

std::string trimmed(const char* message) {
    return QByteArray(message).trimmed().toStdString();
}

void checkResult(PGconn* connection, const PGresult* result) {
    // A null result carries no message of its own, so the connection's last error is used.
    if (!result)
        throw DatabaseError(trimmed(PQerrorMessage(connection)));
    switch (PQresultStatus(result)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
        return;
    default: {
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const char* detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL);
        throw DatabaseError(trimmed(PQresultErrorMessage(result)), state ? state : "", detail ? detail : "");
    }
    }
}

ParamArrays::ParamArrays(const std::vector<ParamValue>& params) {
    types.reserve(params.size());
    values.reserve(params.size());
    for (const ParamValue& param : params) {
        types.push_back(param.serverType());
        // A null pointer is how libpq receives SQL NULL; index i of both arrays describes the same
        // parameter.
        values.push_back(param.isNull() ? nullptr : param.serverText().constData());
    }
}

} // namespace db
