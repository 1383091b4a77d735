#pragma once

#include <QString>

namespace db {

class Connection;
class Query;

// Prepares a session the library opened itself: enables the application role, sets the
// session's language and formats, and makes the DEFAULT COMPANY of the parameter list
// current (1 when missing or not a number). Any failure stops the rest and propagates.
//
// The role password setting ("ROLE PASSWORD") is accepted in the parameter list for
// compatibility, never shown and never sent: a database role has no password of its own
// here, membership alone lets a login enable it.
void runAfterConnectStep(Connection& connection);

// Settles how every later statement of the session runs:
// - Its waits are bounded: a lock held by another session is waited for 15 seconds at most,
//   and no statement runs longer than two minutes (unless the session already waits less);
//   either ends the statement with the server's plain message, never a window that hangs. A
//   routine may narrow them for its own transaction (taking a quota day waits five seconds).
// - Its statements are not compiled to machine code (jit off): the screens' statements are
//   reads of a day that the server runs in well under a second, and compiling them took
//   longer than it saved (a 20,000-product day: 0.3 to 0.5 s of compiling, nothing gained).
void settleSession(Connection& connection);

// Makes a company the session's current company, running the statement on `query` (whose
// text it replaces). Errors propagate.
void setCurrentCompany(Query& query, double company);

// The company number of a DEFAULT COMPANY value: read with the workstation's number
// format (or plainly), 1 when empty or not a number.
double defaultCompanyOf(const QString& value);

} // namespace db
