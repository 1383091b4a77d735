/*
 * Reads and writes one column of the dataset's current or edited row through the dataset's private
 * accessors, using the field's index. It converts values to plain numbers and text, and setValue
 * coerces every non-null value to the field's kind before storing it.
 */
#include "field.h"

#include "dataset.h"

#include <cmath>

namespace db {

QString valueText(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::fromLatin1(formatDouble(value.toDouble()));
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // Midnight counts as having no time, so such a value shows as the date alone.
        return moment.time() == QTime(0, 0) ? moment.toString(QStringLiteral("dd/MM/yyyy"))
                                            : moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return value.toString();
    }
}

QVariant Field::value() const {
    return dataset_.currentValue(index_);
}

QVariant Field::oldValue() const {
    return dataset_.currentOldValue(index_);
}

double Field::asFloat() const {
    const QVariant current = value();
    // A null value reads as 0.0 here, and so as 0 from asInteger.
    return current.isNull() ? 0.0 : current.toDouble();
}

qint64 Field::asInteger() const {
    // std::llround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::llround(asFloat());
}

QString Field::asString() const {
    return valueText(value());
}

QDateTime Field::asDateTime() const {
    return value().toDateTime();
}

void Field::setValue(const QVariant& newValue) {
    QVariant stored = newValue;
    // Keep each field's values in its own representation, whatever the caller passes.
    if (!stored.isNull()) {
        switch (kind_) {
        case FieldKind::Number:
            stored = QVariant(newValue.toDouble());
            break;
        case FieldKind::DateTime:
            stored =
                QVariant(newValue.typeId() == QMetaType::QDate ? QDateTime(newValue.toDate(), QTime(0, 0))
                                                               : newValue.toDateTime());
            break;
        case FieldKind::Blob:
            stored = QVariant(newValue.toByteArray());
            break;
        case FieldKind::String:
            stored = QVariant(newValue.toString());
            break;
        }
    }
    dataset_.setCurrentValue(index_, stored);
}

bool Field::isModified() const {
    return dataset_.currentFieldModified(index_);
}

} // namespace db
