#pragma once

#include <QVariant>
#include <functional>
#include <vector>

namespace ui {

// Orders dataset positions by one field's values as a reader expects: numbers by value,
// texts in the Portuguese alphabet's order (accents and case secondary, so "Água" comes
// with the A's and "Pão" before "Polpa"; digits inside a text by their number), dates and
// times by time; nulls first. Stable: equal values keep the order they came in.
void sortPositions(std::vector<int>& positions, const std::function<QVariant(int position)>& valueAt,
                   bool descending);

} // namespace ui
