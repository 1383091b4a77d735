#include "filter_statement.h"

#include <QDate>
#include <QRegularExpression>

namespace framework {

std::vector<db::FieldDef> criteriaFields() {
    std::vector<db::FieldDef> fields;
    for (const char* name : {"CONECTOR", "CAMPO", "OPERADOR", "VALOR1", "VALOR2"})
        fields.push_back({QString::fromLatin1(name), db::FieldKind::String});
    return fields;
}

namespace {

bool isNumberLiteral(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(text).hasMatch();
}

QString dateLiteral(const QString& text) {
    // The short date form is dd/mm/yyyy; day and month may come without their leading zero.
    const QDate date = QDate::fromString(text, QStringLiteral("d/M/yyyy"));
    if (!date.isValid())
        throw InvalidDateError("Data Inválida!");
    return QStringLiteral("TO_DATE('%1', 'DD/MM/YYYY')").arg(date.toString(QStringLiteral("dd/MM/yyyy")));
}

// The values of a comma-separated list of literals: texts in single quotes (a doubled quote
// inside stands for one) and numbers. Anything else throws CriterionError.
QStringList listItems(const QString& list) {
    const CriterionError notAList("A lista não é uma lista de literais");
    QStringList items;
    qsizetype at = 0;
    const auto skipBlanks = [&] {
        while (at < list.size() && list.at(at).isSpace())
            ++at;
    };
    for (;;) {
        skipBlanks();
        if (at == list.size())
            throw notAList; // an empty list or an item missing after a comma
        if (list.at(at) == u'\'') {
            QString text;
            for (++at;; ++at) {
                if (at == list.size())
                    throw notAList;
                if (list.at(at) == u'\'') {
                    if (at + 1 < list.size() && list.at(at + 1) == u'\'') {
                        text.append(u'\'');
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
                text.append(list.at(at));
            }
            items.append(text);
        } else {
            const qsizetype start = at;
            while (at < list.size() && list.at(at) != u',' && !list.at(at).isSpace())
                ++at;
            const QString number = list.mid(start, at - start);
            if (!isNumberLiteral(number))
                throw notAList;
            items.append(number);
        }
        skipBlanks();
        if (at == list.size())
            return items;
        if (list.at(at) != u',')
            throw notAList;
        ++at;
    }
}

// Operators whose value is one literal of VALOR1, with the wildcards added around it.
struct SingleValueOperator {
    const char* word;
    const char* sql;
    const char* before;
    const char* after;
};

constexpr SingleValueOperator singleValueOperators[] = {
    {"IGUAL", "=", "", ""},        {"DIFERENTE", "<>", "", ""},     {"MAIOR", ">", "", ""},
    {"MAIOR IGUAL", ">=", "", ""}, {"MENOR", "<", "", ""},          {"MENOR IGUAL", "<=", "", ""},
    {"INICIADO", "LIKE", "", "%"}, {"FINALIZADO", "LIKE", "%", ""}, {"CONTENDO", "LIKE", "%", "%"},
};

// The SQL operator and value text of a criterion, "op value".
QString condition(const FilterCriterion& criterion, db::FieldKind kind) {
    const QString word = criterion.operador.trimmed();
    const QString first = criterion.valor1.trimmed();
    for (const SingleValueOperator& form : singleValueOperators) {
        if (word == QLatin1String(form.word))
            return QStringLiteral("%1 %2").arg(
                QLatin1String(form.sql),
                valueLiteral(kind, QLatin1String(form.before) + first + QLatin1String(form.after)));
    }
    if (word == QLatin1String("ENTRE"))
        return QStringLiteral("BETWEEN %1 AND %2")
            .arg(valueLiteral(kind, first), valueLiteral(kind, criterion.valor2.trimmed()));
    if (word == QLatin1String("DENTRO"))
        return QStringLiteral("IN %1").arg(inListText(kind, first));
    if (word == QLatin1String("NULO"))
        return QStringLiteral("IS NULL ");
    throw CriterionError("Operador desconhecido: " + word.toStdString());
}

QString connectorSql(const QString& conector) {
    const QString word = conector.trimmed();
    if (word == QLatin1String("E"))
        return QStringLiteral("AND");
    if (word == QLatin1String("OU"))
        return QStringLiteral("OR");
    throw CriterionError("Conector desconhecido: " + word.toStdString());
}

} // namespace

QString textLiteral(const QString& text) {
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    if (!quoted.contains(u'\\'))
        return u'\'' + quoted + u'\'';
    // An escape string reads a backslash the same way under every setting of
    // standard_conforming_strings; a plain literal would not.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    return QStringLiteral("E'") + quoted + u'\'';
}

QString valueLiteral(db::FieldKind kind, const QString& value) {
    switch (kind) {
    case db::FieldKind::String:
        return textLiteral(value);
    case db::FieldKind::DateTime:
        return dateLiteral(value);
    case db::FieldKind::Number:
    case db::FieldKind::Blob:
        break;
    }
    if (!isNumberLiteral(value))
        throw CriterionError("Valor não numérico: " + value.toStdString());
    return value;
}

QString inListText(db::FieldKind kind, const QString& list) {
    QStringList literals;
    for (const QString& item : listItems(list)) {
        try {
            literals.append(valueLiteral(kind, item));
        } catch (const InvalidDateError& error) {
            // Inside a list a bad date is a list that does not read, not a date to retype.
            throw CriterionError(error.what());
        }
    }
    return u'(' + literals.join(QStringLiteral(", ")) + u')';
}

QString criterionLine(const FilterCriterion& criterion, bool firstRow, const FieldKindLookup& kindOf) {
    const QString field = criterion.campo.trimmed();
    const std::optional<db::FieldKind> kind = kindOf(field);
    if (!kind)
        throw CriterionError("Campo desconhecido: " + field.toStdString());
    const QString connector = firstRow ? QString() : connectorSql(criterion.conector);
    return connector + QStringLiteral("  ") + quotedIdentifier(field) + u' ' + condition(criterion, *kind);
}

MarkedStatement splitAtMarkers(const QStringList& lines) {
    MarkedStatement statement{lines, {}};
    const auto [where, orderBy] = findMarkers(lines);
    if (orderBy >= 0) {
        statement.tail = lines.mid(orderBy);
        statement.body = lines.first(orderBy);
    }
    if (where >= 0 && where < statement.body.size())
        statement.body = statement.body.first(where);
    return statement;
}

QStringList whereBlock(const std::vector<FilterCriterion>& criteria, const FieldKindLookup& kindOf) {
    QStringList lines;
    for (const FilterCriterion& criterion : criteria) {
        const bool firstRow = lines.isEmpty();
        if (firstRow)
            lines << kWhereMarker << QStringLiteral("WHERE ");
        lines << criterionLine(criterion, firstRow, kindOf);
    }
    return lines;
}

QStringList probeStatement(const QStringList& candidate) {
    // Appending "AND 1 = 0" would bind only to the last criterion when an OR comes before
    // it, so the whole candidate goes inside the condition that keeps every row out.
    return QStringList{QStringLiteral("SELECT * FROM (")} + candidate +
           QStringList{QStringLiteral(") QryTeste WHERE 1 = 0")};
}

} // namespace framework
