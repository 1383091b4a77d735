#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace db {
class Connection;
}

// Operations: every write of quotas is one operation of the server (a transaction with its
// kind, login, time and company), and the history rows it made name it. An operation can be
// undone: every quota it changed goes back to what it was, written as a save writes.
namespace quota {

enum class OperationKind { Save, Import, Copy, Split, Plan, CarryOver, Undo };

// The kind as the server stores it ('gravacao', 'importacao', ...).
QString operationKindName(OperationKind kind);

// Names the kind of the operation of the transaction open on the connection (the server
// creates the operation when the transaction has none yet) and returns its id. Called first
// in every transaction that writes quotas.
double markOperation(db::Connection& connection, OperationKind kind);

// One operation as a day's list shows it.
struct OperationSummary {
    double id = 0;
    // The server's kind ('gravacao', ...).
    QString kind;
    QString user;
    QDateTime time;
    // How many of the day's quotas it changed.
    int quotasChanged = 0;
    // For an undo, the operation it undid; 0 otherwise.
    double undid = 0;
};

// The operations that changed quotas of a day, latest first; none for a day the login may not
// work with.
std::vector<OperationSummary> dayOperations(db::Connection& connection, double dayId);

// One quota an operation changed, as its undo reads it.
struct UndoItem {
    // 'P' a product quota, 'R' a region's, 'S' a sector's.
    QChar kind;
    QDate date;
    QString productCode;
    QString productName;
    // The region or sector; empty for a product quota.
    QString partName;
    double before = 0;
    double written = 0;
    double stored = 0;
    // Changed again since the operation: stored is not what it wrote.
    bool conflict = false;
    // Written back (or, in a preview, would be).
    bool undone = false;
};

// What an undo of the operation writes back, read without writing anything. Throws the
// server's one-line refusal when the login may not undo it.
std::vector<UndoItem> previewUndo(db::Connection& connection, double operation, bool includeConflicts);

// The undo written in one transaction of its own, as an operation of kind 'desfazer': every
// quota back to what it was before the operation, conflicts only when included; all or
// nothing. Returns the quotas as they were judged.
std::vector<UndoItem> applyUndo(db::Connection& connection, double operation, bool includeConflicts);

} // namespace quota
