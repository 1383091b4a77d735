#pragma once

#include "connection.h"

#include <span>

namespace db {

// Runs statements in order inside the open transaction of a connection, each under a
// savepoint of its own that is released on success: a failed statement is rolled back alone,
// the ones before it stay done, the ones after it do not run, and the outcome says which.
// The statements go out pipelined, a round of them per round trip. `preparedNames` counts
// the names given to prepared statements on the session, so no name is used twice.
void runUnderSavepoints(PGconn* connection, std::span<const Statement> statements, StatementsOutcome& outcome,
                        unsigned long& preparedNames);

} // namespace db
