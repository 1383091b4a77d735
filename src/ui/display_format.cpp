/*
 * Turns numeric cell values into display text and typed text back into numbers. displayText sends
 * null to an empty string and numbers to formatNumber when a pattern is given. Numbers without a
 * pattern get the locale's plain form with no grouping, and any other type goes to db::valueText.
 * formatNumber reads the pattern directly: text before the first placeholder is a prefix, and '0'
 * and '#' after the point set the minimum and maximum decimals. A comma before the point turns on
 * grouping by threes.
 */
#include "display_format.h"

#include "db/field.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace ui {

// Example: -1234.567 with "R$ #,##0.0#" has the prefix "R$ ", 1 to 2 decimals and grouping. It
// rounds to -1234.57 and returns "R$ -1,234.57" in the locale's separators. A pattern with no
// placeholder comes back unchanged.
QString formatNumber(double value, const QString& pattern, const QLocale& locale) {
    // Grids format every cell they draw through here: a plain scan, no pattern to compile.
    const auto placeholder = std::find_if(pattern.cbegin(), pattern.cend(), [](QChar c) {
        return c == u'#' || c == u'0' || c == u',' || c == u'.';
    });
    const qsizetype firstPlaceholder = placeholder == pattern.cend() ? -1 : placeholder - pattern.cbegin();
    if (firstPlaceholder < 0)
        return pattern;
    const QString prefix = pattern.left(firstPlaceholder);
    const QString numberPart = pattern.mid(firstPlaceholder);
    const qsizetype point = numberPart.indexOf(u'.');
    const QString integerPart = point < 0 ? numberPart : numberPart.left(point);
    const QString decimalPart = point < 0 ? QString() : numberPart.mid(point + 1);
    const int maxDecimals = static_cast<int>(decimalPart.count(u'0') + decimalPart.count(u'#'));
    const int minDecimals = static_cast<int>(decimalPart.count(u'0'));
    const bool thousands = integerPart.contains(u',');

    const double rounded = std::round(value * std::pow(10.0, maxDecimals)) / std::pow(10.0, maxDecimals);
    QString digits = QString::number(std::fabs(rounded), 'f', maxDecimals);
    QString integerDigits = digits.section(u'.', 0, 0);
    QString decimals = maxDecimals > 0 ? digits.section(u'.', 1, 1) : QString();
    while (decimals.size() > minDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);
    if (thousands) {
        for (qsizetype at = integerDigits.size() - 3; at > 0; at -= 3)
            integerDigits.insert(at, locale.groupSeparator());
    }
    QString text = integerDigits;
    if (!decimals.isEmpty())
        text += locale.decimalPoint() + decimals;
    const bool negative = rounded < 0;
    return prefix + (negative ? locale.negativeSign() : QString()) + text;
}

QString displayText(const QVariant& value, const QString& pattern, const QLocale& locale) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        if (pattern.isEmpty()) {
            QLocale plain = locale;
            plain.setNumberOptions(QLocale::OmitGroupSeparator);
            return plain.toString(value.toDouble(), 'g', 15);
        }
        return formatNumber(value.toDouble(), pattern, locale);
    default:
        return db::valueText(value);
    }
}

double readNumber(const QString& text, bool* ok, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    bool read = false;
    double value = locale.toDouble(trimmed, &read);
    // A point-decimal text the locale cannot read is tried again in the C locale; if neither reads
    // it, the result is 0.0.
    if (!read)
        value = QLocale::c().toDouble(trimmed, &read);
    if (ok)
        *ok = read;
    return read ? value : 0.0;
}

} // namespace ui
