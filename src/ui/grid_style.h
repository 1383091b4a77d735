#pragma once

#include <QColor>
#include <QFont>

namespace ui {

struct CellStyle {
    QColor background;
    QColor text;
    QFont font;
};

// The look of a data grid's parts, as a style sheet of the shared style repository gives it.
struct GridStyleSheet {
    QString caption;
    CellStyle content, contentEven, contentOdd, inactive, selection, footer, group, groupByBox, header,
        indicator, preview, bandHeader;
};

} // namespace ui
