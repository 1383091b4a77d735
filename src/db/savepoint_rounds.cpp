/*
 * Runs statements inside the open transaction in pipelined rounds of at most kMaxStatements. Each
 * round is bracketed by a savepoint and its release and ended by one sync. RoundPlan picks the
 * statements to prepare, using a session-wide name counter. send writes the commands. collect
 * reads the answers in the same order, undoes a failure by rolling back to the savepoint,
 * deallocates the names prepared, and runs again the statements that preceded the failure.
 * runUnderSavepoints chains rounds over any number of statements and stops at the first failure.
 */
#include "savepoint_rounds.h"

#include "libpq_calls.h"

#include <QHash>
#include <algorithm>
#include <string>

namespace db {

namespace {

constexpr const char* kSavepoint = "SAVEPOINT cota_comando";
constexpr const char* kRelease = "RELEASE SAVEPOINT cota_comando";
constexpr const char* kUndo = "ROLLBACK TO SAVEPOINT cota_comando; RELEASE SAVEPOINT cota_comando";

// Reads the results of one pipelined command: the last non-null result before the
// terminating null.
PgResultPtr readPipelined(PGconn* connection) {
    PgResultPtr last;
    // In pipeline mode a null result ends one command's results; reset frees each earlier result,
    // so only the last is kept.
    while (PGresult* result = PQgetResult(connection))
        last.reset(result);
    return last;
}

bool succeeded(const PgResultPtr& result) {
    if (!result)
        return false;
    const ExecStatusType status = PQresultStatus(result.get());
    // An empty statement counts as success, like a command or a query.
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
}

void send(PGconn* connection, std::span<const Statement> round, const RoundPlan& plan) {
    // Each send is tried only while the previous ones were accepted.
    bool sent = PQsendQueryParams(connection, kSavepoint, 0, nullptr, nullptr, nullptr, nullptr, 0);
    for (std::size_t index = 0; sent && index < round.size(); ++index) {
        const Statement& statement = round[index];
        const ParamArrays arrays(statement.params);
        const std::string& name = plan.nameOf(index);
        // The preparation goes out just before the first statement of its shape; later statements
        // of that shape run by the same name.
        if (plan.preparesAt(index))
            sent = PQsendPrepare(connection, name.c_str(), statement.text.constData(), arrays.count(),
                                 arrays.types.data());
        if (sent)
            sent = name.empty()
                       ? PQsendQueryParams(connection, statement.text.constData(), arrays.count(),
                                           arrays.types.data(), arrays.values.data(), nullptr, nullptr, 0)
                       : PQsendQueryPrepared(connection, name.c_str(), arrays.count(), arrays.values.data(),
                                             nullptr, nullptr, 0);
    }
    // The release and the sync are sent only if everything before them was accepted; any refusal
    // throws libpq's message.
    sent = sent && PQsendQueryParams(connection, kRelease, 0, nullptr, nullptr, nullptr, nullptr, 0) &&
           PQpipelineSync(connection);
    if (!sent)
        throw DatabaseError(trimmed(PQerrorMessage(connection)));
}

// Drops the statements a round prepared, once the transaction can run commands again.
void deallocate(PGconn* connection, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        PQclear(PQexec(connection, ("DEALLOCATE " + name).c_str()));
}

} // namespace

PipelineGuard::PipelineGuard(PGconn* connection) : connection_(connection) {
    if (!PQenterPipelineMode(connection_))
        throw DatabaseError(trimmed(PQerrorMessage(connection_)));
}

PipelineGuard::~PipelineGuard() {
    // Drain whatever an early exit left unread, so the connection can leave the mode.
    while (PQpipelineStatus(connection_) != PQ_PIPELINE_OFF && PQexitPipelineMode(connection_) == 0) {
        PGresult* pending = PQgetResult(connection_);
        if (!pending && PQstatus(connection_) != CONNECTION_OK)
            break;
        PQclear(pending);
    }
}

RoundPlan::RoundPlan(std::span<const Statement> round, unsigned long& preparedNames)
    : names_(round.size()), preparesAt_(round.size(), false) {
    // First pass: value(key, index) yields the index itself for a new shape, so first maps each
    // statement to the first of its shape. Shapes A, B, A give first {0, 1, 0}, occurrences[0] = 2
    // and occurrences[1] = 1.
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
        // Continuing the example: statement 1 stays unnamed, statement 0 prepares, and statement 2
        // reuses statement 0's name.
        if (occurrences[first[index]] < 2)
            continue;
        preparesAt_[index] = first[index] == index;
        names_[index] =
            preparesAt_[index] ? "cota_lote_" + std::to_string(++preparedNames) : names_[first[index]];
    }
}

