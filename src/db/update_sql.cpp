/*
 * Writes one cached dataset row back to the server: apply picks the statement by the row's status,
 * builds a fresh Query on the source's connection, binds every parameter from the row's current or
 * as-read values, and runs it.
 */
#include "update_sql.h"

#include "database_error.h"
#include "query.h"

namespace db {

namespace {

const QString kOldPrefix = QStringLiteral("OLD_");

} // namespace

void UpdateSql::apply(Query& source, const PendingUpdate& update) const {
    const QString* statement = nullptr;
    switch (update.status) {
    case UpdateStatus::Modified:
        statement = &modifySql;
        break;
    case UpdateStatus::Inserted:
        statement = &insertSql;
        break;
    case UpdateStatus::Deleted:
        statement = &deleteSql;
        break;
    case UpdateStatus::Unmodified:
        return;
    }
    Query writer(source.connection());
    writer.setSql(*statement);
    // Each parameter is bound from the field of the same name: ":PRECO" takes the row's value now
    // and ":OLD_PRECO" the value as read, the prefix matched in any case and cut off before the
    // field is looked up.
    for (const QString& name : writer.paramNames()) {
        const bool old = name.startsWith(kOldPrefix, Qt::CaseInsensitive);
        const Field& field = source.fieldByName(old ? name.mid(kOldPrefix.size()) : name);
        const QVariant& value = old ? update.oldValues[field.index()] : update.values[field.index()];
        writer.param(name).setValue(ParamValue::ofFieldValue(field.kind(), value));
    }
    writer.execSql();
    // A change or delete that finds no row did not happen: the row is no longer as it was read.
    const bool rowStatement = writer.commandTag().startsWith(QLatin1String("UPDATE")) ||
                              writer.commandTag().startsWith(QLatin1String("DELETE"));
    // Only UPDATE and DELETE are checked by their command tag; an INSERT, or a statement of
    // comments only, never raises this error.
    if (rowStatement && writer.rowsAffected() == 0)
        throw DatabaseError("O registro foi alterado ou excluído por outro usuário.");
}

} // namespace db
