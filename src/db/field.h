#pragma once

#include "value.h"

#include <QString>
#include <QVariant>

namespace db {

class Dataset;

// A column of a dataset, read and written on the dataset's current row (or on the row
// being edited). Owned by its dataset; valid while the dataset is open.
class Field {
public:
    Field(Dataset& dataset, int index, QString name, FieldKind kind)
        : dataset_(dataset), index_(index), name_(std::move(name)), kind_(kind) {}

    const QString& name() const { return name_; }
    FieldKind kind() const { return kind_; }
    int index() const { return index_; }

    QVariant value() const;
    // The value the row had when read (null for a row inserted since).
    QVariant oldValue() const;
    bool isNull() const { return value().isNull(); }
    double asFloat() const;
    qint64 asInteger() const;
    QString asString() const;
    QDateTime asDateTime() const;

    // Needs the dataset in edit or insert state.
    void setValue(const QVariant& value);
    void setFloat(double value) { setValue(QVariant(value)); }
    void setString(const QString& value) { setValue(QVariant(value)); }
    void setDateTime(const QDateTime& value) { setValue(QVariant(value)); }
    void clear() { setValue(QVariant()); }
    // Whether this field was assigned during the current edit or insert.
    bool isModified() const;

private:
    Dataset& dataset_;
    int index_;
    QString name_;
    FieldKind kind_;
};

// The text form the library compares and shows values by: numbers in their shortest
// exact form, dates as "dd/MM/yyyy" (with the time when it has one).
QString valueText(const QVariant& value);

} // namespace db
