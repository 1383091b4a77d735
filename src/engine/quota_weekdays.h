#pragma once

#include <QDate>
#include <QString>

namespace quota {

// The date's weekday, short ("Seg"), in the language the program shows (not the system's
// locale), followed by the date as dd/MM/yyyy, or as `dateFormat` when one is given.
QString dateWithWeekday(const QDate& date, const QString& dateFormat = QStringLiteral("dd/MM/yyyy"));

} // namespace quota
