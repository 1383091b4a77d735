#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// What a grid column's filter lets through, judged on the text the cell shows: one of the
// chosen values (any value when none is chosen) and, when a search text is given, a text
// containing it, case and accents aside ("agua" finds "Água"). Empty: every row passes.
struct ColumnFilter {
    QStringList values;
    QString search;

    bool isEmpty() const { return values.isEmpty() && search.isEmpty(); }
    bool passes(const QString& shown) const;
};

// A text folded for searching: lower case, without accents.
QString searchFolded(const QString& text);

} // namespace ui
