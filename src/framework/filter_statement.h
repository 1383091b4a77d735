#pragma once

#include "db/dataset.h"
#include "db/value.h"
#include "statement_markers.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

// Turning filter criteria into the WHERE block of a list statement. Whatever the user types
// only ever becomes a literal: texts in single quotes with inner quotes doubled, numbers
// checked to read as numbers, dates read as dd/mm/yyyy and written through TO_DATE, field
// names taken from the list query's own fields and quoted as identifiers.
namespace framework {

// One row of the criteria table, as the user left it.
struct FilterCriterion {
    QString conector;
    QString campo;
    QString operador;
    QString valor1;
    QString valor2;
};

// The five text columns of a criteria table (CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2),
// for the filter window's table and the list screen's copy of the last criteria.
std::vector<db::FieldDef> criteriaFields();

// A criterion that cannot become a condition (a value that is not a number for a number
// field, an IN list that is not a list of literals, a field or operator the filter does not
// know). The filter refuses it as it refuses a statement the database rejects.
class CriterionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value of a date field that does not read as dd/mm/yyyy.
class InvalidDateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kind of a field of the list query by name, none when it has no such field.
using FieldKindLookup = std::function<std::optional<db::FieldKind>(const QString& fieldName)>;

// A text in single quotes, inner single quotes doubled.
QString textLiteral(const QString& text);
// The literal of a value for a field of that kind. Throws CriterionError for a number
// field's value that is not a number and InvalidDateError for a date field's value that is
// not a date.
QString valueLiteral(db::FieldKind kind, const QString& value);
// "(" literals ")" for a comma-separated list of numbers and quoted texts, each item
// written as a literal of the field's kind. Anything else throws CriterionError.
QString inListText(db::FieldKind kind, const QString& list);

// The condition line of one criterion: connector (none on the first row), two blanks, the
// quoted field, the SQL operator and the value text.
QString criterionLine(const FilterCriterion& criterion, bool firstRow, const FieldKindLookup& kindOf);

// A list statement split at its markers: `body` is the statement without its filter and
// sort order, `tail` the ORDER BY marker and what follows it. A marker on the first line
// does not count.
struct MarkedStatement {
    QStringList body;
    QStringList tail;
};
MarkedStatement splitAtMarkers(const QStringList& lines);

// The WHERE marker, "WHERE " and one line per criterion in table order, joined with AND and
// OR without parentheses (AND binds first); nothing for no criteria.
QStringList whereBlock(const std::vector<FilterCriterion>& criteria, const FieldKindLookup& kindOf);

// The candidate statement wrapped so that it returns no rows while the server still parses,
// plans and type-checks all of it.
QStringList probeStatement(const QStringList& candidate);

} // namespace framework
