#pragma once

#include <QString>
#include <QStringList>

namespace framework {

// List statements end with two marker lines: what follows "/* Clausula WHERE */" is the
// filter, what follows "/* Clausula ORDER BY */" the ordering.
inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// The lines that hold the markers of a list statement: the last holding each, -1 when none
// does. The first line is the statement's own SELECT line: a marker there does not count.
// Every reader of the markers finds them here.
struct MarkerLines {
    qsizetype where = -1;
    qsizetype orderBy = -1;
};
MarkerLines findMarkers(const QStringList& lines);

// A field name as a quoted identifier: in double quotes, inner double quotes doubled.
QString quotedIdentifier(const QString& name);

// Replaces the statement's ordering by one on the field: everything from the last ORDER BY
// marker (not on the first line) goes, or, when there was none, a WHERE marker
// is added unless the statement already has one; then the ORDER BY marker and
// "ORDER BY <field>" follow.
QStringList orderedByField(QStringList lines, const QString& fieldName);

} // namespace framework
