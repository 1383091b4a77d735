#pragma once

#include <QString>
#include <QStringList>

namespace framework {

// List statements end with two marker lines: what follows "/* Clausula WHERE */" is the
// filter, what follows "/* Clausula ORDER BY */" the ordering.
inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// A field name as a quoted identifier: in double quotes, inner double quotes doubled.
QString quotedIdentifier(const QString& name);

// Replaces the statement's ordering by one on the field: everything from the last ORDER BY
// marker (the first line never counts as one) goes, or, when there was none, a WHERE marker
// is added unless the statement already has one; then the ORDER BY marker and
// "ORDER BY <field>" follow.
QStringList orderedByField(QStringList lines, const QString& fieldName);

} // namespace framework
