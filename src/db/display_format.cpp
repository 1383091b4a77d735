/*
 * Turns numbers into the text grids show and back. A pattern is scanned into a literal prefix,
 * decimal bounds and a grouping flag, which formatNumber applies after rounding. shownNumber gives
 * the double that text stands for; displayText chooses between the pattern, a plain number and
 * valueText; readNumber parses typed text.
 */
#include "display_format.h"

#include "field.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <optional>

namespace db {

namespace {

// What a display pattern asks for: the literal before the number, the decimals written
// (at most, at least) and whether thousands are separated.
struct NumberPattern {
    QString prefix;
    int maxDecimals = 0;
    int minDecimals = 0;
    bool thousands = false;
};

// Grids format every cell they draw through here: a plain scan, no pattern to compile.
std::optional<NumberPattern> readPattern(const QString& pattern) {
    // The first '#', '0', ',' or '.' starts the number and everything before it is the prefix, so
    // "Total:,0" gives prefix "Total:" and number part ",0".
    const auto placeholder = std::find_if(pattern.cbegin(), pattern.cend(), [](QChar c) {
        return c == u'#' || c == u'0' || c == u',' || c == u'.';
    });
    if (placeholder == pattern.cend())
        return std::nullopt;
    const qsizetype firstPlaceholder = placeholder - pattern.cbegin();
    const QString numberPart = pattern.mid(firstPlaceholder);
    const qsizetype point = numberPart.indexOf(u'.');
    const QString integerPart = point < 0 ? numberPart : numberPart.left(point);
    // '0' decimals set the minimum and '0' plus '#' the maximum, so "0.0#" gives min 1 and max 2;
    // a ',' before the point turns on grouping.
    const QString decimalPart = point < 0 ? QString() : numberPart.mid(point + 1);
    return NumberPattern{pattern.left(firstPlaceholder),
                         static_cast<int>(decimalPart.count(u'0') + decimalPart.count(u'#')),
                         static_cast<int>(decimalPart.count(u'0')), integerPart.contains(u',')};
}

double roundedTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // std::round takes halves away from zero: 1.25 at one decimal is 12.5, rounded to 13, giving
    // 1.3.
    return std::round(value * scale) / scale;
}

} // namespace

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QString formatNumber(double value, const QString& pattern, const QLocale& locale) {
    const std::optional<NumberPattern> parts = readPattern(pattern);
    if (!parts)
        return pattern;
    const double rounded = roundedTo(value, parts->maxDecimals);
    QString digits = QString::number(std::fabs(rounded), 'f', parts->maxDecimals);
    QString integerDigits = digits.section(u'.', 0, 0);
    QString decimals = parts->maxDecimals > 0 ? digits.section(u'.', 1, 1) : QString();
    // Trailing zeros beyond the minimum are dropped. With "###,##0.0#", 1234.5 gives digits
    // "1234.50" and then decimals "5"; grouping inserts one separator at index 1, giving "1,234.5"
    // in the C locale.
    while (decimals.size() > parts->minDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);
    if (parts->thousands) {
        for (qsizetype at = integerDigits.size() - 3; at > 0; at -= 3)
            integerDigits.insert(at, locale.groupSeparator());
    }
    QString text = integerDigits;
    if (!decimals.isEmpty())
        text += locale.decimalPoint() + decimals;
    // The sign comes from the rounded value: -0.004 at two decimals rounds to a negative zero,
    // which is not below zero, so it shows unsigned.
    const bool negative = rounded < 0;
    return parts->prefix + (negative ? locale.negativeSign() : QString()) + text;
}

std::optional<double> shownNumber(const QVariant& value, const QString& pattern) {
    if (value.isNull() || !isNumber(value))
        return std::nullopt;
    if (pattern.isEmpty())
        return QString::number(value.toDouble(), 'g', 15).toDouble();
    const std::optional<NumberPattern> parts = readPattern(pattern);
    if (!parts || !parts->prefix.isEmpty())
        return std::nullopt;
    // The text holds exactly the rounded digits, which read back as this same double; a
    // negative zero is shown without its sign.
    return roundedTo(value.toDouble(), parts->maxDecimals) + 0.0;
}

QString displayText(const QVariant& value, const QString& pattern, const QLocale& locale) {
    if (value.isNull())
        return {};
    if (!isNumber(value))
        return db::valueText(value);
    if (pattern.isEmpty()) {
        QLocale plain = locale;
        // Without a pattern there is no grouping, whatever the locale does by default.
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain.toString(value.toDouble(), 'g', 15);
    }
    return formatNumber(value.toDouble(), pattern, locale);
}

double readNumber(const QString& text, bool* ok, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    bool read = false;
    double value = locale.toDouble(trimmed, &read);
    // The C locale gets a second try at text the locale cannot read. On failure the result is 0.0,
    // and ok, when given, is false.
    if (!read)
        value = QLocale::c().toDouble(trimmed, &read);
    if (ok)
        *ok = read;
    return read ? value : 0.0;
}

} // namespace db
