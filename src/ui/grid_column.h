#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace ui {

enum class SortOrder { None, Ascending, Descending };

// A column of a data grid: the field it shows and how.
struct GridColumn {
    QString name;
    QString fieldName;
    QString caption;
    int width = 80;
    bool visible = true;
    bool readOnly = true;
    // Why a read-only column takes no value, told when a paste or a fill down meets it; empty
    // says it is read-only.
    QString readOnlyReason;
    // Shown as a check box, ticked for a non-zero number; ticking stores 1, unticking 0.
    bool checkBox = false;
    // Keyboard navigation (Tab, arrows) passes over columns that are not focusable.
    bool focusable = true;
    // Whether the user may sort or filter the grid by this column.
    bool sortingAllowed = true;
    bool filteringAllowed = true;
    // The order the grid shows its rows in by this column; shown as the header's indicator.
    SortOrder sortOrder = SortOrder::None;
    // A group column: its text shows on the first row of each run of rows with the same
    // value (and the same values in the group columns before it), blank on the others.
    bool groupsRows = false;
    // The band whose caption spans this column in a banded grid, -1 for none.
    int band = -1;
    // Numbers: a pattern such as "###,###,##0"; empty shows the value as it is.
    QString displayFormat;
    // Unset: numbers to the right, everything else to the left.
    std::optional<Qt::Alignment> alignment;
    // The background of the column's cells that are not selected; unset: the grid's own.
    std::optional<QColor> background;
};

} // namespace ui
