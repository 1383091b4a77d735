/*
 * Holds a transaction on a Connection for one scope, starting one only when none is open, and
 * rolls it back from the destructor unless commit() or rollback() ran first.
 */
#include "transaction.h"

#include "connection.h"

namespace db {

Transaction::Transaction(Connection& connection) : connection_(connection) {
    if (!connection_.inTransaction()) {
        connection_.startTransaction();
        startedHere_ = true;
    }
}

Transaction::~Transaction() {
    // A guard already ended, a dropped session or a connection no longer in a transaction has
    // nothing to undo here.
    if (done_ || !connection_.isConnected() || !connection_.inTransaction())
        return;
    try {
        connection_.rollback();
    } catch (...) {
        // A session that is gone has nothing left to roll back.
    }
}

void Transaction::rollback() {
    if (connection_.isConnected() && connection_.inTransaction())
        connection_.rollback();
    done_ = true;
}

void Transaction::commit() {
    if (connection_.inTransaction())
        connection_.commit();
    done_ = true;
}

} // namespace db
