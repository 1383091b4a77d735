/*
 * Converts values between the server's text format and Qt types. fieldKindOfType sorts a column's
 * type OID into one of four kinds, and decodeServerText turns one received text value into the
 * QVariant that kind holds. ParamValue keeps an outgoing parameter as its type plus the exact text
 * to send; serverType gives the OID the server is told and toVariant reads the text back.
 * formatDouble is the number format both ParamValue::ofFloat and ofFloats send.
 */
#include "value.h"

#include "database_error.h"

#include <charconv>
#include <cmath>

namespace db {

namespace {

// Type OIDs of the server's built-in types (no server headers are installed).
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700, kNumericArray = 1231, kDate = 1082, kTimestamp = 1114,
              kTimestampTz = 1184;

QDateTime parseTimestamp(const QString& text, bool withZone) {
    // The server writes "2026-12-16 10:11:12[.123456][+hh[:mm]]" in the ISO date style.
    QString iso = text;
    // Index 10 is the space between date and time; turning it into 'T' gives the ISO form Qt
    // reads.
    iso.replace(qsizetype(10), qsizetype(1), u'T');
    if (withZone) {
        // Qt wants "+hh:mm" where the server may write "+hh".
        const qsizetype sign = std::max(iso.lastIndexOf(u'+'), iso.lastIndexOf(u'-'));
        if (sign > 10 && iso.size() - sign == 3)
            iso += QStringLiteral(":00");
        // Zoned values are shown in local time; values without a zone keep the wall-clock time the
        // server wrote.
        return QDateTime::fromString(iso, Qt::ISODateWithMs).toLocalTime();
    }
    return QDateTime::fromString(iso, Qt::ISODateWithMs);
}

} // namespace

// Booleans and every integer, float and numeric type count as Number, held as double; any OID not
// listed here is read as a string.
FieldKind fieldKindOfType(Oid type) {
    switch (type) {
    case kBool:
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return FieldKind::Number;
    case kDate:
    case kTimestamp:
    case kTimestampTz:
        return FieldKind::DateTime;
    case kBytea:
        return FieldKind::Blob;
    default:
        return FieldKind::String;
    }
}

QVariant decodeServerText(FieldKind kind, Oid type, const char* text, int length) {
    switch (kind) {
    case FieldKind::Number: {
        if (type == kBool)
            return QVariant(text[0] == 't' ? 1.0 : 0.0);
        double value = 0;
        // from_chars must use up the whole text; when it cannot, as with "NaN" or "Infinity",
        // strtod reads the value instead.
        const auto [end, error] = std::from_chars(text, text + length, value);
        if (error != std::errc() || end != text + length) {
            // "NaN", "Infinity" and the like.
            value = std::strtod(text, nullptr);
        }
        return QVariant(value);
    }
    case FieldKind::DateTime: {
        const QString value = QString::fromLatin1(text, length);
        // A date becomes a QDateTime at midnight, so DateTime fields always hold QDateTime
        // whatever the column type.
        QDateTime result;
        if (type == kDate)
            result = QDateTime(QDate::fromString(value, Qt::ISODate), QTime(0, 0));
        else
            result = parseTimestamp(value, type == kTimestampTz);
        // An invalid result means the text was not in the ISO style the parsing expects, so the
        // value is reported rather than stored as an invalid date.
        if (!result.isValid())
            throw DatabaseError("Data em formato inesperado: " + value.toStdString() +
                                " (a sessão precisa do estilo de data ISO)");
        return QVariant(result);
    }
    case FieldKind::Blob: {
        size_t size = 0;
        // libpq allocates the unescaped bytes; they are copied into the QByteArray and then
        // released with PQfreemem.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        if (!bytes)
            throw DatabaseError("Não foi possível ler um campo binário");
        QByteArray value(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
        PQfreemem(bytes);
        return QVariant(value);
    }
    case FieldKind::String:
        break;
    }
    // Text and any other type are read as UTF-8.
    return QVariant(QString::fromUtf8(text, length));
}

QByteArray formatDouble(double value) {
    char buffer[64];
    // to_chars with no format gives the shortest text that reads back as the same double; if the
    // 64-byte buffer were ever too small the text "NaN" is sent instead.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? QByteArray(buffer, end - buffer) : QByteArray("NaN");
}

ParamValue ParamValue::ofFloat(double value) {
    return ParamValue(Type::Float, formatDouble(value));
}

ParamValue ParamValue::ofFloats(const std::vector<double>& values) {
    // A comma goes before every element but the first: {1, 2.5} gives "{1,2.5}", and an empty
    // vector gives "{}".
    QByteArray text("{");
    for (const double value : values) {
        if (text.size() > 1)
            text += ',';
        text += formatDouble(value);
    }
    return ParamValue(Type::FloatArray, text + '}');
}

ParamValue ParamValue::ofInteger(qint64 value) {
    return ParamValue(Type::Integer, QByteArray::number(value));
}

ParamValue ParamValue::ofDate(const QDate& value) {
    // An invalid date, and ofDateTime's invalid timestamp, are bound as null rather than as empty
    // text.
    return value.isValid() ? ParamValue(Type::Date, value.toString(Qt::ISODate).toLatin1()) : null();
}

ParamValue ParamValue::ofDateTime(const QDateTime& value) {
    if (!value.isValid())
        return null();
    // Sent without a zone and to the millisecond, matching the timestamp type serverType reports
    // and the format toVariant reads back.
    return ParamValue(Type::DateTime, value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1());
}

ParamValue ParamValue::ofText(const QString& value) {
    return ParamValue(Type::Text, value.toUtf8());
}

// A null value stays null whatever the field's kind.
ParamValue ParamValue::ofFieldValue(FieldKind kind, const QVariant& value) {
    if (value.isNull())
        return null();
    switch (kind) {
    case FieldKind::Number:
        return ofFloat(value.toDouble());
    case FieldKind::DateTime:
        return ofDateTime(value.toDateTime());
    // Binary values go as "\x" followed by lowercase hex, two digits a byte: the bytes 0x01 0xFF
    // become "\x01ff".
    case FieldKind::Blob: {
        // Sent as untyped text in the bytea escape form the server reads.
        return ofText(QStringLiteral("\\x") + QString::fromLatin1(value.toByteArray().toHex()));
    }
    case FieldKind::String:
        break;
    }
    return ofText(value.toString());
}

// Each typed value names its built-in OID; text, null and unbound return 0 so that the server
// infers the type from where the parameter is used.
Oid ParamValue::serverType() const {
    switch (type_) {
    case Type::Float:
        return kNumeric;
    case Type::FloatArray:
        return kNumericArray;
    case Type::Integer:
        return kInt8;
    case Type::Date:
        return kDate;
    case Type::DateTime:
        return kTimestamp;
    case Type::Unbound:
    case Type::Null:
    case Type::Text:
        break;
    }
    return 0;
}

QVariant ParamValue::toVariant() const {
    switch (type_) {
    case Type::Float:
        return QVariant(text_.toDouble());
    case Type::FloatArray: {
        QVariantList values;
        // The braces are cut off before splitting, so "{}" gives an empty list rather than one
        // zero element.
        const QByteArray elements = text_.mid(1, text_.size() - 2);
        if (!elements.isEmpty())
            for (const QByteArray& element : elements.split(','))
                values.append(element.toDouble());
        return values;
    }
    case Type::Integer:
        return QVariant(text_.toLongLong());
    case Type::Date:
        return QVariant(QDate::fromString(QString::fromLatin1(text_), Qt::ISODate));
    case Type::DateTime:
        return QVariant(
            QDateTime::fromString(QString::fromLatin1(text_), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    case Type::Text:
        return QVariant(QString::fromUtf8(text_));
    case Type::Unbound:
    case Type::Null:
        break;
    }
    return {};
}

} // namespace db
