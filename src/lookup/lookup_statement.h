#pragma once

#include <QString>
#include <QStringList>

// The statement texts of the lookup dialogs. What the user types only ever becomes a string
// literal (single quotes, inner quotes doubled) and field names only ever quoted
// identifiers, so no search changes what the statement does; the statement a screen hands
// over is the screen's own code and is used as given.
namespace lookup {

// How the search compares letter case.
enum class CaseOption { Upper, Lower, Identical };

// The operator words of the search list; any other operator is a comparison operator
// written as it is ("=", "<", "<=", ">", ">=", "<>").
inline const QString kContaining = QStringLiteral("Contendo");
inline const QString kStartingWith = QStringLiteral("Iniciado");
inline const QString kEndingWith = QStringLiteral("Finalizado");

// The condition on a column expression for an operator and a search value: the value,
// trimmed of outer blanks, always travels as a string literal.
QString predicate(const QString& operador, const QString& valor);

// The column expression and the search value for a case option. The column is compared as
// text wherever a text comparison is asked for, so numbers and dates can be searched too.
QString columnExpression(const QString& fieldName, CaseOption caseOption, const QString& operador);
QString searchValue(const QString& typed, CaseOption caseOption);

// The caller's statement wrapped for searching and sorting: the statement inside a derived
// table, the WHERE and ORDER BY marker lines, and an ORDER BY line when orderField is given.
QStringList wrappedStatement(const QString& sql, const QString& orderField);

// The lines with their search line replaced by "WHERE <condition>": the former search line
// goes, the ORDER BY marker and whatever ordering follows it stay.
QStringList withSearchLine(QStringList lines, const QString& condition);

// A statement's single-line text re-ordered by a field for a title click: the ordering the
// text had goes, the filter stays, and clicks on the same field alternate ascending and
// descending.
QString sortedStatementText(const QString& text, const QString& fieldName);

} // namespace lookup
