#include "connection.h"

#include "after_connect.h"
#include "database_error.h"
#include "dataset.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {

namespace {

std::string trimmed(const char* message) {
    return QByteArray(message).trimmed().toStdString();
}

// Throws the server's message when a result is not a success.
void checkResult(PGconn* connection, const PGresult* result) {
    if (!result)
        throw DatabaseError(trimmed(PQerrorMessage(connection)));
    switch (PQresultStatus(result)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
        return;
    default: {
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        throw DatabaseError(trimmed(PQresultErrorMessage(result)), state ? state : "");
    }
    }
}

struct ParamArrays {
    std::vector<Oid> types;
    std::vector<const char*> values;
    explicit ParamArrays(const std::vector<ParamValue>& params) {
        types.reserve(params.size());
        values.reserve(params.size());
        for (const ParamValue& param : params) {
            types.push_back(param.serverType());
            values.push_back(param.isNull() ? nullptr : param.serverText().constData());
        }
    }
    int count() const { return static_cast<int>(values.size()); }
};

// Leaves pipeline mode on every path out of a pipelined statement.
class PipelineGuard {
public:
    explicit PipelineGuard(PGconn* connection) : connection_(connection) {
        if (!PQenterPipelineMode(connection_))
            throw DatabaseError(trimmed(PQerrorMessage(connection_)));
    }
    ~PipelineGuard() {
        // Drain whatever an early exit left unread, so the connection can leave the mode.
        while (PQpipelineStatus(connection_) != PQ_PIPELINE_OFF && PQexitPipelineMode(connection_) == 0) {
            PGresult* pending = PQgetResult(connection_);
            if (!pending && PQstatus(connection_) != CONNECTION_OK)
                break;
            PQclear(pending);
        }
    }
    PipelineGuard(const PipelineGuard&) = delete;
    PipelineGuard& operator=(const PipelineGuard&) = delete;

private:
    PGconn* connection_;
};

constexpr const char* kSavepoint = "SAVEPOINT cota_comando";
constexpr const char* kRelease = "RELEASE SAVEPOINT cota_comando";

// Reads the results of one pipelined command: the last non-null result before the
// terminating null.
PgResultPtr readPipelined(PGconn* connection) {
    PgResultPtr last;
    while (PGresult* result = PQgetResult(connection))
        last.reset(result);
    return last;
}

} // namespace

Connection::~Connection() {
    close();
}

void Connection::setParams(const QStringList& lines) {
    if (isConnected())
        throw UsageError("A lista de parâmetros não pode ser trocada com a conexão aberta");
    params_ = lines;
}

void Connection::setParamsText(const QString& text) {
    setParams(text.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts));
}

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
    state_ = State::OwnConnection;
    try {
        runAfterConnectStep(*this);
    } catch (...) {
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
    if (state_ == State::OwnConnection)
        PQfinish(handle_);
    handle_ = nullptr;
    state_ = State::Unconnected;
}

void Connection::adopt(PGconn* handle) {
    if (!handle)
        throw UsageError("Conexão do programa principal inválida");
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

PgResultPtr Connection::executeUnderSavepoint(PGconn* connection, const QByteArray& statement,
                                              const std::vector<ParamValue>& params) const {
    const ParamArrays arrays(params);
    PgResultPtr result;
    {
        // Savepoint, statement and release go out together and come back in one round trip.
        PipelineGuard pipeline(connection);
        const bool sent =
            PQsendQueryParams(connection, kSavepoint, 0, nullptr, nullptr, nullptr, nullptr, 0) &&
            PQsendQueryParams(connection, statement.constData(), arrays.count(), arrays.types.data(),
                              arrays.values.data(), nullptr, nullptr, 0) &&
            PQsendQueryParams(connection, kRelease, 0, nullptr, nullptr, nullptr, nullptr, 0) &&
            PQpipelineSync(connection);
        if (!sent)
            throw DatabaseError(trimmed(PQerrorMessage(connection)));
        PgResultPtr savepoint = readPipelined(connection);
        result = readPipelined(connection);
        PgResultPtr release = readPipelined(connection);
        PgResultPtr sync(PQgetResult(connection));
        if (!savepoint || PQresultStatus(savepoint.get()) != PGRES_COMMAND_OK)
            checkResult(connection, savepoint.get());
    }
    if (result && PQresultStatus(result.get()) == PGRES_FATAL_ERROR) {
        // Undo the statement alone; what the transaction did before stays.
        PgResultPtr undo(
            PQexec(connection, "ROLLBACK TO SAVEPOINT cota_comando; RELEASE SAVEPOINT cota_comando"));
        checkResult(connection, result.get());
    }
    checkResult(connection, result.get());
    return result;
}

SharedPgResult Connection::execute(const QByteArray& statement, const std::vector<ParamValue>& params) {
    PGconn* connection = handle();
    if (PQtransactionStatus(connection) == PQTRANS_INTRANS)
        return SharedPgResult(executeUnderSavepoint(connection, statement, params).release(), PQclear);
    return SharedPgResult(executeDirect(connection, statement, params).release(), PQclear);
}

} // namespace db
