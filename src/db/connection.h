#pragma once

#include "database_error.h"
#include "notifications.h"
#include "pg_result.h"
#include "value.h"

#include <QStringList>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace db {

class Dataset;

// One statement with its positional parameters ($1...).
struct Statement {
    QByteArray text;
    std::vector<ParamValue> params;
};

// The one database connection every query of the library runs on. It is unconnected,
// holds a connection it opened itself from its parameter list, or holds a handle adopted
// from the host (never closed here: the host's session outlives the library's use of it).
//
// Outside a transaction every statement commits on its own (the server's autocommit).
// Inside one, a failed statement undoes only itself: each statement runs under a savepoint
// that is released on success and rolled back on error, so the transaction and the session
// stay usable, as callers that look up an error text or go on with the next row expect.
class Connection {
public:
    enum class State { Unconnected, OwnConnection, Adopted };

    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    State state() const { return state_; }
    bool isConnected() const { return state_ != State::Unconnected; }

    // "NAME=VALUE" lines. Replaceable only while no handle is held.
    const QStringList& params() const { return params_; }
    void setParams(const QStringList& lines);
    // Lines separated by CR LF or LF, as the session-parameter reader produces them.
    void setParamsText(const QString& text);
    // The value of a parameter (name compared without regard to case); empty when absent.
    QString paramValue(const QString& name) const;

    // Opens a connection of its own from the parameter list and runs the after-connect
    // step; does nothing when a handle is already held.
    void open();
    // Closes every dataset open on the connection, then what is open: an own connection is
    // finished, an adopted handle only released.
    void close();
    // Closes what is open and takes the host's handle. The after-connect step does not run.
    void adopt(PGconn* handle);
    // The handle, connecting on the caller's behalf when none is held.
    PGconn* handle();

    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();

    // Runs one statement with positional parameters ($1...). Throws DatabaseError with the
    // server's message when it fails.
    SharedPgResult execute(const QByteArray& statement, const std::vector<ParamValue>& params);

    // The notifications of the session, made when first asked for (see Listener).
    NotificationHub& notifications();

    // Queries tell the connection while they are open, so closing it closes them.
    void attachDataset(Dataset* dataset);
    void detachDataset(Dataset* dataset);

private:
    PGconn* connectOwn() const;
    PgResultPtr executeDirect(PGconn* connection, const QByteArray& statement,
                              const std::vector<ParamValue>& params) const;
    void runCommand(const char* command);

    State state_ = State::Unconnected;
    PGconn* handle_ = nullptr;
    QStringList params_;
    std::vector<Dataset*> openDatasets_;
    unsigned long preparedNames_ = 0;
    std::unique_ptr<NotificationHub> notifications_;
};

} // namespace db
