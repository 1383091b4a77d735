#pragma once

#include "connection.h"

#include <functional>
#include <vector>

namespace db {

// Writes many statements in a row without waiting for each one's answer. Each keeps the
// guarantee it has when run alone through Connection::execute, and the order holds: inside
// a transaction a failed statement undoes only itself, and the statements queued after it
// run only once its failure handler has returned.
//
// Statements go to the server as the queue fills and when finish() is called; statements
// still queued when the pipeline is destroyed without finish() never run.
class Pipeline {
public:
    // Called with the error of a failed statement. Returning goes on with the next
    // statement; throwing stops the pipeline, dropping what is still queued.
    using FailureHandler = std::function<void(const DatabaseError&)>;

    explicit Pipeline(Connection& connection) : connection_(connection) {}
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    Connection& connection() const { return connection_; }

    // Queues a statement. Without a handler its failure is thrown to the caller of add or
    // finish that runs it, and the statements after it are dropped.
    void add(Statement statement, FailureHandler onFailure = {});
    // Runs everything queued.
    void finish();

private:
    void run();

    Connection& connection_;
    std::vector<Statement> queued_;
    std::vector<FailureHandler> handlers_;
};

} // namespace db
