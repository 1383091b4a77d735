/*
 * Turns one grid value into a workbook cell for export. Nulls become empty cells, numbers keep the
 * column's number format, dates become day counts from the workbook epoch, and anything else
 * becomes the displayed text.
 */
#include "export_cell.h"

#include "db/display_format.h"

#include <QDateTime>

namespace {

// Day 0 of a workbook's serial dates (30/12/1899), as a Julian day.
constexpr qint64 kWorkbookEpochJulianDay = 2415019;
constexpr double kMillisecondsPerDay = 86400000.0;

spreadsheet::OutputCell dateCell(const QDateTime& moment, spreadsheet::SheetWriter& writer) {
    // Whole days since the epoch plus the fraction of the day: noon one day after the epoch gives
    // 1 + 43200000 / 86400000 = 1.5. Only values at exact midnight get the date-only format.
    const int milliseconds = moment.time().msecsSinceStartOfDay();
    const double days = static_cast<double>(moment.date().toJulianDay() - kWorkbookEpochJulianDay) +
                        milliseconds / kMillisecondsPerDay;
    return spreadsheet::NumberCell{
        days, writer.numberFormat(milliseconds == 0 ? "dd/mm/yyyy" : "dd/mm/yyyy hh:mm:ss")};
}

} // namespace

spreadsheet::OutputCell exportCell(const QVariant& value, const QString& pattern,
                                   spreadsheet::NumberFormatId numberFormat,
                                   spreadsheet::SheetWriter& writer) {
    if (value.isNull())
        return std::monostate{};
    // Numbers are tested before the type switch.
    if (db::isNumber(value))
        return spreadsheet::NumberCell{value.toDouble(), numberFormat};
    switch (value.typeId()) {
    case QMetaType::QDate:
        // A plain date is taken as midnight, so it always gets the date-only format.
        return dateCell(QDateTime(value.toDate(), QTime(0, 0)), writer);
    case QMetaType::QDateTime:
        return dateCell(value.toDateTime(), writer);
    default:
        return db::displayText(value, pattern).toStdString();
    }
}
