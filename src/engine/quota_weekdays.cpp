/*
 * Formats a date as its short weekday name in the program's language, a space, then the date in
 * the given format.
 */
#include "engine/quota_weekdays.h"

#include <QCoreApplication>

namespace quota {

QString dateWithWeekday(const QDate& date, const QString& dateFormat) {
    // Monday first, as QDate::dayOfWeek counts.
    static const char* const kShortNames[] = {
        QT_TRANSLATE_NOOP("quota::Weekdays", "Seg"), QT_TRANSLATE_NOOP("quota::Weekdays", "Ter"),
        QT_TRANSLATE_NOOP("quota::Weekdays", "Qua"), QT_TRANSLATE_NOOP("quota::Weekdays", "Qui"),
        QT_TRANSLATE_NOOP("quota::Weekdays", "Sex"), QT_TRANSLATE_NOOP("quota::Weekdays", "Sáb"),
        QT_TRANSLATE_NOOP("quota::Weekdays", "Dom")};
    // An invalid date's dayOfWeek is 0, which would index before the table.
    if (!date.isValid())
        return {};
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so Sunday takes the last name.
    return QCoreApplication::translate("quota::Weekdays", kShortNames[date.dayOfWeek() - 1]) + u' ' +
           date.toString(dateFormat);
}

} // namespace quota
