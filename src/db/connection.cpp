/*
 * Holds the library's single libpq session and the statements run on it. Parameter lines are read
 * through paramValue when connectOwn opens a session. open connects and runs the after-connect
 * step, and closes again if that step fails. handle() connects on demand, so commands and
 * transactions open the session lazily. close first closes every attached dataset, then releases
 * the notification hub, and finishes only a session it opened itself. execute sends a statement
 * through a savepoint while a transaction is open and idle, and runs it directly otherwise.
 */
#include "connection.h"

#include "after_connect.h"
#include "database_error.h"
#include "dataset.h"
#include "libpq_calls.h"
#include "notifications.h"
#include "savepoint_statement.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {

Connection::~Connection() {
    close();
}

// Throws while connected: the list is only read when a session is opened, so a new list could
// never reach the open handle.
void Connection::setParams(const QStringList& lines) {
    if (isConnected())
        throw UsageError("A lista de parâmetros não pode ser trocada com a conexão aberta");
    params_ = lines;
}

void Connection::setParamsText(const QString& text) {
    setParams(text.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts));
}

// Returns the first line whose text before its first '=' matches the name, trimmed and ignoring
// case. Later duplicates are ignored. The value is everything after that '=' and is not trimmed:
// "User Name = ana" asked as "USER NAME" gives " ana".
QString Connection::paramValue(const QString& name) const {
    for (const QString& line : params_) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0 && line.left(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return {};
}

PGconn* Connection::connectOwn() const {
    // The server is a libpq service name or a whole connection string; the login and its
    // password go as separate keywords and never into any text that could be shown.
    const QByteArray server = paramValue(QStringLiteral("SERVER NAME")).trimmed().toUtf8();
    const QByteArray user = paramValue(QStringLiteral("USER NAME")).trimmed().toUtf8();
    const QByteArray password = paramValue(QStringLiteral("PASSWORD")).toUtf8();
    std::vector<const char*> keys;
    std::vector<const char*> values;
    // With expand_dbname set to 1, libpq reads a dbname value that contains '=' as a whole
    // connection string. A bare name goes as a service instead. Empty entries are left out, so
    // libpq's own defaults apply to them.
    if (!server.isEmpty()) {
        keys.push_back(server.contains('=') ? "dbname" : "service");
        values.push_back(server.constData());
    }
    if (!user.isEmpty()) {
        keys.push_back("user");
        values.push_back(user.constData());
    }
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(password.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* connection = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!connection)
        throw DatabaseError("Sem memória para abrir a conexão");
    // A failed attempt still owns a PGconn that needs PQfinish. The message is copied first
    // because it lives inside that connection.
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string message = trimmed(PQerrorMessage(connection));
        PQfinish(connection);
        throw DatabaseError(message);
    }
    return connection;
}

void Connection::open() {
    if (isConnected())
        return;
    handle_ = connectOwn();
    // The state is set before the after-connect step because its queries call handle(). handle()
    // calls open(), which now returns at once instead of connecting again.
    state_ = State::OwnConnection;
    try {
        runAfterConnectStep(*this);
    } catch (...) {
        // Finishes the half-prepared session, so a later open starts from a fresh connection.
        close();
        throw;
    }
}

void Connection::attachDataset(Dataset* dataset) {
    if (std::find(openDatasets_.begin(), openDatasets_.end(), dataset) == openDatasets_.end())
        openDatasets_.push_back(dataset);
}

void Connection::detachDataset(Dataset* dataset) {
    std::erase(openDatasets_, dataset);
}

void Connection::close() {
    // Closing a dataset detaches it, so work on a copy.
    const std::vector<Dataset*> open = openDatasets_;
    for (Dataset* dataset : open)
        dataset->close();
    if (notifications_)
        notifications_->release();
    // An adopted handle is only forgotten; finishing it is left to the host.
    if (state_ == State::OwnConnection)
        PQfinish(handle_);
    handle_ = nullptr;
    state_ = State::Unconnected;
}

NotificationHub& Connection::notifications() {
    if (!notifications_)
        notifications_ = std::make_unique<NotificationHub>(*this);
    return *notifications_;
}

void Connection::adopt(PGconn* handle) {
    if (!handle)
        throw UsageError("Conexão do programa principal inválida");
    // Any own session is finished and its datasets closed before the host's handle replaces it.
    close();
    handle_ = handle;
    state_ = State::Adopted;
}

PGconn* Connection::handle() {
    open();
    return handle_;
}

bool Connection::inTransaction() const {
    if (!isConnected())
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(handle_);
    // A command still in progress counts as being inside a transaction.
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

void Connection::runCommand(const char* command) {
    PGconn* connection = handle();
    PgResultPtr result(PQexec(connection, command));
    checkResult(connection, result.get());
}

void Connection::startTransaction() {
    runCommand("BEGIN");
}

void Connection::commit() {
    runCommand("COMMIT");
}

void Connection::rollback() {
    runCommand("ROLLBACK");
}

PgResultPtr Connection::executeDirect(PGconn* connection, const QByteArray& statement,
                                      const std::vector<ParamValue>& params) const {
    const ParamArrays arrays(params);
    PgResultPtr result(PQexecParams(connection, statement.constData(), arrays.count(), arrays.types.data(),
                                    arrays.values.data(), nullptr, nullptr, 0));
    checkResult(connection, result.get());
    return result;
}

SharedPgResult Connection::execute(const QByteArray& statement, const std::vector<ParamValue>& params) {
    PGconn* connection = handle();
    // A pipeline still waiting for results would mix their replies with this statement's, so the
    // statement is refused.
    if (PQpipelineStatus(connection) != PQ_PIPELINE_OFF)
        throw UsageError("A conexão aguarda as respostas de um lote de comandos");
    // Only an idle open transaction takes the savepoint route. Outside a transaction, or in one
    // that has already failed, the statement runs directly.
    PgResultPtr result = PQtransactionStatus(connection) == PQTRANS_INTRANS
                             ? executeUnderSavepoint(connection, {statement, params})
                             : executeDirect(connection, statement, params);
    // Ownership passes to a shared pointer that calls PQclear when its last holder lets go.
    return SharedPgResult(result.release(), PQclear);
}

} // namespace db
