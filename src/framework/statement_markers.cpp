#include "statement_markers.h"

namespace framework {

QString quotedIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QStringList orderedByField(QStringList lines, const QString& fieldName) {
    qsizetype marker = -1;
    for (qsizetype line = lines.size() - 1; line >= 1; --line) {
        if (lines[line].contains(kOrderByMarker)) {
            marker = line;
            break;
        }
    }
    const auto hasWhereMarker = [&lines] {
        for (qsizetype line = 1; line < lines.size(); ++line) {
            if (lines[line].contains(kWhereMarker))
                return true;
        }
        return false;
    };
    if (marker >= 0)
        lines.erase(lines.begin() + marker, lines.end());
    else if (!hasWhereMarker())
        // A second WHERE marker after a filter would make the next filter keep the old one.
        lines.append(kWhereMarker);
    lines.append(kOrderByMarker);
    lines.append(QStringLiteral("ORDER BY ") + quotedIdentifier(fieldName));
    return lines;
}

} // namespace framework
