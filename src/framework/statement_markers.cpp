/*
 * Finds the marker lines of a list statement and rewrites its ordering. orderedByField goes
 * through findMarkers, so both see the same markers.
 */
#include "statement_markers.h"

namespace framework {

MarkerLines findMarkers(const QStringList& lines) {
    MarkerLines found;
    // Scanning back from the last line finds the last line holding each marker. The scan stops
    // once both are found and never reaches index 0.
    for (qsizetype line = lines.size() - 1; line >= 1; --line) {
        if (found.orderBy < 0 && lines[line].contains(kOrderByMarker))
            found.orderBy = line;
        if (found.where < 0 && lines[line].contains(kWhereMarker))
            found.where = line;
        if (found.orderBy >= 0 && found.where >= 0)
            break;
    }
    return found;
}

QString quotedIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QStringList orderedByField(QStringList lines, const QString& fieldName) {
    const MarkerLines markers = findMarkers(lines);
    // The old ordering goes from its marker to the end, the marker included, and a new one
    // replaces it.
    if (markers.orderBy >= 0)
        lines.erase(lines.begin() + markers.orderBy, lines.end());
    else if (markers.where < 0)
        // A second WHERE marker after a filter would make the next filter keep the old one.
        lines.append(kWhereMarker);
    lines.append(kOrderByMarker);
    lines.append(QStringLiteral("ORDER BY ") + quotedIdentifier(fieldName));
    return lines;
}

} // namespace framework
