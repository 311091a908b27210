// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>

#include "regional/TimeStampRule.h"

namespace {

// Builds a local time with its day of the week worked out from the date, so no case can carry a
// weekday that contradicts its date. The date must be a real one. 2024-02-03 becomes 6, which the
// patterns with ddd and dddd below print as Sat and Saturday.
TLocalTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    using namespace std::chrono;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                              day{static_cast<unsigned>(d)}};
    // ISO numbering runs from Monday as 1 to Sunday as 7, unlike the C convention, which makes
    // Sunday 0.
    const int dayOfWeek = static_cast<int>(weekday{sys_days{date}}.iso_encoding());
    return {y, mo, d, dayOfWeek, h, mi, s, ms};
}

}  // namespace

// The date format's slashes stand for the date separator: "d/M/yyyy" with "." gives 14.12.2024.
// Midnight is judged by hour, minute and second, so 999 milliseconds past it still print the date
// alone, while one second past brings the time back.
TEST(TimeStampRule, FormatsByTheSettingsAndLeavesMidnightOut) {
    TRegionalSettings dotted;  // day.month.year, 24-hour clock, no leading zero
    dotted.ShortDateFormat = "d/M/yyyy";
    dotted.DateSeparator = ".";
    dotted.TwelveHour = false;
    TRegionalSettings first;  // designator in front, leading zero, other separators
    first.ShortDateFormat = "yyyy/MM/dd";
    first.DateSeparator = "-";
    first.TimeSeparator = ".";
    first.HourLeadingZero = true;
    first.AmDesignator = "AM";
    first.PmDesignator = "PM";
    first.DesignatorFirst = true;
    // Nothing is set here, so the expected texts pin the defaults: month first, a two-digit year
    // (2009 gives 09), and a 12-hour clock on which both hour 0 and hour 12 print as 12.
    const TRegionalSettings defaults;
    const struct {
        const char* What;
        TRegionalSettings Settings;
        TLocalTime When;
        const char* Text;
    } cases[] = {
        {"example", dotted, At(2024, 12, 14, 7, 5, 9), "14.12.2024 7:05:09"},
        {"24-hour afternoon", dotted, At(2024, 12, 14, 19, 5, 9), "14.12.2024 19:05:09"},
        {"midnight", dotted, At(2024, 12, 14, 0, 0, 0), "14.12.2024"},
        {"midnight's milliseconds", dotted, At(2024, 12, 14, 0, 0, 0, 999), "14.12.2024"},
        {"one second past midnight", dotted, At(2024, 12, 14, 0, 0, 1), "14.12.2024 0:00:01"},
        {"defaults", defaults, At(2024, 12, 14, 7, 5, 9), "12/14/24 7:05:09 am"},
        {"defaults at noon", defaults, At(2024, 3, 4, 12, 0, 0), "3/4/24 12:00:00 pm"},
        {"defaults after midnight", defaults, At(2009, 3, 4, 0, 0, 7), "3/4/09 12:00:07 am"},
        {"defaults before midnight", defaults, At(2024, 3, 4, 23, 59, 59), "3/4/24 11:59:59 pm"},
        {"defaults at midnight", defaults, At(2024, 3, 4, 0, 0, 0), "3/4/24"},
        {"designator first", first, At(2024, 3, 4, 15, 6, 7), "2024-03-04 PM 03.06.07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(FormatTimeStamp(c.When, c.Settings), c.Text);
    }
}

// Windows' patterns: t is the designator; the values are those of Windows'
// own locales.
TEST(TimeStampRule, ReadsWindowsPatterns) {
    // Date and Time are read into the same settings, and When is then printed with both. Each row
    // thus checks the reading of the patterns together with the formatting.
    const struct {
        const char* Date;
        const char* Time;
        TLocalTime When;
        const char* Text;
    } cases[] = {
        {"d. M. yyyy", "H:mm:ss", At(2026, 12, 16, 3, 17, 21), "16. 12. 2026 3:17:21"},
        {"d. M. yyyy", "H:mm:ss", At(2026, 12, 16, 0, 0, 0, 500), "16. 12. 2026"},
        {"M/d/yyyy", "h:mm:ss tt", At(2026, 12, 16, 3, 17, 21), "12/16/2026 3:17:21 AM"},
        {"M/d/yyyy", "h:mm:ss tt", At(2026, 12, 16, 15, 17, 21), "12/16/2026 3:17:21 PM"},
        {"M/d/yyyy", "h:mm:ss tt", At(2026, 12, 16, 0, 0, 7), "12/16/2026 12:00:07 AM"},
        {"dd.MM.yyyy", "HH:mm:ss", At(2024, 2, 3, 4, 5, 6), "03.02.2024 04:05:06"},
        {"yyyy/M/d", "tt hh:mm:ss", At(2024, 2, 3, 14, 5, 6), "2024/2/3 PM 02:05:06"},
        {"d.M.yyyy", "H.mm.ss", At(2024, 2, 3, 14, 5, 6), "3.2.2024 14.05.06"},
        // Words between the fields are no separator: the default one holds.
        {"yyyy-MM-dd", "HH 'h' mm 'min' ss 's'", At(2024, 2, 3, 4, 5, 6), "2024-02-03 04:05:06"},
        // 'H' keeps the 24-hour clock though the pattern shows a designator.
        {"M/d/yyyy", "H:mm:ss tt", At(2024, 2, 3, 14, 5, 6), "2/3/2024 14:05:06"},
        {"dd-MMM-yy", "H:mm:ss", At(2024, 2, 3, 4, 5, 6), "03-Feb-24 4:05:06"},
        {"dddd, d MMMM yyyy", "H:mm:ss", At(2024, 2, 3, 4, 5, 6),
         "Saturday, 3 February 2024 4:05:06"},
        {"ddd d/M 'd/M' yy", "H:mm:ss", At(2024, 2, 3, 0, 0, 0), "Sat 3/2 d/M 24"},
        {"'It''s' d.M.yyyy", "H:mm:ss", At(2024, 2, 3, 0, 0, 0), "It's 3.2.2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Date) + " " + c.Time);
        // A new object for each row: a pattern sets just what it mentions, so a separator or clock
        // kept from an earlier row could hide a failure.
        TRegionalSettings s;
        // A pattern tells where the designator stands, not its text. Without these two lines the
        // rows with tt would print the default "am" and "pm".
        s.AmDesignator = "AM";
        s.PmDesignator = "PM";
        // True means that the pattern had date fields. Quoted text does not count as fields, and
        // must come out as written.
        EXPECT_TRUE(ReadShortDatePattern(c.Date, s));
        ReadLongTimePattern(c.Time, "t", "", s);
        EXPECT_EQ(FormatTimeStamp(c.When, s), c.Text);
    }
}

TEST(TimeStampRule, PatternsWithoutFieldsLeaveTheDefaults) {
    // One object goes through all four calls, so a change left by any of them would show in the
    // checks at the end.
    TRegionalSettings s;
    EXPECT_FALSE(ReadShortDatePattern("", s));
    // The letters are all inside quotes, hence literal text, and the pattern has no field to take.
    EXPECT_FALSE(ReadShortDatePattern("'dMy'", s));
    // There is no hour field here, so the clock stays as it was: 19:05:09 still prints as 7:05:09
    // pm.
    ReadLongTimePattern("mm:ss tt", "t", "", s);
    ReadLongTimePattern("", "t", "", s);
    EXPECT_EQ(FormatTimeStamp(At(2024, 12, 14, 19, 5, 9), s), "12/14/24 7:05:09 pm");
    EXPECT_EQ(s.DateSeparator, "/");
}
