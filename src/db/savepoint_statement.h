#pragma once

#include "connection.h"

namespace db {

// Runs one statement inside the open transaction under a savepoint of its own, released on
// success and rolled back on failure, so a failed statement undoes only itself and the
// transaction goes on. The savepoint, the statement and the release go out pipelined, in one
// round trip. Throws DatabaseError with the server's message when the statement fails.
PgResultPtr executeUnderSavepoint(PGconn* connection, const Statement& statement);

} // namespace db
