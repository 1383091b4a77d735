#include "row_sort.h"

#include "db/display_format.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <optional>
#include <utility>

namespace ui {

namespace {

// One comparable key per row, made once: comparing collation keys is far cheaper than
// collating the texts at every comparison of a sort over tens of thousands of rows. Keys of
// different kinds (a column mixing numbers and texts) order by kind.
struct SortKey {
    enum Kind { Null, Number, Text, Other } kind = Null;
    double number = 0;
    std::optional<QCollatorSortKey> text;
    QVariant other;
};

bool keyLess(const SortKey& left, const SortKey& right) {
    if (left.kind != right.kind)
        return left.kind < right.kind;
    switch (left.kind) {
    case SortKey::Null:
        return false;
    case SortKey::Number:
        return left.number < right.number;
    case SortKey::Text:
        return left.text->compare(*right.text) < 0;
    case SortKey::Other:
        return QVariant::compare(left.other, right.other) == QPartialOrdering::Less;
    }
    return false;
}

} // namespace

void sortPositions(std::vector<int>& positions, const std::function<QVariant(int position)>& valueAt,
                   bool descending) {
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::vector<std::pair<SortKey, int>> keyed;
    keyed.reserve(positions.size());
    for (const int position : positions) {
        const QVariant value = valueAt(position);
        SortKey key;
        if (value.isNull()) {
            key.kind = SortKey::Null;
        } else if (db::isNumber(value)) {
            key.kind = SortKey::Number;
            key.number = value.toDouble();
        } else if (value.typeId() == QMetaType::QString) {
            key.kind = SortKey::Text;
            key.text = collator.sortKey(value.toString());
        } else {
            key.kind = SortKey::Other;
            key.other = value;
        }
        keyed.emplace_back(std::move(key), position);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& left, const auto& right) {
        return descending ? keyLess(right.first, left.first) : keyLess(left.first, right.first);
    });
    for (std::size_t index = 0; index < keyed.size(); ++index)
        positions[index] = keyed[index].second;
}

} // namespace ui
