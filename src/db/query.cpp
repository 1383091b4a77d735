/*
 * Runs a Query's statement on its connection. The text, kept as lines, is joined and parsed for
 * its :NAME parameters only when it changes. Values bound by name are gathered in the parsed
 * order, and the connection executes the parsed server text. openRows keeps the rows as the
 * dataset's result and attaches the dataset to the connection; the destructor and rowsClosed
 * detach it. execSql keeps only the count and tag. applyUpdates posts an edit in progress, then
 * hands each cached edit to the update object.
 */
#include "query.h"

#include "connection.h"
#include "database_error.h"
#include "update_sql.h"

namespace db {

Query::Query(Connection& connection) : connection_(connection) {}

Query::~Query() {
    connection_.detachDataset(this);
}

void Query::rowsClosed() {
    connection_.detachDataset(this);
}

void Query::setSql(const QString& text) {
    lines_ = text.split(u'\n');
}

const ParsedStatement& Query::parsed() {
    const QString current = text();
    // The cache is checked against the joined text, so setSql, addLine and clearSql invalidate it
    // without a flag of their own.
    if (!parsedValid_ || current != parsedText_) {
        parsed_ = parseParameters(current);
        parsedText_ = current;
        parsedValid_ = true;
    }
    return parsed_;
}

QStringList Query::paramNames() {
    return parsed().names;
}

Param& Query::param(const QString& name) {
    const QStringList& names = parsed().names;
    const bool known = std::any_of(names.begin(), names.end(), [&name](const QString& candidate) {
        return candidate.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!known)
        throw UsageError("Parâmetro '" + name.toStdString() + "' não encontrado");
    // Keys are lowercased, so "Cliente" and "CLIENTE" reach the same Param; the first call creates
    // it unbound. params_ is never cleared here, so bindings outlive changes to the text.
    return params_[name.toLower()];
}

std::vector<ParamValue> Query::boundValues() {
    std::vector<ParamValue> values;
    for (const QString& name : parsed().names) {
        const auto found = params_.constFind(name.toLower());
        // Fails at the first parameter of the text, in parsed order, that was never bound or that
        // only got a default Param.
        if (found == params_.cend() || !found->value().isBound())
            throw UsageError("Parâmetro '" + name.toStdString() + "' sem valor");
        values.push_back(found->value());
    }
    return values;
}

void Query::openRows() {
    std::vector<ParamValue> values = boundValues();
    SharedPgResult result = connection_.execute(parsed().serverText.toUtf8(), values);
    // The statement has already run on the server when this check rejects it, so an UPDATE sent
    // through openRows still takes effect.
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        throw UsageError("A instrução não devolve registros: " + text().left(80).toStdString());
    setResult(result);
    connection_.attachDataset(this);
}

void Query::execSql() {
    std::vector<ParamValue> values = boundValues();
    SharedPgResult result = connection_.execute(parsed().serverText.toUtf8(), values);
    // PQcmdTuples gives the count as text, e.g. "3" for "UPDATE 3", or an empty string for
    // commands without one, which toInt turns into 0.
    rowsAffected_ = QByteArray(PQcmdTuples(result.get())).toInt();
    commandTag_ = QString::fromUtf8(PQcmdStatus(result.get()));
}

void Query::applyUpdates() {
    if (!isActive())
        throw UsageError("Operação não permitida com o conjunto de dados fechado");
    if (state() == DatasetState::Edit || state() == DatasetState::Insert)
        post();
    const std::vector<PendingUpdate> updates = pendingUpdates();
    if (updates.empty())
        return;
    // Only checked once there is something to write, so a query with an empty cache needs no
    // update object.
    if (!updateObject_)
        throw UsageError("Conjunto de dados sem objeto de atualização");
    for (const PendingUpdate& update : updates)
        updateObject_->apply(*this, update);
}

} // namespace db
