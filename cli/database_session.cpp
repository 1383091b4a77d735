/*
 * Opens the program's one libpq session, prepares it and answers the few questions the commands
 * ask of it. The constructor connects, lends the raw handle to db::Connection, settles the
 * session, switches role, sets the date parameters, makes the company current and then checks that
 * the login may use that company; each refusal becomes a Failure with kRefused. login,
 * lacksUpdateRight and errorText each run a one-row query on that same connection, and primaryLine
 * cuts any message down to its primary line.
 */
#include "database_session.h"

#include "db/after_connect.h"
#include "db/query.h"
#include "exit_status.h"

namespace cli {

namespace {

QString trimmedMessage(const char* text) {
    return QString::fromStdString(primaryLine(text));
}

// Returns the first row's first value, or an invalid QVariant when the query yields no row;
// :EMPRESA is bound only when a company is given, so statements without that parameter get none.
QVariant scalar(db::Connection& connection, const QString& statement, const QVariant& company = {}) {
    db::Query query(connection);
    query.setSql(statement);
    if (company.isValid())
        query.param(QStringLiteral("EMPRESA")).setFloat(company.toDouble());
    query.open();
    return query.isEmpty() ? QVariant() : query.valueAt(0, 0);
}

} // namespace

DatabaseSession::DatabaseSession(const QString& conninfo, int company)
    : handle_(PQconnectdb(conninfo.toUtf8().constData())) {
    if (!handle_)
        throw Failure(kRefused, "sem memória para abrir a conexão");
    // A failed connect still returns a handle, which handle_ frees as the throw unwinds.
    if (PQstatus(handle_.get()) != CONNECTION_OK)
        throw Failure(kRefused, "sem conexão com o banco de dados: " +
                                    trimmedMessage(PQerrorMessage(handle_.get())).toStdString());
    // The handle is lent only after the status check, so connection_ never borrows a handle that
    // failed to connect.
    connection_.adopt(handle_.get());
    try {
        db::settleSession(connection_);
        connection_.execute("SET ROLE vorta_user", {});
        connection_.execute("CALL vorta.set_nls_parameters()", {});
        // Company 0 leaves the session with no current company, and the access check below is
        // skipped too.
        if (company != 0)
            connection_.execute("CALL pkg_vorta.set_empresa($1)", {db::ParamValue::ofInteger(company)});
    } catch (const db::DatabaseError& error) {
        throw Failure(kRefused,
                      "a sessão não pôde ser preparada: " + trimmedMessage(error.what()).toStdString());
    }
    // The screens offer only the companies a login may work with.
    if (company != 0 &&
        scalar(connection_, QStringLiteral("select vorta.permissao_empresa(:EMPRESA)"), company).toInt() != 1)
        throw Failure(kRefused, QStringLiteral("o usuário %1 não tem acesso à empresa %2")
                                    .arg(login())
                                    .arg(company)
                                    .toStdString());
}

DatabaseSession::~DatabaseSession() {
    connection_.close();
}

QString DatabaseSession::login() {
    return scalar(connection_, QStringLiteral("select session_user::text")).toString();
}

bool DatabaseSession::lacksUpdateRight() {
    return scalar(connection_, QStringLiteral("select coalesce(pkg_vorta.get_no_update(), 0)")).toInt() == 1;
}

QString DatabaseSession::errorText(const std::exception& error) {
    const QString raw = trimmedMessage(error.what());
    // Only a database error is looked up on the server; any other exception gives its own first
    // line.
    if (!dynamic_cast<const db::DatabaseError*>(&error))
        return raw;
    try {
        // The server's text looks up the primary line alone, as libpq separates it; its
        // CONTEXT lines name routines, not what the user can do.
        db::Query text(connection_);
        text.setSql(QStringLiteral("select pkg_erro.mensagem_erro(:ERRO)"));
        text.param(QStringLiteral("ERRO")).setText(raw);
        text.open();
        const QString plain = text.isEmpty() ? QString() : text.valueAt(0, 0).toString();
        // A null, missing or blank server text falls back to the raw line; a longer text is cut to
        // its first line.
        return plain.trimmed().isEmpty() ? raw : QString::fromStdString(primaryLine(plain.toStdString()));
    } catch (const std::exception&) {
        return raw;
    }
}

std::string primaryLine(const std::string& message) {
    std::string_view line(message);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    // Example: "  ERROR:  x\nDETAIL: y" loses its leading blanks, is cut at the first line break
    // to "ERROR:  x", loses "ERROR:" below and is trimmed to "x". Without a line break, find gives
    // npos and the whole text is kept.
    line = line.substr(0, line.find('\n'));
    // At most one severity is removed, and only at the start of the line.
    for (const std::string_view severity : {"ERROR:", "ERRO:", "FATAL:", "PANIC:", "PÂNICO:"}) {
        if (line.starts_with(severity)) {
            line.remove_prefix(severity.size());
            break;
        }
    }
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    return std::string(line);
}

} // namespace cli
