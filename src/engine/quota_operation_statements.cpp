/*
 * Builds the SQL that hands the operation kind, cast to text, to the server.
 */
#include "engine/quota_operation_statements.h"

namespace quota {

QString markOperationStatement() {
    return QStringLiteral("SELECT PKG_COTA_ESTOQUE_COMERCIAL.MARCA_OPERACAO(CAST(:TIPO AS TEXT)) OPERACAO");
}

} // namespace quota
