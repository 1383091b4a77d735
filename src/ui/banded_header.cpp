#include "banded_header.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace ui {

BandedHeader::BandedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void BandedHeader::setBands(QStringList captions, QList<int> bandOfSection) {
    captions_ = std::move(captions);
    bandOfSection_ = std::move(bandOfSection);
    updateGeometry();
    viewport()->update();
}

QString BandedHeader::bandCaption(int logicalIndex) const {
    return captions_.value(bandOf(logicalIndex));
}

int BandedHeader::bandHeight() const {
    return hasBands() ? fontMetrics().height() + 6 : 0;
}

QSize BandedHeader::sizeHint() const {
    QSize hint = QHeaderView::sizeHint();
    hint.rheight() += bandHeight();
    return hint;
}

void BandedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // The column caption takes the part of the section under the band row.
    QHeaderView::paintSection(painter, rect.adjusted(0, bandHeight(), 0, 0), logicalIndex);
}

void BandedHeader::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    if (!hasBands())
        return;
    QPainter painter(viewport());
    // Consecutive visible sections of one band share one caption cell.
    const auto shown = [this](int visual) { return !isSectionHidden(logicalIndex(visual)); };
    for (int visual = 0; visual < count();) {
        if (!shown(visual)) {
            ++visual;
            continue;
        }
        const int band = bandOf(logicalIndex(visual));
        int last = visual;
        while (last + 1 < count() && shown(last + 1) && bandOf(logicalIndex(last + 1)) == band)
            ++last;
        const int left = sectionViewportPosition(logicalIndex(visual));
        const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = QRect(left, 0, right - left, bandHeight());
        option.text = captions_.value(band);
        option.textAlignment = Qt::AlignCenter;
        option.section = visual;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        visual = last + 1;
    }
}

} // namespace ui
