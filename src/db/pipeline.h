#pragma once

#include "connection.h"

#include <functional>
#include <memory>
#include <vector>

namespace db {

class SavepointRound;

// Writes many statements in a row without waiting for each one's answer. Each keeps the
// guarantee it has when run alone through Connection::execute, and the order holds: inside
// a transaction a failed statement undoes only itself, and the statements queued after it
// run only once its failure handler has returned.
//
// Inside a transaction the statements go out a round at a time as the queue fills, and the
// server runs a round while the caller queues the next; the connection runs nothing else
// meanwhile, until finish(). Statements still queued when the pipeline is destroyed without
// finish() never run; a round already on its way is waited for.
class Pipeline {
public:
    // Called with the error of a failed statement. Returning goes on with the next
    // statement; throwing stops the pipeline, dropping what is still queued.
    using FailureHandler = std::function<void(const DatabaseError&)>;

    explicit Pipeline(Connection& connection);
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    Connection& connection() const { return connection_; }

    // Queues a statement. Without a handler its failure is thrown to the caller of add or
    // finish that meets it, and the statements after it are dropped.
    void add(Statement statement, FailureHandler onFailure = {});
    // Runs everything queued and waits for every answer.
    void finish();

private:
    void sendQueued();
    void collectRound();
    void settle(StatementsOutcome outcome);
    void drop();

    Connection& connection_;
    std::vector<Statement> queued_;
    std::vector<FailureHandler> handlers_;
    // The round on its way, with its statements and handlers.
    std::unique_ptr<SavepointRound> round_;
    std::vector<Statement> sent_;
    std::vector<FailureHandler> sentHandlers_;
};

} // namespace db
