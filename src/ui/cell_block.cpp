#include "cell_block.h"

#include <utility>

namespace ui {

namespace {

bool lineEndAt(const QString& text, qsizetype at) {
    return text[at] == u'\n' || text[at] == u'\r';
}

// Past the line end at `at` ("\r\n" counts as one).
qsizetype afterLineEnd(const QString& text, qsizetype at) {
    return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? at + 2 : at + 1;
}

// The end of a quoted cell opening at `at`: the index of its closing quote, -1 when the
// quote never closes (the cell is then read as plain text).
qsizetype closingQuote(const QString& text, qsizetype at) {
    for (qsizetype each = at + 1; each < text.size(); ++each) {
        if (text[each] != u'"')
            continue;
        if (each + 1 < text.size() && text[each + 1] == u'"') {
            ++each;
            continue;
        }
        return each;
    }
    return -1;
}

} // namespace

CellBlock readCellBlock(const QString& text) {
    CellBlock block;
    QStringList row;
    QString cell;
    qsizetype at = 0;
    while (at < text.size()) {
        if (cell.isEmpty() && text[at] == u'"') {
            const qsizetype closing = closingQuote(text, at);
            if (closing > at) {
                cell =
                    text.mid(at + 1, closing - at - 1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
                at = closing + 1;
                continue;
            }
        }
        if (text[at] == u'\t') {
            row.append(std::exchange(cell, {}));
            ++at;
        } else if (lineEndAt(text, at)) {
            row.append(std::exchange(cell, {}));
            block.append(std::exchange(row, {}));
            at = afterLineEnd(text, at);
        } else {
            cell.append(text[at]);
            ++at;
        }
    }
    // The last row, unless the text ended with its line end.
    if (!text.isEmpty() && !lineEndAt(text, text.size() - 1)) {
        row.append(cell);
        block.append(row);
    }
    return block;
}

QString writeCellBlock(const CellBlock& block) {
    QString text;
    for (const QStringList& row : block) {
        QStringList cells;
        for (const QString& cell : row) {
            const bool quoted =
                cell.contains(u'\t') || cell.contains(u'\n') || cell.contains(u'\r') || cell.contains(u'"');
            cells.append(quoted ? u'"' + QString(cell).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
                                      u'"'
                                : cell);
        }
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

} // namespace ui
