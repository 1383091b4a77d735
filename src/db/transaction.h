#pragma once

namespace db {

class Connection;

// The transaction of one unit of work on the shared connection. It starts one, or takes
// over the one already open (the screens leave one open while a day is edited); either way
// the work ends it: commit() commits, and a guard left without commit() rolls back, so an
// error thrown on any path undoes everything written since the transaction began.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    // Undoes the work now rather than when the guard goes.
    void rollback();
    // Whether the guard began the transaction rather than finding it open.
    bool startedHere() const { return startedHere_; }

private:
    Connection& connection_;
    bool startedHere_ = false;
    bool done_ = false;
};

} // namespace db
