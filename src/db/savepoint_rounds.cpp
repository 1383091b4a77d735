#include "savepoint_rounds.h"

#include "libpq_calls.h"

#include <QHash>
#include <algorithm>
#include <string>

namespace db {

namespace {

constexpr std::size_t kRound = 256;
constexpr const char* kSavepoint = "SAVEPOINT cota_comando";
constexpr const char* kRelease = "RELEASE SAVEPOINT cota_comando";
constexpr const char* kUndo = "ROLLBACK TO SAVEPOINT cota_comando; RELEASE SAVEPOINT cota_comando";

// Leaves pipeline mode on every path out of a round.
class PipelineGuard {
public:
    explicit PipelineGuard(PGconn* connection) : connection_(connection) {
        if (!PQenterPipelineMode(connection_))
            throw DatabaseError(trimmed(PQerrorMessage(connection_)));
    }
    ~PipelineGuard() {
        // Drain whatever an early exit left unread, so the connection can leave the mode.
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

// Reads the results of one pipelined command: the last non-null result before the
// terminating null.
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

// The statements of a round that share their text and parameter types are prepared once,
// under a name of their own, and run by name: the server parses and plans such a statement
// once a round instead of once a row. A statement that occurs once runs unprepared.
class RoundPlan {
public:
    RoundPlan(std::span<const Statement> round, unsigned long& preparedNames)
        : names_(round.size()), preparesAt_(round.size(), false) {
        QHash<QByteArray, std::size_t> firstOfShape;
        std::vector<std::size_t> first(round.size());
        std::vector<std::size_t> occurrences(round.size(), 0);
        for (std::size_t index = 0; index < round.size(); ++index) {
            const QByteArray key = shapeKey(round[index]);
            first[index] = firstOfShape.value(key, index);
            firstOfShape.insert(key, first[index]);
            ++occurrences[first[index]];
        }
        for (std::size_t index = 0; index < round.size(); ++index) {
            if (occurrences[first[index]] < 2)
                continue;
            preparesAt_[index] = first[index] == index;
            names_[index] =
                preparesAt_[index] ? "cota_lote_" + std::to_string(++preparedNames) : names_[first[index]];
        }
    }

    // The prepared name the statement runs under; empty when it runs unprepared.
    const std::string& nameOf(std::size_t index) const { return names_[index]; }
    // Whether the statement is the first of its shape, which prepares it.
    bool preparesAt(std::size_t index) const { return preparesAt_[index]; }

private:
    static QByteArray shapeKey(const Statement& statement) {
        QByteArray key = statement.text;
        for (const ParamValue& param : statement.params)
            key += '\0' + QByteArray::number(param.serverType());
        return key;
    }

    std::vector<std::string> names_;
    std::vector<bool> preparesAt_;
};

void send(PGconn* connection, std::span<const Statement> round, const RoundPlan& plan) {
    for (std::size_t index = 0; index < round.size(); ++index) {
        const Statement& statement = round[index];
        const ParamArrays arrays(statement.params);
        const std::string& name = plan.nameOf(index);
        bool sent = PQsendQueryParams(connection, kSavepoint, 0, nullptr, nullptr, nullptr, nullptr, 0);
        if (sent && plan.preparesAt(index))
            sent = PQsendPrepare(connection, name.c_str(), statement.text.constData(), arrays.count(),
                                 arrays.types.data());
        if (sent)
            sent = name.empty()
                       ? PQsendQueryParams(connection, statement.text.constData(), arrays.count(),
                                           arrays.types.data(), arrays.values.data(), nullptr, nullptr, 0)
                       : PQsendQueryPrepared(connection, name.c_str(), arrays.count(), arrays.values.data(),
                                             nullptr, nullptr, 0);
        sent = sent && PQsendQueryParams(connection, kRelease, 0, nullptr, nullptr, nullptr, nullptr, 0);
        if (!sent)
            throw DatabaseError(trimmed(PQerrorMessage(connection)));
    }
    if (!PQpipelineSync(connection))
        throw DatabaseError(trimmed(PQerrorMessage(connection)));
}

// Drops the statements a round prepared, once the transaction can run commands again.
void deallocate(PGconn* connection, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        PQclear(PQexec(connection, ("DEALLOCATE " + name).c_str()));
}

} // namespace

void runUnderSavepoints(PGconn* connection, std::span<const Statement> statements, StatementsOutcome& outcome,
                        unsigned long& preparedNames) {
    // After a failure the server skips everything up to the round's sync, so what follows
    // the failed statement never runs.
    for (std::size_t first = 0; first < statements.size(); first += kRound) {
        const std::span<const Statement> round =
            statements.subspan(first, std::min(kRound, statements.size() - first));
        const RoundPlan plan(round, preparedNames);
        std::vector<std::string> prepared;
        PgResultPtr failure;
        bool savepointFailed = false;
        bool statementFailed = false;
        {
            PipelineGuard pipeline(connection);
            send(connection, round, plan);
            for (std::size_t index = 0; index < round.size(); ++index) {
                PgResultPtr savepoint = readPipelined(connection);
                if (!succeeded(savepoint)) {
                    failure = std::move(savepoint);
                    savepointFailed = true;
                    break;
                }
                if (plan.preparesAt(index)) {
                    PgResultPtr preparation = readPipelined(connection);
                    if (!succeeded(preparation)) {
                        failure = std::move(preparation);
                        statementFailed = true;
                        break;
                    }
                    prepared.push_back(plan.nameOf(index));
                }
                PgResultPtr result = readPipelined(connection);
                if (!result || PQresultStatus(result.get()) == PGRES_FATAL_ERROR) {
                    failure = std::move(result);
                    statementFailed = true;
                    break;
                }
                readPipelined(connection);
                outcome.lastResult = std::move(result);
                ++outcome.completed;
            }
        }
        // Undo the failed statement alone; what the transaction did before stays.
        if (statementFailed)
            PQclear(PQexec(connection, kUndo));
        // A failed savepoint leaves the transaction unable to run anything but its end.
        if (!savepointFailed)
            deallocate(connection, prepared);
        if (savepointFailed || statementFailed) {
            try {
                checkResult(connection, failure.get());
            } catch (const DatabaseError& error) {
                outcome.failure = error;
            }
            return;
        }
    }
}

} // namespace db
