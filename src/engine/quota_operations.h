#pragma once

namespace db {
class Connection;
}

#include <QString>

// Operations: every write of quotas is one operation of the server (a transaction with its
// kind, login, time and company), and the history rows it made name it.
namespace quota {

enum class OperationKind { Save, Import, Copy, Split, Plan, CarryOver, Undo };

// The kind as the server stores it ('gravacao', 'importacao', ...).
QString operationKindName(OperationKind kind);

// Names the kind of the operation of the transaction open on the connection (the server
// creates the operation when the transaction has none yet) and returns its id. Called first
// in every transaction that writes quotas.
double markOperation(db::Connection& connection, OperationKind kind);

} // namespace quota
