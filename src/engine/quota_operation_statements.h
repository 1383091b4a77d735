#pragma once

#include <QString>
#include <QStringList>

// The statements of the operations and their undo. Parameters are bound by name (`:NAME`).
namespace quota {

// Names the kind (TIPO) of the current transaction's operation; OPERACAO is its id.
QString markOperationStatement();

} // namespace quota
