#pragma once

#include "connection.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace db {

// Keeps a connection in pipeline mode while it lives; leaving drains what is still unread.
class PipelineGuard {
public:
    explicit PipelineGuard(PGconn* connection);
    ~PipelineGuard();
    PipelineGuard(const PipelineGuard&) = delete;
    PipelineGuard& operator=(const PipelineGuard&) = delete;

private:
    PGconn* connection_;
};

// The statements of a round that share their text and parameter types are prepared once,
// under a name of their own, and run by name: the server parses and plans such a statement
// once a round instead of once a row. A statement that occurs once runs unprepared.
class RoundPlan {
public:
    // `preparedNames` counts the names given on the session, so no name is used twice.
    RoundPlan(std::span<const Statement> round, unsigned long& preparedNames);
    // The prepared name the statement runs under; empty when it runs unprepared.
    const std::string& nameOf(std::size_t index) const { return names_[index]; }
    // Whether the statement is the first of its shape, which prepares it.
    bool preparesAt(std::size_t index) const { return preparesAt_[index]; }

private:
    static QByteArray shapeKey(const Statement& statement);

    std::vector<std::string> names_;
    std::vector<bool> preparesAt_;
};

// A round of statements on their way inside the open transaction of a connection: all sent
// at once, pipelined, under one savepoint released after the last, and one sync after
// them. While the server runs them the caller may prepare the next round; the connection
// runs nothing else until collect(). After a failure the server skips everything up to the
// sync, so what follows the failed statement never runs; the savepoint takes back the
// statements before it too, and collect() runs those again. Each statement so has the
// outcome it has when run alone under a savepoint of its own, at the cost of one savepoint
// a round.
class SavepointRound {
public:
    static constexpr std::size_t kMaxStatements = 256;

    // The statements must outlive the round.
    SavepointRound(PGconn* connection, std::span<const Statement> statements, unsigned long& preparedNames);
    // Collects a round left uncollected, so the connection is usable again.
    ~SavepointRound();
    SavepointRound(const SavepointRound&) = delete;
    SavepointRound& operator=(const SavepointRound&) = delete;

    // Waits for the answers: the statements that succeeded from the first, and the error of
    // the one that failed, undone alone (the ones before it stay done). Call once.
    StatementsOutcome collect();

private:
    PGconn* connection_;
    std::span<const Statement> statements_;
    unsigned long& preparedNames_;
    RoundPlan plan_;
    std::optional<PipelineGuard> pipeline_;
};

// Runs statements in order inside the open transaction, a round at a time, stopping at the
// first that fails.
void runUnderSavepoints(PGconn* connection, std::span<const Statement> statements, StatementsOutcome& outcome,
                        unsigned long& preparedNames);

} // namespace db
