#include "pipeline.h"

#include "savepoint_rounds.h"

#include <iterator>

namespace db {

Pipeline::Pipeline(Connection& connection) : connection_(connection) {}

Pipeline::~Pipeline() = default;

void Pipeline::add(Statement statement, FailureHandler onFailure) {
    queued_.push_back(std::move(statement));
    handlers_.push_back(std::move(onFailure));
    if (queued_.size() >= SavepointRound::kMaxStatements)
        sendQueued();
}

void Pipeline::finish() {
    while (round_ || !queued_.empty())
        sendQueued();
}

void Pipeline::drop() {
    queued_.clear();
    handlers_.clear();
}

// Waits for the round on its way, then sends the next one from the queue: the server runs it
// while the caller queues more. Outside a transaction the statements run one by one at once.
void Pipeline::sendQueued() {
    collectRound();
    if (queued_.empty())
        return;
    const auto end = queued_.begin() +
                     static_cast<std::ptrdiff_t>(std::min(queued_.size(), SavepointRound::kMaxStatements));
    sent_.assign(std::make_move_iterator(queued_.begin()), std::make_move_iterator(end));
    sentHandlers_.assign(std::make_move_iterator(handlers_.begin()),
                         std::make_move_iterator(handlers_.begin() + (end - queued_.begin())));
    handlers_.erase(handlers_.begin(), handlers_.begin() + (end - queued_.begin()));
    queued_.erase(queued_.begin(), end);
    round_ = connection_.startRound(sent_);
    if (!round_)
        settle(connection_.executeInOrder(sent_));
}

void Pipeline::collectRound() {
    if (!round_)
        return;
    StatementsOutcome outcome = round_->collect();
    round_.reset();
    settle(std::move(outcome));
}

// Takes the outcome of the statements sent last. After a failure, the ones that followed
// the failed statement never ran: they go back to the front of the queue, and the failed
// statement's handler decides whether the pipeline goes on.
void Pipeline::settle(StatementsOutcome outcome) {
    if (!outcome.failure) {
        sent_.clear();
        sentHandlers_.clear();
        return;
    }
    const auto failed = static_cast<std::ptrdiff_t>(outcome.completed);
    const FailureHandler handler = std::move(sentHandlers_[outcome.completed]);
    queued_.insert(queued_.begin(), std::make_move_iterator(sent_.begin() + failed + 1),
                   std::make_move_iterator(sent_.end()));
    handlers_.insert(handlers_.begin(), std::make_move_iterator(sentHandlers_.begin() + failed + 1),
                     std::make_move_iterator(sentHandlers_.end()));
    sent_.clear();
    sentHandlers_.clear();
    if (!handler) {
        drop();
        throw *outcome.failure;
    }
    try {
        handler(*outcome.failure);
    } catch (...) {
        drop();
        throw;
    }
}

} // namespace db
