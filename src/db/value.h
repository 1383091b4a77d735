#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <libpq-fe.h>
#include <vector>

namespace db {

// How a field's values are held: numbers as double, texts as QString, dates and
// timestamps as QDateTime, binary data as QByteArray. A null value is a null QVariant.
enum class FieldKind { String, Number, DateTime, Blob };

FieldKind fieldKindOfType(Oid type);

// Converts one value as the server sends it in text format.
QVariant decodeServerText(FieldKind kind, Oid type, const char* text, int length);

// A value bound to a statement parameter: its type decides how the server reads it.
// Numbers go as numeric (so they meet numeric columns and routine arguments without
// casting the column), integers as bigint, dates and timestamps as such, and texts
// untyped so that the server converts them to whatever the context needs.
class ParamValue {
public:
    enum class Type { Unbound, Null, Float, FloatArray, Integer, Date, DateTime, Text };

    static ParamValue null() { return ParamValue(Type::Null, {}); }
    static ParamValue ofFloat(double value);
    // A list of numbers as one numeric[] parameter: a pass hands its rows to a server routine
    // as parallel arrays.
    static ParamValue ofFloats(const std::vector<double>& values);
    static ParamValue ofInteger(qint64 value);
    static ParamValue ofDate(const QDate& value);
    static ParamValue ofDateTime(const QDateTime& value);
    static ParamValue ofText(const QString& value);
    // A field's value bound with the type its kind implies (null stays null).
    static ParamValue ofFieldValue(FieldKind kind, const QVariant& value);

    ParamValue() = default;
    Type type() const { return type_; }
    bool isBound() const { return type_ != Type::Unbound; }
    bool isNull() const { return type_ == Type::Null; }
    Oid serverType() const;
    // The text sent to the server; empty for null.
    const QByteArray& serverText() const { return text_; }
    QVariant toVariant() const;

private:
    ParamValue(Type type, QByteArray text) : type_(type), text_(std::move(text)) {}
    Type type_ = Type::Unbound;
    QByteArray text_;
};

// Shortest text that reads back as the same double ("12", "2.5", "1e+20").
QByteArray formatDouble(double value);

} // namespace db
