/*
 * Builds the number columns and the row colours that the quota grids share. amountColumn fixes
 * width 90 and turns off focus, sorting and filtering; the display format follows the Amount kind,
 * and Plain sets none.
 */
#include "screens/quota_formats.h"

#include <QVariant>

namespace quota {

ui::GridColumn amountColumn(const QString& field, const QString& caption, Amount amount, int band) {
    ui::GridColumn column;
    column.name = field;
    column.fieldName = field;
    column.caption = caption;
    column.band = band;
    column.focusable = false;
    column.width = 90;
    column.sortingAllowed = false;
    column.filteringAllowed = false;
    if (amount == Amount::Quantity)
        column.displayFormat = kQuantityFormat;
    else if (amount == Amount::Weight)
        column.displayFormat = kWeightFormat;
    return column;
}

std::optional<QColor> availabilityColor(const QVariant& available) {
    // Both a null and an invalid variant count as missing, so no colour is forced.
    if (available.isNull() || !available.isValid())
        return std::nullopt;
    return available.toDouble() < 0 ? QColor(Qt::red) : QColor(Qt::black);
}

} // namespace quota
