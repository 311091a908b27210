// SPDX-License-Identifier: MIT
#pragma once
// The load line's time stamp as a rule over regional values, toolkit-free:
// each platform's file only reads its regional settings into
// TRegionalSettings, and the text is made here. All texts are UTF-8.

#include <array>
#include <string>
#include <string_view>

/// Day and month names for date patterns that name them (ddd, MMMM).
struct TDateNames {
    /// Monday first, as ISO counts the days of the week.
    std::array<std::string, 7> ShortDays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    std::array<std::string, 7> LongDays{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                        "Friday", "Saturday", "Sunday"};
    std::array<std::string, 12> ShortMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonths{"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
};

/// The regional settings that the time stamp uses; the defaults are those that
/// hold where the system supplies nothing.
struct TRegionalSettings {
    /// The short date pattern: runs of d, M and y are the day, month and year
    /// fields (d/dd and M/MM numbers, ddd/dddd and MMM/MMMM names, y/yy the year
    /// in two digits, more y the whole year), '/' stands for DateSeparator and
    /// text between single quotes ('' for a quote) is taken literally.
    std::string ShortDateFormat = "M/d/yy";
    std::string DateSeparator = "/";
    std::string TimeSeparator = ":";
    bool HourLeadingZero = false;
    bool TwelveHour = true;
    std::string AmDesignator = "am";
    std::string PmDesignator = "pm";
    /// The designator stands in front of the time.
    bool DesignatorFirst = false;
    /// Where a date pattern names days or months, the names come from here.
    TDateNames Names;
};

/// A local date and time as the clock gives it.
struct TLocalTime {
    int Year = 1970;
    int Month = 1;  // 1 = January
    int Day = 1;
    int DayOfWeek = 4;  // 1 = Monday … 7 = Sunday
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

/// The date in the settings' short date pattern.
[[nodiscard]] std::string FormatShortDate(const TLocalTime& when,
                                          const TRegionalSettings& settings);

/// The long time: hour (leading zero only where asked), minutes and seconds in
/// two digits, and on a 12-hour clock the designator in its place.
[[nodiscard]] std::string FormatLongTime(const TLocalTime& when, const TRegionalSettings& settings);

/// The stamp around a date already in the short date format: one blank and the
/// long time follow unless the time of day is 00:00:00 to the second.
[[nodiscard]] std::string TimeStampWithDate(std::string date, const TLocalTime& when,
                                            const TRegionalSettings& settings);

/// The whole stamp: FormatShortDate, then the time as TimeStampWithDate adds it.
[[nodiscard]] std::string FormatTimeStamp(const TLocalTime& when,
                                          const TRegionalSettings& settings);

/// Takes a platform's short date pattern (runs of d, M, y; quoted literals)
/// into the settings, with the text between its first two fields as the date
/// separator; false, and the settings untouched, when it has no field.
bool ReadShortDatePattern(std::string_view pattern, TRegionalSettings& settings);

/// Takes the hour's leading zero, the clock, the time separator and the
/// designator's place from a platform's long time pattern. Its pattern letters
/// are h, H, m, s, the designator letters and the other letters given; where
/// no hour field is found the settings stay untouched.
void ReadLongTimePattern(std::string_view pattern, std::string_view designatorLetters,
                         std::string_view otherLetters, TRegionalSettings& settings);
