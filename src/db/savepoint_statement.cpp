/*
 * Runs one statement inside the open transaction under a savepoint of its own, so a failure undoes
 * only that statement and the transaction goes on. Savepoint, statement and release go out as one
 * pipelined batch with a single sync. The pipeline guard is scoped to the sending and reading, so
 * pipeline mode is left before the undo runs as an ordinary command.
 */
#include "savepoint_statement.h"

#include "libpq_calls.h"

namespace db {

namespace {

constexpr const char* kSavepoint = "SAVEPOINT cota_comando";
constexpr const char* kRelease = "RELEASE SAVEPOINT cota_comando";
constexpr const char* kUndo = "ROLLBACK TO SAVEPOINT cota_comando; RELEASE SAVEPOINT cota_comando";

// Keeps a connection in pipeline mode while it lives.
class PipelineGuard {
public:
    explicit PipelineGuard(PGconn* connection) : connection_(connection) {
        if (!PQenterPipelineMode(connection_))
            throw DatabaseError(trimmed(PQerrorMessage(connection_)));
    }
    ~PipelineGuard() {
        // Drains whatever an early exit left unread, so the connection can leave the mode.
        while (PQpipelineStatus(connection_) != PQ_PIPELINE_OFF && PQexitPipelineMode(connection_) == 0) {
            PGresult* pending = PQgetResult(connection_);
            if (!pending && PQstatus(connection_) != CONNECTION_OK)
                break;
            PQclear(pending);
        }
    }
    PipelineGuard(const PipelineGuard&) = delete;
    PipelineGuard& operator=(const PipelineGuard&) = delete;

private:
    PGconn* connection_;
};

// The results of one pipelined command: the last non-null result before its terminating null.
PgResultPtr readPipelined(PGconn* connection) {
    PgResultPtr last;
    while (PGresult* result = PQgetResult(connection))
        last.reset(result);
    return last;
}

bool succeeded(const PgResultPtr& result) {
    if (!result)
        return false;
    const ExecStatusType status = PQresultStatus(result.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
}

} // namespace

PgResultPtr executeUnderSavepoint(PGconn* connection, const Statement& statement) {
    PgResultPtr savepoint;
    PgResultPtr result;
    {
        const PipelineGuard pipeline(connection);
        const ParamArrays arrays(statement.params);
        // The chain stops at the first send libpq refuses, and the refusal throws below with its
        // message.
        const bool sent =
            PQsendQueryParams(connection, kSavepoint, 0, nullptr, nullptr, nullptr, nullptr, 0) &&
            PQsendQueryParams(connection, statement.text.constData(), arrays.count(), arrays.types.data(),
                              arrays.values.data(), nullptr, nullptr, 0) &&
            PQsendQueryParams(connection, kRelease, 0, nullptr, nullptr, nullptr, nullptr, 0) &&
            PQpipelineSync(connection);
        if (!sent)
            throw DatabaseError(trimmed(PQerrorMessage(connection)));
        savepoint = readPipelined(connection);
        // The statement's result is read only after a good savepoint; otherwise the server skipped
        // it, and the guard drains it.
        if (succeeded(savepoint))
            result = readPipelined(connection);
    }
    // A failed savepoint leaves the transaction able to run nothing but its end.
    if (!succeeded(savepoint)) {
        checkResult(connection, savepoint.get());
        // If checkResult does not throw for the savepoint, the connection's message is thrown, so
        // this path never returns.
        throw DatabaseError(trimmed(PQerrorMessage(connection)));
    }
    if (!result || PQresultStatus(result.get()) == PGRES_FATAL_ERROR) {
        // After a failure the server skipped the batched release, so the rollback to the savepoint
        // and its release run here, once pipeline mode is off.
        PQclear(PQexec(connection, kUndo));
        checkResult(connection, result.get());
        throw DatabaseError(trimmed(PQerrorMessage(connection)));
    }
    // The release already ran in the batch, and the statement's own result is returned.
    return result;
}

} // namespace db
