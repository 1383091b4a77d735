#pragma once

#include "db/dataset.h"

#include <QList>
#include <QVariant>

namespace ui {

enum class Comparison { Equal, NotEqual, Greater, GreaterOrEqual, Less };

// A condition of a grid's own filter on one field. A null field value is unequal to any
// value and neither greater nor less than it.
struct FilterCondition {
    QString fieldName;
    Comparison comparison = Comparison::Equal;
    QVariant value;
};

// The dataset filter predicate passing the rows that meet every condition.
db::Dataset::Filter filterOf(QList<FilterCondition> conditions);

} // namespace ui
