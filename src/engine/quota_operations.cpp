#include "engine/quota_operations.h"

#include "db/query.h"
#include "engine/quota_operation_statements.h"

namespace quota {

QString operationKindName(OperationKind kind) {
    switch (kind) {
    case OperationKind::Save:
        return QStringLiteral("gravacao");
    case OperationKind::Import:
        return QStringLiteral("importacao");
    case OperationKind::Copy:
        return QStringLiteral("copia");
    case OperationKind::Split:
        return QStringLiteral("rateio");
    case OperationKind::Plan:
        return QStringLiteral("plano");
    case OperationKind::CarryOver:
        return QStringLiteral("transporte");
    case OperationKind::Undo:
        return QStringLiteral("desfazer");
    }
    return {};
}

double markOperation(db::Connection& connection, OperationKind kind) {
    db::Query statement(connection);
    statement.setSql(markOperationStatement());
    statement.param(QStringLiteral("TIPO")).setText(operationKindName(kind));
    statement.open();
    return statement.fieldByName(QStringLiteral("OPERACAO")).asFloat();
}

} // namespace quota
