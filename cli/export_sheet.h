#pragma once

#include "db/dataset.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace cli {

// One column of an exported sheet: the dataset's field, its caption, the band it stands
// under (an index into SheetLayout::bands; -1 for none) and the grid's display format
// ("###,###,##0"), which becomes the cells' number format.
struct SheetColumn {
    QString field;
    QString caption;
    int band = -1;
    QString format;
};

struct SheetLayout {
    QStringList bands;
    std::vector<SheetColumn> columns;
};

// One worksheet of an exported workbook: its name (as Excel takes one: up to 31 characters,
// none of : \ / ? * [ ]), how its columns show and the dataset it lists.
struct ExportedSheet {
    QString name;
    SheetLayout layout;
    const db::Dataset* rows = nullptr;
};

// Writes the sheets, in their order, into one new workbook; each lists every row of its
// dataset, in its order, as the grids export what they show: a row of band captions (each over
// the first of its columns), a row of column captions, then the values; numbers stay numbers
// with their column's format, the rest is text. The format is told by the file's extension
// (.xlsx or .xls). Throws Failure with kWorkbookFault when the file cannot be written or a
// sheet's rows do not fit the format; nothing is written then.
void writeWorkbook(const QString& file, const std::vector<ExportedSheet>& sheets);

} // namespace cli
