#pragma once

#include <libpq-fe.h>
#include <memory>

namespace host {

struct PgConnDeleter {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};

struct PgResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};

// The host's session: finishing it ends the session the plug-in shares, so it must outlive
// every use the plug-in makes of the handle.
using PgConnPtr = std::unique_ptr<PGconn, PgConnDeleter>;
using PgResultPtr = std::unique_ptr<PGresult, PgResultDeleter>;

} // namespace host
