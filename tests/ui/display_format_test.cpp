/*
 * Checks the display helpers. formatNumber applies a grouping pattern with a given locale's
 * separators, displayText turns dates and empty values into cell text, and readNumber parses text
 * written either with the locale's separators or plainly. Each number case is run under a
 * Brazilian and a US locale, so one pattern must give dots or commas as each locale wants.
 */
#include "ui/display_format.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// One number, its pattern, and the text expected under each of the two locales.
struct FormatCase {
    double value;
    const char* pattern;
    const char* brazilian;
    const char* american;
};

TEST(DisplayFormat, PatternsFollowTheLocalesSeparators) {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const QLocale usa(QLocale::English, QLocale::UnitedStates);
    // 999.5 rounds up to 1000 before grouping, giving 1.000 or 1,000; 0.0004 rounds to zero at
    // three places; in "Total:,0" the leading text is kept as written; "0.##" shows 12.5 with one
    // optional decimal.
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
        EXPECT_EQ(ui::formatNumber(c.value, c.pattern, brazil), QString::fromUtf8(c.brazilian)) << c.pattern;
        EXPECT_EQ(ui::formatNumber(c.value, c.pattern, usa), QString::fromUtf8(c.american)) << c.pattern;
    }
}

TEST(DisplayFormat, DatesShowTheTimeOnlyWhenThereIsOne) {
    // A midnight time counts as no time, so only the date is expected.
    EXPECT_EQ(ui::displayText(QDateTime(QDate(2026, 12, 16), QTime(0, 0)), {}), "16/12/2026");
    EXPECT_EQ(ui::displayText(QDateTime(QDate(2026, 12, 16), QTime(9, 5, 3)), {}), "16/12/2026 09:05:03");
    EXPECT_EQ(ui::displayText(QVariant(), "###,###,##0"), "");
}

TEST(DisplayFormat, NumbersReadWithTheLocalesSeparatorsOrPlainly) {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    bool ok = false;
    EXPECT_EQ(ui::readNumber("1.234,5", &ok, brazil), 1234.5);
    EXPECT_TRUE(ok);
    // Surrounding spaces are trimmed and a lone dot is taken as a decimal point, even in the
    // Brazilian locale.
    EXPECT_EQ(ui::readNumber(" 12.5 ", &ok, brazil), 12.5);
    EXPECT_TRUE(ok);
    ui::readNumber("doze", &ok, brazil);
    EXPECT_FALSE(ok);
}

} // namespace
