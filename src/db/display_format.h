#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {

// Formats a number with a display pattern of the kind the screens use: "###,###,##0"
// (whole units with thousands separators), "###,###,##0.000" (three decimals), "Total:,0"
// (a literal before the number). '0' marks a digit always written, '#' an optional one,
// ',' asks for thousands separators, '.' the decimal point. Separators are the locale's.
QString formatNumber(double value, const QString& pattern, const QLocale& locale = QLocale());

// Whether a value holds a number (of any of Qt's integer or floating-point types).
bool isNumber(const QVariant& value);

// The text a grid shows for a value: numbers by the column's pattern (or as they are),
// dates as "dd/MM/yyyy" with the time when they have one.
QString displayText(const QVariant& value, const QString& pattern, const QLocale& locale = QLocale());

// The number a grid cell shows for a value, as reading its text back would give it: the
// value rounded to the pattern's decimals (to 15 significant digits without a pattern).
// Null for what is not shown as a plain number (empty, not a number, a pattern with a
// literal before the number): read those from their text.
std::optional<double> shownNumber(const QVariant& value, const QString& pattern);

// Reads a number typed or shown with the locale's separators ("1.234,5" in pt_BR), or
// written plainly ("1234.5"). False in ok when it is not a number.
double readNumber(const QString& text, bool* ok, const QLocale& locale = QLocale());

} // namespace db
