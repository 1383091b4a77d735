#include "pipeline.h"

#include <QScopeGuard>

namespace db {

namespace {

// Enough statements to keep the server busy between round trips, few enough to keep the
// queued parameters small.
constexpr std::size_t kQueueLimit = 1024;

} // namespace

void Pipeline::add(Statement statement, FailureHandler onFailure) {
    queued_.push_back(std::move(statement));
    handlers_.push_back(std::move(onFailure));
    if (queued_.size() >= kQueueLimit)
        run();
}

void Pipeline::finish() {
    run();
}

void Pipeline::run() {
    const auto emptied = qScopeGuard([this] {
        queued_.clear();
        handlers_.clear();
    });
    std::size_t next = 0;
    while (next < queued_.size()) {
        StatementsOutcome outcome = connection_.executeInOrder(std::span(queued_).subspan(next));
        next += outcome.completed;
        if (!outcome.failure)
            return;
        const FailureHandler& handler = handlers_[next];
        ++next;
        if (!handler)
            throw *outcome.failure;
        handler(*outcome.failure);
    }
}

} // namespace db
