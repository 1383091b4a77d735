#pragma once

#include <QHeaderView>
#include <QStringList>

namespace ui {

// A horizontal header that paints a row of band captions above the column captions. A
// band spans the sections whose band index is its own; sections of no band (-1) leave
// their part of the band row empty. A section may carry a filter button at its right end:
// a press on it asks for the section's filter instead of clicking the section.
class BandedHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit BandedHeader(QWidget* parent = nullptr);

    // Band captions by index, and the band of each logical section.
    void setBands(QStringList captions, QList<int> bandOfSection);
    bool hasBands() const { return !captions_.isEmpty(); }
    // The caption of the band above a logical section, empty when it has none.
    QString bandCaption(int logicalIndex) const;

    QSize sizeHint() const override;

    enum class FilterButton { None, Available, Active };
    void setFilterButtons(QList<FilterButton> buttons);
    FilterButton filterButton(int logicalIndex) const {
        return filterButtons_.value(logicalIndex, FilterButton::None);
    }
    // Where a section's filter button is, in the header's coordinates (empty without one).
    QRect filterButtonRect(int logicalIndex) const;

signals:
    void filterRequested(int logicalIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int bandHeight() const;
    int bandOf(int logicalIndex) const { return bandOfSection_.value(logicalIndex, -1); }

    QStringList captions_;
    QList<int> bandOfSection_;
    QList<FilterButton> filterButtons_;
};

} // namespace ui
