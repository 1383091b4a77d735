#pragma once

#include "pg_handles.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace host {

// The server could not be reached or refused the login. The text is libpq's, which never
// repeats a password.
class ConnectionFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A statement of the host failed. The text is the server's message.
class StatementFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Connects with a libpq connection string or service name; an empty text leaves every
// setting to the standard libpq sources (PG* variables, PGSERVICE, ~/.pgpass).
PgConnPtr connectToDatabase(const std::string& conninfo);

// Runs one statement with text parameters bound as $1, $2, ...
void execute(PGconn* connection, const char* statement, const std::vector<std::string>& parameters = {});

// Makes the session what the plug-in expects of its host: the application role enabled,
// the session's date style set and `company` current. The plug-in adopts this very session,
// so everything set here holds for its statements too.
void prepareSession(PGconn* connection, int company);

} // namespace host
