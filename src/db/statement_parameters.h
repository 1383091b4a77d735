#pragma once

#include <QString>
#include <QStringList>

namespace db {

// A statement written with named parameters (":NAME"), rewritten for the server with
// positional markers ($1, $2, ...). Every occurrence of a name, in any letter case, takes
// the same marker. Text inside quotes, quoted identifiers, dollar-quoted bodies and
// comments is copied untouched; "::" (a cast) and ":=" are not parameters.
struct ParsedStatement {
    QString serverText;
    // Distinct names in order of first appearance, as first written; the marker of
    // names[i] is $(i + 1).
    QStringList names;
};

ParsedStatement parseParameters(const QString& statement);

} // namespace db
