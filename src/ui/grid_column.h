#pragma once

#include <QString>

namespace ui {

// A column of a data grid: the field it shows and how.
struct GridColumn {
    QString name;
    QString fieldName;
    QString caption;
    int width = 80;
    bool visible = true;
    bool readOnly = true;
    // Numbers: a pattern such as "###,###,##0"; empty shows the value as it is.
    QString displayFormat;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

} // namespace ui
