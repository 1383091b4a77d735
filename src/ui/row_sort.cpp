#include "row_sort.h"

#include <QByteArray>
#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <optional>
#include <unordered_map>

namespace ui {

namespace {

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isText(const QVariant& value) {
    return value.typeId() == QMetaType::QString;
}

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
    std::unordered_map<int, SortKey> keys;
    keys.reserve(positions.size());
    for (const int position : positions) {
        const QVariant value = valueAt(position);
        SortKey key;
        if (value.isNull()) {
            key.kind = SortKey::Null;
        } else if (isNumber(value)) {
            key.kind = SortKey::Number;
            key.number = value.toDouble();
        } else if (isText(value)) {
            key.kind = SortKey::Text;
            key.text = collator.sortKey(value.toString());
        } else {
            key.kind = SortKey::Other;
            key.other = value;
        }
        keys.emplace(position, std::move(key));
    }
    std::stable_sort(positions.begin(), positions.end(), [&](int left, int right) {
        const SortKey& leftKey = keys.at(left);
        const SortKey& rightKey = keys.at(right);
        return descending ? keyLess(rightKey, leftKey) : keyLess(leftKey, rightKey);
    });
}

} // namespace ui
