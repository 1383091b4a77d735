/*
 * Rewrites a statement written with ":NAME" parameters into the server's "$n" form in one
 * left-to-right scan. parseParameters walks the text and copies quoted runs, line and block
 * comments and dollar-quoted bodies whole, using skipQuoted and dollarTagAt to find where each
 * ends. Each other ":NAME" becomes "$n", where n is one past the name's place in the list the scan
 * builds as it meets new names. No state outlives a call.
 */
#include "statement_parameters.h"

namespace db {

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Index just past a quoted run that starts at `start` with `quote`; a doubled quote
// inside stands for itself. An unterminated run ends with the text.
qsizetype skipQuoted(const QString& text, qsizetype start, QChar quote) {
    // Start past the opening quote so that it is not taken for the closing one.
    qsizetype i = start + 1;
    while (i < text.size()) {
        if (text[i] == quote) {
            // A doubled quote is stepped over as a pair: in 'it''s' the scan passes the two quotes
            // together and stops only at the last one.
            if (i + 1 < text.size() && text[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return text.size();
}

// A dollar quote tag ($$ or $tag$) starting at `start`, or an empty string.
QString dollarTagAt(const QString& text, qsizetype start) {
    qsizetype i = start + 1;
    // A tag body takes the same characters as a parameter name: letters, digits and underscore.
    while (i < text.size() && (text[i].isLetterOrNumber() || text[i] == u'_'))
        ++i;
    if (i < text.size() && text[i] == u'$') {
        // The tag keeps both dollar signs, so "$$" gives a two-character tag and "$body$" a
        // six-character one; the body then ends at the next copy of exactly that text.
        const QString tag = text.mid(start, i - start + 1);
        // "$1" style positional markers are not tags.
        if (tag.size() > 2 && tag[1].isDigit())
            return {};
        return tag;
    }
    return {};
}

} // namespace

ParsedStatement parseParameters(const QString& statement) {
    ParsedStatement parsed;
    QString& out = parsed.serverText;
    out.reserve(statement.size());
    const qsizetype size = statement.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = statement[i];
        // String literals and quoted identifiers escape their quote by doubling it, so one routine
        // ends both, and any colon inside them is copied as written.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = skipQuoted(statement, i, c);
            out += QStringView(statement).mid(i, end - i);
            i = end;
        } else if (c == u'-' && i + 1 < size && statement[i + 1] == u'-') {
            // A line comment ends before its newline; the newline itself is copied by the
            // plain-character branch on the next turn.
            qsizetype end = statement.indexOf(u'\n', i);
            end = end < 0 ? size : end;
            out += QStringView(statement).mid(i, end - i);
            i = end;
        } else if (c == u'/' && i + 1 < size && statement[i + 1] == u'*') {
            qsizetype end = statement.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? size : end + 2;
            out += QStringView(statement).mid(i, end - i);
            i = end;
        } else if (c == u'$' && !dollarTagAt(statement, i).isEmpty()) {
            const QString tag = dollarTagAt(statement, i);
            // The closing tag is sought after the opening one so that the opening tag does not
            // match itself; with no closing tag the body runs to the end.
            qsizetype end = statement.indexOf(tag, i + tag.size());
            end = end < 0 ? size : end + tag.size();
            out += QStringView(statement).mid(i, end - i);
            i = end;
        } else if (c == u':' && i + 1 < size && statement[i + 1] == u':') {
            out += QStringLiteral("::");
            i += 2;
        } else if (c == u':' && i + 1 < size && isNameChar(statement[i + 1])) {
            qsizetype end = i + 1;
            while (end < size && isNameChar(statement[end]))
                ++end;
            const QString name = statement.mid(i + 1, end - i - 1);
            qsizetype index = -1;
            for (qsizetype n = 0; n < parsed.names.size(); ++n) {
                // Names match in any letter case: "A = :id OR B = :ID" gives names ["id"], and
                // both become "$1".
                if (parsed.names[n].compare(name, Qt::CaseInsensitive) == 0) {
                    index = n;
                    break;
                }
            }
            if (index < 0) {
                parsed.names.append(name);
                index = parsed.names.size() - 1;
            }
            // Markers count from 1, so the first name in the list is "$1".
            out += u'$';
            out += QString::number(index + 1);
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return parsed;
}

} // namespace db
