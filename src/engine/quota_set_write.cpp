/*
 * Writes one QuotaSet for a day through the statement of one of the server's set routines, and
 * reads back the conflicts those routines listed. writeQuotaSet binds only the parameters the
 * given statement declares, because the three routines take different argument lists.
 * takeQuotaConflicts runs takeConflicts() and copies each row into a QuotaConflict.
 */
#include "engine/quota_set_write.h"

#include "db/query.h"
#include "engine/quota_statements.h"

namespace quota {

QDateTime salesReferenceDate(bool judgedByOwnDate, const QDate& dayDate, const QDate& serverDate) {
    // Always midnight of the chosen date.
    return QDateTime(judgedByOwnDate ? dayDate : serverDate, QTime(0, 0));
}

void writeQuotaSet(db::Query& statement, const SetDay& day, const QuotaSet& rows) {
    statement.close();
    const QStringList names = statement.paramNames();
    const auto named = [&names](const QString& name) { return names.contains(name, Qt::CaseInsensitive); };
    // Every set routine's statement takes the day id, so it is bound without checking.
    // clearProductQuotas() has no company, date, quantity or weight parameters, so the named()
    // checks below skip them for that statement.
    statement.param(QStringLiteral("V_ID_DISPONIBILIDADE_VENDA")).setFloat(day.id);
    if (named(QStringLiteral("V_CODIGO_EMPRESA")))
        statement.param(QStringLiteral("V_CODIGO_EMPRESA")).setFloat(day.company);
    if (named(QStringLiteral("DATA_COTA")))
        statement.param(QStringLiteral("DATA_COTA")).setDateTime(day.quotaDate);
    const auto bindList = [&](const QString& name, const std::vector<double>& values) {
        if (named(name))
            statement.param(name).setFloats(values);
    };
    bindList(QStringLiteral("V_PRODUTOS"), rows.products);
    bindList(QStringLiteral("V_PARTES"), rows.parts);
    bindList(QStringLiteral("V_QUANTIDADES"), rows.quantities);
    bindList(QStringLiteral("V_PESOS"), rows.weights);
    // Written over whatever is stored unless the caller names the quotas it read.
    if (rows.read)
        statement.param(QStringLiteral("V_QUANTIDADES_LIDAS")).setFloats(*rows.read);
    else
        statement.param(QStringLiteral("V_QUANTIDADES_LIDAS")).setNull();
    statement.execSql();
}

// `mode` fills TIPO_COTA; with 'R' or 'S' the rows carry the region or sector name, and with any
// other value partName is left empty.
std::vector<QuotaConflict> takeQuotaConflicts(db::Connection& connection, const QString& mode) {
    db::Query listed(connection);
    listed.setSql(takeConflicts());
    listed.param(QStringLiteral("TIPO_COTA")).setText(mode);
    listed.open();
    std::vector<QuotaConflict> conflicts;
    for (listed.first(); !listed.eof(); listed.next()) {
        QuotaConflict conflict;
        conflict.product = listed.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat();
        conflict.productCode = listed.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
        conflict.productName = listed.fieldByName(QStringLiteral("DESCRICAO_PRODUTO")).asString();
        // takeConflicts() turns a null part into 0, so product conflicts read part 0 here.
        conflict.part = listed.fieldByName(QStringLiteral("SEQUENCIAL_PARTE")).asFloat();
        conflict.partName = listed.fieldByName(QStringLiteral("NOME_PARTE")).asString();
        conflict.loaded = listed.fieldByName(QStringLiteral("QUANTIDADE_LIDA")).asFloat();
        conflict.stored = listed.fieldByName(QStringLiteral("QUANTIDADE_GRAVADA")).asFloat();
        conflict.storedBy = listed.fieldByName(QStringLiteral("USUARIO_GRAVACAO")).asString();
        conflict.typed = listed.fieldByName(QStringLiteral("QUANTIDADE_DIGITADA")).asFloat();
        conflicts.push_back(conflict);
    }
    return conflicts;
}

} // namespace quota
