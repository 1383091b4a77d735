#include "banded_header.h"

#include <QMouseEvent>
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

void BandedHeader::setFilterButtons(QList<FilterButton> buttons) {
    filterButtons_ = std::move(buttons);
    viewport()->update();
}

namespace {
constexpr int kFilterButtonWidth = 14;
}

QRect BandedHeader::filterButtonRect(int logicalIndex) const {
    if (filterButton(logicalIndex) == FilterButton::None || isSectionHidden(logicalIndex))
        return {};
    const int right = sectionViewportPosition(logicalIndex) + sectionSize(logicalIndex);
    return QRect(right - kFilterButtonWidth - 1, bandHeight(), kFilterButtonWidth, height() - bandHeight());
}

void BandedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // The column caption takes the part of the section under the band row. The base leaves the
    // painter clipped to nothing: what is drawn after it starts from the state it was given.
    painter->save();
    QHeaderView::paintSection(painter, rect.adjusted(0, bandHeight(), 0, 0), logicalIndex);
    painter->restore();
    const FilterButton button = filterButton(logicalIndex);
    if (button == FilterButton::None)
        return;
    // A small arrow at the section's right end, drawn in the caption's own colour so that it
    // stands out wherever the style draws captions; in the highlight colour while the column
    // filters the rows.
    const QRect area(rect.right() - kFilterButtonWidth, rect.top() + bandHeight(), kFilterButtonWidth,
                     rect.height() - bandHeight());
    const QPointF centre = QRectF(area).center();
    const QPolygonF arrow(
        {centre + QPointF(-4.5, -2.5), centre + QPointF(4.5, -2.5), centre + QPointF(0, 2.5)});
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor colour = button == FilterButton::Active ? palette().color(QPalette::Highlight)
                                                         : palette().color(QPalette::ButtonText);
    painter->setPen(QPen(colour, 1));
    painter->setBrush(colour);
    painter->drawPolygon(arrow);
    painter->restore();
}

void BandedHeader::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int section = logicalIndexAt(event->position().toPoint());
        if (section >= 0 && filterButtonRect(section).contains(event->position().toPoint())) {
            emit filterRequested(section);
            event->accept();
            return;
        }
    }
    QHeaderView::mousePressEvent(event);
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
