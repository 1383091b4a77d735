/*
 * Builds the SQL pieces used for lookup searching and ordering. predicate, columnExpression and
 * searchValue make up one search condition. wrappedStatement places a screen's statement inside a
 * derived table, followed by marker lines. withSearchLine sets the WHERE line at the where marker,
 * and sortedStatementText rewrites a statement's one-line text when a title is clicked.
 */
#include "lookup_statement.h"

#include "framework/filter_statement.h"
#include "framework/statement_markers.h"

namespace lookup {

namespace {

bool isPatternOperator(const QString& operador) {
    return operador == kContaining || operador == kStartingWith || operador == kEndingWith;
}

} // namespace

QString predicate(const QString& operador, const QString& valor) {
    const QString value = valor.trimmed();
    // Example: operator "Contendo" with value "  abc " gives LIKE '%abc%'; "Iniciado" gives LIKE
    // 'abc%' and "Finalizado" gives LIKE '%abc'.
    if (operador == kContaining)
        return QStringLiteral("LIKE ") + framework::textLiteral(u'%' + value + u'%');
    if (operador == kStartingWith)
        return QStringLiteral("LIKE ") + framework::textLiteral(value + u'%');
    if (operador == kEndingWith)
        return QStringLiteral("LIKE ") + framework::textLiteral(u'%' + value);
    // Any other operator is written as given: ">=" with "10" gives >= '10', so the server compares
    // the column with a text literal.
    return operador + u' ' + framework::textLiteral(value);
}

QString columnExpression(const QString& fieldName, CaseOption caseOption, const QString& operador) {
    const QString column = framework::quotedIdentifier(fieldName);
    switch (caseOption) {
    case CaseOption::Upper:
        // Upper and Lower always cast the column to text, so under these options even "=" compares
        // text.
        return QStringLiteral("Upper(") + column + QStringLiteral("::text)");
    case CaseOption::Lower:
        return QStringLiteral("Lower(") + column + QStringLiteral("::text)");
    case CaseOption::Identical:
        break;
    }
    // A comparison keeps the column's own type, so numbers compare as numbers.
    return isPatternOperator(operador) ? column + QStringLiteral("::text") : column;
}

QString searchValue(const QString& typed, CaseOption caseOption) {
    switch (caseOption) {
    case CaseOption::Upper:
        // Mirrors columnExpression: with Upper, typed "abc" becomes "ABC" to meet
        // Upper(column::text).
        return typed.toUpper();
    case CaseOption::Lower:
        return typed.toLower();
    case CaseOption::Identical:
        break;
    }
    return typed;
}

QStringList wrappedStatement(const QString& sql, const QString& orderField) {
    // The server wants a name for a derived table.
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") pesquisa"),
                      framework::kWhereMarker, framework::kOrderByMarker};
    // Without orderField the ORDER BY marker stays the last line and nothing orders the rows.
    if (!orderField.isEmpty())
        lines.append(QStringLiteral("ORDER BY ") + framework::quotedIdentifier(orderField.trimmed()));
    return lines;
}

QStringList withSearchLine(QStringList lines, const QString& condition) {
    auto [where, orderBy] = framework::findMarkers(lines);
    // Without a where marker, the search line goes just before the ORDER BY marker, or at the end
    // if there is no such marker. When both markers exist, the lines between them go first: for
    // [W, "WHERE x", O, "ORDER BY y"], W and "WHERE x" are erased and the result is [W, "WHERE
    // cond", O, "ORDER BY y"].
    if (where < 0)
        where = orderBy < 0 ? lines.size() : orderBy;
    else if (orderBy > where)
        lines.erase(lines.begin() + where, lines.begin() + orderBy);
    // Inserting the marker again lets a later search find and replace this line the same way.
    lines.insert(where, framework::kWhereMarker);
    lines.insert(where + 1, QStringLiteral("WHERE ") + condition);
    return lines;
}

QString sortedStatementText(const QString& text, const QString& fieldName) {
    static const QString whereWord = QStringLiteral("where");
    static const QString orderByWord = QStringLiteral("order by");
    const QString lower = text.toLower();
    // Both positions come from a lower-cased copy, so the words match in any case; each is the
    // first occurrence in the whole text.
    const qsizetype where = lower.indexOf(whereWord);
    const qsizetype orderBy = lower.indexOf(orderByWord);
    // The text ends with a line break that neither part takes.
    const qsizetype end = text.endsWith(u'\n') ? text.size() - 1 : text.size();
    const auto part = [&text](qsizetype from, qsizetype to) {
        return from < to ? text.mid(from, to - from) : QString();
    };

    // head is everything before the first of the two words, or the whole text when neither occurs.
    const qsizetype headEnd = where >= 0 ? where : (orderBy >= 0 ? orderBy : text.size());
    const QString head = text.left(headEnd);
    const QString wherePart =
        where >= 0 ? part(where + whereWord.size() + 1, orderBy > where ? orderBy : end) : QString();
    const QString orderPart = orderBy >= 0 ? part(orderBy + orderByWord.size() + 1, end) : QString();

    const QString column = framework::quotedIdentifier(fieldName);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const QString direction = text.contains(QStringLiteral(" order by ") + column + ascending)
                                  ? QStringLiteral(" DESC /* ORDER DESC */")
                                  : ascending;
    QString sorted = head;
    if (!wherePart.isEmpty())
        sorted += QStringLiteral(" where ") + wherePart.trimmed();
    // When the old ordering text is exactly the bare quoted column, the result carries no ORDER BY
    // at all.
    if (orderPart != column)
        sorted += QStringLiteral(" order by ") + column + direction;
    return sorted;
}

} // namespace lookup
