#pragma once

#include <libpq-fe.h>
#include <string>
#include <vector>

namespace host {

// One row the host leaves in its session for the plug-in: the name carries the "*BDE*"
// prefix the plug-in looks for, and the row's position in the list becomes its n_value,
// the order in which the plug-in reads the rows back as its connection's parameter lines.
struct SessionParameter {
    std::string name;
    std::string value;
};

// A libpq connection string with every setting the connection uses, except its secrets
// (the password and the SSL key's password): enough for the plug-in to reach the same
// database as the same login.
std::string connectionStringWithoutSecrets(PGconn* connection);

// The rows for the session of `connection`: SERVER NAME, USER NAME, DEFAULT COMPANY and
// LANGUAGE, in that order.
std::vector<SessionParameter> sessionParametersFor(PGconn* connection, int company, int language);

// Inserts the rows into the session's private table, numbered from 1 in list order.
void writeSessionParameters(PGconn* connection, const std::vector<SessionParameter>& parameters);

} // namespace host
