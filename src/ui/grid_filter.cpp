/*
 * Turns a list of field conditions into a dataset filter predicate. filterOf moves the conditions
 * into a closure, and a row passes only when meets holds for every condition, each reading its own
 * field by name from the row.
 */
#include "grid_filter.h"

#include <algorithm>

namespace ui {

namespace {

bool meets(const QVariant& fieldValue, const FilterCondition& condition) {
    if (fieldValue.isNull())
        return condition.comparison == Comparison::NotEqual;
    // An unordered result, from values QVariant cannot compare, is not Equivalent, so it meets
    // only a NotEqual condition.
    const QPartialOrdering order = QVariant::compare(fieldValue, condition.value);
    switch (condition.comparison) {
    case Comparison::Equal:
        return order == QPartialOrdering::Equivalent;
    case Comparison::NotEqual:
        return order != QPartialOrdering::Equivalent;
    case Comparison::Greater:
        return order == QPartialOrdering::Greater;
    case Comparison::GreaterOrEqual:
        return order == QPartialOrdering::Greater || order == QPartialOrdering::Equivalent;
    case Comparison::Less:
        return order == QPartialOrdering::Less;
    }
    return false;
}

} // namespace

db::Dataset::Filter filterOf(QList<FilterCondition> conditions) {
    return [conditions = std::move(conditions)](const db::RecordView& row) {
        return std::all_of(conditions.begin(), conditions.end(), [&row](const FilterCondition& condition) {
            return meets(row.value(condition.fieldName), condition);
        });
    };
}

} // namespace ui