QByteArray RoundPlan::shapeKey(const Statement& statement) {
    QByteArray key = statement.text;
    for (const ParamValue& param : statement.params)
        key += '\0' + QByteArray::number(param.serverType());
    return key;
}

SavepointRound::SavepointRound(PGconn* connection, std::span<const Statement> statements,
                               unsigned long& preparedNames)
    : connection_(connection), statements_(statements), preparedNames_(preparedNames),
      plan_(statements, preparedNames) {
    // The plan is already built, but nothing has been sent yet; pipeline mode is entered only
    // after this check.
    if (statements_.size() > kMaxStatements)
        throw UsageError("Comandos demais para uma rodada");
    pipeline_.emplace(connection_);
    send(connection_, statements_, plan_);
}

SavepointRound::~SavepointRound() {
    // collect resets pipeline_, so a round already collected is not read twice.
    if (pipeline_)
        collect();
}

StatementsOutcome SavepointRound::collect() {
    StatementsOutcome outcome;
    std::vector<std::string> prepared;
    PgResultPtr failure;
    bool savepointFailed = false;
    bool statementFailed = false;
    // If the savepoint failed, the server skipped everything up to the sync, so no statement
    // result is read; the guard drains them.
    PgResultPtr savepoint = readPipelined(connection_);
    if (!succeeded(savepoint)) {
        failure = std::move(savepoint);
        savepointFailed = true;
    }
    for (std::size_t index = 0; !savepointFailed && index < statements_.size(); ++index) {
        if (plan_.preparesAt(index)) {
            PgResultPtr preparation = readPipelined(connection_);
            if (!succeeded(preparation)) {
                failure = std::move(preparation);
                statementFailed = true;
                break;
            }
            prepared.push_back(plan_.nameOf(index));
        }
        PgResultPtr result = readPipelined(connection_);
        // Only a missing result or a fatal error counts as failure here; any other status counts
        // as done.
        if (!result || PQresultStatus(result.get()) == PGRES_FATAL_ERROR) {
            failure = std::move(result);
            statementFailed = true;
            break;
        }
        outcome.lastResult = std::move(result);
        ++outcome.completed;
    }
    // Leaving pipeline mode drains the skipped results and the release, which lets the undo and
    // the deallocations run as plain commands.
    pipeline_.reset();
    if (statementFailed)
        PQclear(PQexec(connection_, kUndo));
    // A failed savepoint leaves the transaction unable to run anything but its end.
    if (!savepointFailed)
        deallocate(connection_, prepared);
    if (!savepointFailed && !statementFailed)
        return outcome;
    try {
        // When checkResult throws a DatabaseError for the failed result, it becomes the outcome's
        // failure instead of being thrown.
        checkResult(connection_, failure.get());
    } catch (const DatabaseError& error) {
        outcome.failure = error;
    }
    if (statementFailed && outcome.completed > 0) {
        // The round's savepoint took back the statements before the failed one with it: they
        // run again, so that they stay done and the failed one alone is undone.
        StatementsOutcome again;
        // Example: in a round of five, the statement at index 3 fails, so completed is 3 and
        // statements 0 to 2 run again in new rounds with new names. If the rerun fails at index 1,
        // completed becomes 1 and that failure replaces the first.
        runUnderSavepoints(connection_, statements_.first(outcome.completed), again, preparedNames_);
        outcome.lastResult = std::move(again.lastResult);
        if (again.failure) {
            outcome.completed = again.completed;
            outcome.failure = std::move(again.failure);
        }
    }
    return outcome;
}

void runUnderSavepoints(PGconn* connection, std::span<const Statement> statements, StatementsOutcome& outcome,
                        unsigned long& preparedNames) {
    // 600 statements run as rounds of 256, 256 and 88.
    for (std::size_t first = 0; first < statements.size(); first += SavepointRound::kMaxStatements) {
        SavepointRound round(
            connection,
            statements.subspan(first, std::min(SavepointRound::kMaxStatements, statements.size() - first)),
            preparedNames);
        StatementsOutcome part = round.collect();
        // Counts add up across rounds, so completed counts from the start of the whole span: a
        // failure at index 10 of the second round gives 266.
        outcome.completed += part.completed;
        if (part.lastResult)
            outcome.lastResult = std::move(part.lastResult);
        if (part.failure) {
            outcome.failure = std::move(part.failure);
            return;
        }
    }
}

} // namespace db
