#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

namespace framework {

// A text printed on a band: a fixed caption, or the value of a data set field on the row
// being printed when fieldName is set. Positions are pixels from the band's top left.
struct ReportText {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QString caption;
    QString fieldName;
    Qt::Alignment alignment = Qt::AlignLeft;
    // Printed against the band's right edge, wherever its left is.
    bool rightToBand = false;
    double points = 10;
    bool bold = false;
    bool enabled = true;
    // Transparent prints over the band's colour.
    QColor background = Qt::transparent;
};

struct ReportPicture {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QImage picture;
    bool enabled = true;
    // 1 once the company logo was loaded into it.
    int tag = 0;
};

// A horizontal line across a band, at its top or at its bottom.
struct ReportRule {
    bool enabled = true;
};

// A band of the page: its height, its colour and, for bands laid out at run time, its texts.
struct ReportBand {
    int height = 0;
    QColor color = Qt::white;
    QList<ReportText> texts;
};

} // namespace framework
