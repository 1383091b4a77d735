#pragma once

#include "spreadsheet/sheet_writer.h"

#include <QString>
#include <QVariant>

// A value as an exported workbook cell: numbers as number cells in the column's number format,
// dates and times as dated number cells, anything else as the text the grid shows with the
// column's display pattern; null as an empty cell.
spreadsheet::OutputCell exportCell(const QVariant& value, const QString& pattern,
                                   spreadsheet::NumberFormatId numberFormat,
                                   spreadsheet::SheetWriter& writer);
