#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ui {

// A rectangle of cell texts as spreadsheets exchange it through the clipboard: one line per
// row, cells separated by tabs. A cell holding a tab, a line end or a double quote travels
// between double quotes, its own quotes doubled.
using CellBlock = QList<QStringList>;

// Reads clipboard text into rows of cells. Line ends are "\n" or "\r\n"; the line end after
// the last row is not a row of its own. Each row keeps the cells it has.
CellBlock readCellBlock(const QString& text);

// Writes rows of cells as clipboard text, each row ended by "\n".
QString writeCellBlock(const CellBlock& block);

} // namespace ui
