/*
 * Reads and writes quota operations through the server. Each write path calls markOperation inside
 * its transaction so the server ties the history rows to an operation of that kind. dayOperations
 * lists a day's operations. previewUndo and applyUndo share runUndo, which binds the operation and
 * two flags, runs the undo statement and turns each result row into an UndoItem. applyUndo wraps
 * this in its own transaction marked as an undo, so the undo becomes an operation of its own.
 */
#include "engine/quota_operations.h"

#include "db/query.h"
#include "db/transaction.h"
#include "engine/quota_operation_statements.h"

namespace quota {

namespace {

// Both flags go to the statement as 1 or 0. The same statement serves the preview and the real
// undo; only VISUALIZAR tells them apart.
std::vector<UndoItem> runUndo(db::Connection& connection, double operation, bool includeConflicts,
                              bool preview) {
    db::Query statement(connection);
    statement.setSql(undoOperation());
    statement.param(QStringLiteral("ID_OPERACAO")).setFloat(operation);
    statement.param(QStringLiteral("INCLUIR_CONFLITOS")).setInteger(includeConflicts ? 1 : 0);
    statement.param(QStringLiteral("VISUALIZAR")).setInteger(preview ? 1 : 0);
    statement.open();
    std::vector<UndoItem> items;
    for (statement.first(); !statement.eof(); statement.next()) {
        const auto field = [&](const char* name) -> const db::Field& {
            return statement.fieldByName(QLatin1String(name));
        };
        UndoItem item;
        // TIPO_LINHA must be non-empty, because front() reads its first character as the kind.
        item.kind = field("TIPO_LINHA").asString().front();
        // Only the date part of DATA is kept; the time of day is dropped.
        item.date = field("DATA").asDateTime().date();
        item.productCode = field("CODIGO_PRODUTO").asString();
        item.productName = field("DESCRICAO_PRODUTO").asString();
        item.partName = field("NOME_PARTE").asString();
        item.before = field("QUANTIDADE_ANTES").asFloat();
        item.written = field("QUANTIDADE_ESCRITA").asFloat();
        item.stored = field("QUANTIDADE_ATUAL").asFloat();
        item.conflict = field("CONFLITO").asInteger() != 0;
        item.undone = field("DESFEITA").asInteger() != 0;
        items.push_back(item);
    }
    return items;
}

} // namespace

// Maps each kind to the name the server stores. The empty result after the switch is reached only
// by a value outside the enum.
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

// Opens the statement rather than executing it because it returns a row. The id is read as a
// float, which is why operation ids are doubles throughout.
double markOperation(db::Connection& connection, OperationKind kind) {
    db::Query statement(connection);
    statement.setSql(markOperationStatement());
    statement.param(QStringLiteral("TIPO")).setText(operationKindName(kind));
    statement.open();
    return statement.fieldByName(QStringLiteral("OPERACAO")).asFloat();
}

// Binds the day and copies each row in the order the statement returns them. COTAS_ALTERADAS is
// narrowed to int.
std::vector<OperationSummary> dayOperations(db::Connection& connection, double dayId) {
    db::Query statement(connection);
    statement.setSql(quota::dayOperations());
    statement.param(QStringLiteral("ID_DISPONIBILIDADE_VENDA")).setFloat(dayId);
    statement.open();
    std::vector<OperationSummary> operations;
    for (statement.first(); !statement.eof(); statement.next()) {
        OperationSummary operation;
        operation.id = statement.fieldByName(QStringLiteral("ID_OPERACAO")).asFloat();
        operation.kind = statement.fieldByName(QStringLiteral("TIPO")).asString();
        operation.user = statement.fieldByName(QStringLiteral("USUARIO")).asString();
        operation.time = statement.fieldByName(QStringLiteral("DATA")).asDateTime();
        operation.quotasChanged =
            static_cast<int>(statement.fieldByName(QStringLiteral("COTAS_ALTERADAS")).asInteger());
        operation.undid = statement.fieldByName(QStringLiteral("ID_OPERACAO_DESFEITA")).asFloat();
        operations.push_back(operation);
    }
    return operations;
}

std::vector<UndoItem> previewUndo(db::Connection& connection, double operation, bool includeConflicts) {
    return runUndo(connection, operation, includeConflicts, true);
}

// Marking comes before the undo statement so that the undo's writes belong to an operation of kind
// Undo. If either step throws, commit is never reached.
std::vector<UndoItem> applyUndo(db::Connection& connection, double operation, bool includeConflicts) {
    db::Transaction transaction(connection);
    markOperation(connection, OperationKind::Undo);
    std::vector<UndoItem> items = runUndo(connection, operation, includeConflicts, false);
    transaction.commit();
    return items;
}

} // namespace quota
