#pragma once

#include "ui/grid_column.h"

#include <QColor>

// Display rules shared by the grids of the quota screens.
namespace quota {

inline const QString kQuantityFormat = QStringLiteral("###,###,##0");
inline const QString kWeightFormat = QStringLiteral("###,###,##0.000");
// The light yellow of the cells a user may type.
inline const QColor kHighlight = QColor(0xFF, 0xFF, 0x80);

enum class Amount { Plain, Quantity, Weight };

// A read-only, not focusable number column under a band (-1: none).
ui::GridColumn amountColumn(const QString& field, const QString& caption, Amount amount, int band);

// The font colour of a row by its available quantity: red below 0, black otherwise, none
// when the value is missing.
std::optional<QColor> availabilityColor(const QVariant& available);

} // namespace quota
