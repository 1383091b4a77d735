/*
 * Reads the LOGOTIPO bytes of the session's current company and decodes them as an image. No row,
 * a null value, bytes QImage cannot decode, or any std::exception along the way all give nullopt
 * instead of an error.
 */
#include "company_logo.h"

#include "db/query.h"

std::optional<QImage> LogotipoEmpresa(db::Connection& connection) {
    try {
        db::Query query(connection);
        query.addLine(QStringLiteral("SELECT LOGOTIPO FROM VORTA_FIS.EMPRESA"));
        query.addLine(QStringLiteral(" WHERE CODIGO_EMPRESA = PKG_VORTA.GET_EMPRESA()"));
        query.open();
        if (query.isEmpty() || query.fieldByName(QStringLiteral("LOGOTIPO")).isNull())
            return std::nullopt;
        QImage logo;
        if (!logo.loadFromData(query.fieldByName(QStringLiteral("LOGOTIPO")).value().toByteArray()))
            return std::nullopt;
        return logo;
    } catch (const std::exception&) {
        // A logo is decoration: whatever goes wrong, the caller goes on without one.
        return std::nullopt;
    }
}
