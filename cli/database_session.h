#pragma once

#include "db/connection.h"

#include <QString>
#include <libpq-fe.h>
#include <memory>

namespace cli {

// The program's one database session, made as the host makes its own: connected from a
// connection string or service name (or, when it is empty, from the standard libpq sources:
// PG* variables, PGSERVICE, ~/.pgpass), the application role enabled, the session's date
// style set and the company made current (none for company 0). The quota engine runs on it
// through connection().
// Any refusal throws Failure with kRefused; its text is the first line of libpq's or the
// server's (the primary message, without DETAIL or CONTEXT lines), which never repeats a
// password.
class DatabaseSession {
public:
    DatabaseSession(const QString& conninfo, int company);
    ~DatabaseSession();
    DatabaseSession(const DatabaseSession&) = delete;
    DatabaseSession& operator=(const DatabaseSession&) = delete;

    db::Connection& connection() { return connection_; }

    // The login's name (session_user: it stays the login after SET ROLE).
    QString login();
    // Whether the login lacks the update right that writing quotas needs.
    bool lacksUpdateRight();
    // The server's plain Portuguese text for an error it raised, one line.
    QString errorText(const std::exception& error);

private:
    struct HandleCloser {
        void operator()(PGconn* handle) const { PQfinish(handle); }
    };
    // Declared first: the adopted handle outlives the connection that borrows it.
    std::unique_ptr<PGconn, HandleCloser> handle_;
    db::Connection connection_;
};

} // namespace cli
