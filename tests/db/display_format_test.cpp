/*
 * Checks the display helpers under a Brazilian and a US locale: pattern formatting with locale
 * separators and rounding, date text, reading numbers back, and that shownNumber equals what
 * reading the displayed text yields.
 */
#include "db/display_format.h"

#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct FormatCase {
    double value;
    const char* pattern;
    const char* brazilian;
    const char* american;
};

TEST(DisplayFormat, PatternsFollowTheLocalesSeparators) {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const QLocale usa(QLocale::English, QLocale::UnitedStates);
    // In patterns ',' marks grouping and '.' the decimal point, each replaced by the locale's own
    // sign. Values round to the pattern's places: 999.5 with none gives 1.000 and -1234.4 gives
    // -1.234; '0.##' drops the unused place, so 12.5 shows 12,5; text before the digits is kept.
    const FormatCase cases[] = {
        {1234567, "###,###,##0", "1.234.567", "1,234,567"},
        {0, "###,###,##0", "0", "0"},
        {-1234.4, "###,###,##0", "-1.234", "-1,234"},
        {999.5, "###,###,##0", "1.000", "1,000"},
        {1234.5, "###,###,##0.000", "1.234,500", "1,234.500"},
        {0.0004, "###,###,##0.000", "0,000", "0.000"},
        {-0.25, "###,###,##0.000", "-0,250", "-0.250"},
        {1234, "Total:,0", "Total:1.234", "Total:1,234"},
        {12.5, "0.##", "12,5", "12.5"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(db::formatNumber(c.value, c.pattern, brazil), QString::fromUtf8(c.brazilian)) << c.pattern;
        EXPECT_EQ(db::formatNumber(c.value, c.pattern, usa), QString::fromUtf8(c.american)) << c.pattern;
    }
}

TEST(DisplayFormat, DatesShowTheTimeOnlyWhenThereIsOne) {
    // An empty pattern shows a date-time as day/month/year, adding the time only when it is not
    // midnight.
    EXPECT_EQ(db::displayText(QDateTime(QDate(2026, 12, 16), QTime(0, 0)), {}), "16/12/2026");
    EXPECT_EQ(db::displayText(QDateTime(QDate(2026, 12, 16), QTime(9, 5, 3)), {}), "16/12/2026 09:05:03");
    EXPECT_EQ(db::displayText(QVariant(), "###,###,##0"), "");
}

TEST(DisplayFormat, NumbersReadWithTheLocalesSeparatorsOrPlainly) {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    bool ok = false;
    EXPECT_EQ(db::readNumber("1.234,5", &ok, brazil), 1234.5);
    EXPECT_TRUE(ok);
    // Plain text with a dot decimal and surrounding spaces is also accepted.
    EXPECT_EQ(db::readNumber(" 12.5 ", &ok, brazil), 12.5);
    EXPECT_TRUE(ok);
    db::readNumber("doze", &ok, brazil);
    EXPECT_FALSE(ok);
}

TEST(DisplayFormat, ShownNumbersAreWhatReadingTheTextBackGives) {
    const QLocale locales[] = {QLocale(QLocale::Portuguese, QLocale::Brazil),
                               QLocale(QLocale::English, QLocale::UnitedStates)};
    // Half-way and binary-inexact values, large magnitudes and a value that rounds to zero probe
    // the rounding in both directions.
    const double values[] = {0,       1234567.4999, 1234567.5,      -1234.4, 2.675,        0.1 + 0.2,
                             -0.0004, 1e15 + 0.3,   123456789.0125, 1.0 / 3, -987654.3215, 5e-7};
    const char* const patterns[] = {"###,###,##0", "###,###,##0.000", "0.##", ""};
    for (const QLocale& locale : locales)
        for (const char* pattern : patterns)
            for (const double value : values) {
                bool ok = false;
                const double read = db::readNumber(db::displayText(value, pattern, locale), &ok, locale);
                ASSERT_TRUE(ok);
                const std::optional<double> shown = db::shownNumber(value, pattern);
                ASSERT_TRUE(shown.has_value());
                EXPECT_EQ(*shown, read) << locale.name().toStdString() << " '" << pattern << "' " << value;
                // -0.0004 shows as zero under these patterns, and shownNumber must then give +0,
                // not -0.
                EXPECT_FALSE(std::signbit(*shown) && *shown == 0) << "negative zero";
            }
    // Not shown as a plain number: the caller reads the text.
    EXPECT_FALSE(db::shownNumber(QVariant(), "###,###,##0"));
    // A string holding digits is not treated as a number.
    EXPECT_FALSE(db::shownNumber(QStringLiteral("12"), "###,###,##0"));
    EXPECT_FALSE(db::shownNumber(1234, "Total:,0"));
}

} // namespace
