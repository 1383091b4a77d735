#include "session_parameters.h"

#include "database_session.h"

#include <cstring>
#include <memory>
#include <new>

namespace host {

namespace {

struct ConninfoOptionsDeleter {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

// A value as libpq reads it back: bare when it has no space, quote or backslash, otherwise
// in single quotes with those two characters escaped.
std::string conninfoValue(const std::string& value) {
    if (value.find_first_of(" \t\n\r\f\v'\\") == std::string::npos)
        return value;
    std::string quoted = "'";
    for (const char c : value) {
        if (c == '\'' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

} // namespace

std::string connectionStringWithoutSecrets(PGconn* connection) {
    const std::unique_ptr<PQconninfoOption, ConninfoOptionsDeleter> options(PQconninfo(connection));
    if (!options)
        throw std::bad_alloc();
    std::string text;
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        // libpq marks its secrets with "*" (password, sslpassword): they stay out of a row
        // that anyone with the application role could read in the session table.
        const bool secret = option->dispchar && std::strchr(option->dispchar, '*');
        if (secret || !option->val || !*option->val)
            continue;
        if (!text.empty())
            text += ' ';
        text += std::string(option->keyword) + '=' + conninfoValue(option->val);
    }
    return text;
}

std::vector<SessionParameter> sessionParametersFor(PGconn* connection, int company, int language) {
    // No password row. The plug-in works on this session through its handle and needs none;
    // should it ever open a connection of its own from these parameters, libpq finds the
    // password where it found it for the host (PGPASSWORD, ~/.pgpass, the service file),
    // so no secret has to sit in the clear in a table.
    return {
        {"*BDE*SERVER NAME", connectionStringWithoutSecrets(connection)},
        {"*BDE*USER NAME", PQuser(connection)},
        {"*BDE*DEFAULT COMPANY", std::to_string(company)},
        {"*BDE*LANGUAGE", std::to_string(language)},
    };
}

void writeSessionParameters(PGconn* connection, const std::vector<SessionParameter>& parameters) {
    int position = 0;
    for (const SessionParameter& parameter : parameters) {
        execute(connection, "insert into vorta.vorta_session (name, c_value, n_value) values ($1, $2, $3)",
                {parameter.name, parameter.value, std::to_string(++position)});
    }
}

} // namespace host
