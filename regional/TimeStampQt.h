// SPDX-License-Identifier: MIT
#pragma once
// The load line's time stamp on Qt: the user's regional settings as a
// QLocale gives them, and the date and time formatted in them.

#include <QDateTime>
#include <QLocale>
#include <QString>

/// The regional settings that the time stamp uses; the defaults are those that
/// hold where the system supplies nothing.
struct TRegionalSettings {
    /// The short date pattern: runs of d, M and y are the day, month and year
    /// fields (as in Qt's date formats), '/' stands for DateSeparator and text
    /// between single quotes is taken literally.
    QString ShortDateFormat = QStringLiteral("M/d/yy");
    QString DateSeparator = QStringLiteral("/");
    QString TimeSeparator = QStringLiteral(":");
    bool HourLeadingZero = false;
    bool TwelveHour = true;
    QString AmDesignator = QStringLiteral("am");
    QString PmDesignator = QStringLiteral("pm");
    /// The designator stands in front of the time.
    bool DesignatorFirst = false;
    /// Where a date pattern names days or months (ddd, MMMM), the names come from here.
    QLocale Names = QLocale::c();
};

/// The date in the short date pattern, then one blank and the long time unless
/// the time of day is 00:00:00 to the second.
[[nodiscard]] QString FormatTimeStamp(const QDateTime& when, const TRegionalSettings& settings);

/// The settings of a locale; the defaults for the C locale and for every value
/// that the locale does not give in a usable form.
[[nodiscard]] TRegionalSettings RegionalSettingsFrom(const QLocale& locale);

/// The settings of the system locale as they are now.
[[nodiscard]] TRegionalSettings SystemRegionalSettings();
