// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QLocale>

#include "regional/TimeStampQt.h"

namespace {

// The moment is in local time, Qt's default for a date and a time without a zone, so the fields
// come back as they were given.
QDateTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return {QDate(y, mo, d), QTime(h, mi, s, ms)};
}

// Names the locale outright instead of asking for the system's, so the expected texts rest on Qt's
// locale data and not on the settings of the machine that runs the test.
TRegionalSettings Czech() {
    return RegionalSettingsFrom(QLocale(QLocale::Czech, QLocale::CzechRepublic));
}
TRegionalSettings American() {
    return RegionalSettingsFrom(QLocale(QLocale::English, QLocale::UnitedStates));
}

}  // namespace

// The pure cases of the rule are in TimeStampRuleTest.cpp; these read Qt's locales.
TEST(TimeStamp, FormatsInTheSettingsOfALocale) {
    // The same three moments of a day, morning, afternoon and midnight, go through a 24-hour and a
    // 12-hour locale: 13:05:09 must become 1:05:09 PM, and midnight must lose its time in both.
    const struct {
        const char* What;
        TRegionalSettings Settings;
        QDateTime When;
        const char* Text;
    } cases[] = {
        {"Czech", Czech(), At(2024, 12, 4, 7, 5, 9), "04.12.24 7:05:09"},
        {"Czech afternoon", Czech(), At(2024, 12, 4, 17, 5, 9), "04.12.24 17:05:09"},
        {"Czech midnight", Czech(), At(2024, 12, 4, 0, 0, 0), "04.12.24"},
        {"American", American(), At(2024, 12, 4, 7, 5, 9), "12/4/24 7:05:09 AM"},
        {"American afternoon", American(), At(2024, 12, 4, 13, 5, 9), "12/4/24 1:05:09 PM"},
        {"American midnight", American(), At(2024, 12, 4, 0, 0, 0), "12/4/24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(FormatTimeStamp(c.When, c.Settings), QString::fromUtf8(c.Text));
    }
}

TEST(TimeStamp, ReadsTheSettingsOfALocale) {
    // These fields explain the Czech texts above: no leading zero gives 7:05:09, where the German
    // locale below gives 04:05:06.
    const TRegionalSettings cs = Czech();
    EXPECT_EQ(cs.DateSeparator, ".");
    EXPECT_EQ(cs.TimeSeparator, ":");
    EXPECT_FALSE(cs.TwelveHour);
    EXPECT_FALSE(cs.HourLeadingZero);

    const TRegionalSettings us = American();
    EXPECT_EQ(us.ShortDateFormat, "M/d/yy");
    EXPECT_TRUE(us.TwelveHour);
    EXPECT_FALSE(us.DesignatorFirst);
    EXPECT_EQ(us.AmDesignator, "AM");

    // German asks for a leading zero on a 24-hour clock.
    const TRegionalSettings de = RegionalSettingsFrom(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatTimeStamp(At(2024, 2, 3, 4, 5, 6), de), "03.02.24 04:05:06");

    // Korean puts the designator first and has words, not a separator, between the fields.
    const TRegionalSettings ko =
        RegionalSettingsFrom(QLocale(QLocale::Korean, QLocale::SouthKorea));
    EXPECT_TRUE(ko.TwelveHour);
    EXPECT_TRUE(ko.DesignatorFirst);
    EXPECT_EQ(ko.TimeSeparator, ":");
    // Hour 14 becomes 2 on the 12-hour clock, with the designator before it.
    EXPECT_EQ(FormatTimeStamp(At(2024, 2, 3, 14, 5, 6), ko),
              QString::fromUtf8("24. 2. 3. 오후 2:05:06"));
}

TEST(TimeStamp, TheCLocaleGivesTheDefaults) {
    // Two ways to the same settings, read from the C locale and default-constructed, are compared
    // by the date format and by one full text that also shows separators, clock and designator.
    const TRegionalSettings c = RegionalSettingsFrom(QLocale::c());
    const TRegionalSettings d;
    EXPECT_EQ(c.ShortDateFormat, d.ShortDateFormat);
    EXPECT_EQ(FormatTimeStamp(At(2024, 12, 14, 19, 5, 9), c), "12/14/24 7:05:09 pm");
}

TEST(TimeStamp, LiteralTextOfADatePatternStaysLiteral) {
    TRegionalSettings s;
    // A slash that is not the separator must not turn into one.
    s = RegionalSettingsFrom(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    // Overrides the format but keeps the Czech separator. The slashes outside the quotes become
    // dots and the quoted one stays, giving "4.12.2024 d/M". The moment is midnight, so no time
    // follows.
    s.ShortDateFormat = "d/M/yyyy' d/M'";
    EXPECT_EQ(FormatTimeStamp(At(2024, 12, 4, 0, 0, 0), s), "4.12.2024 d/M");
}
