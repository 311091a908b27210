// SPDX-License-Identifier: MIT
#include "regional/TimeStampQt.h"

#include <cstddef>

#include "regional/TimeStamp.h"

namespace {

// Makes the load line's stamp: the moment becomes local Qt fields, the system locale becomes a
// TRegionalSettings, and the toolkit-free rule formats the two. The settings are built anew for
// each stamp, so nothing is cached between calls. A value that the locale leaves empty or unusable
// keeps the struct's default.
std::string Utf8(const QString& text) {
    return text.toStdString();
}

TDateNames NamesFrom(const QLocale& locale) {
    TDateNames n;
    for (std::size_t i = 0; i < n.LongDays.size(); ++i) {
        // Qt counts days from 1 = Monday, so index 0 asks for day 1.
        const int day = static_cast<int>(i) + 1;
        n.ShortDays[i] = Utf8(locale.dayName(day, QLocale::ShortFormat));
        n.LongDays[i] = Utf8(locale.dayName(day, QLocale::LongFormat));
    }
    for (std::size_t i = 0; i < n.LongMonths.size(); ++i) {
        const int month = static_cast<int>(i) + 1;
        n.ShortMonths[i] = Utf8(locale.monthName(month, QLocale::ShortFormat));
        n.LongMonths[i] = Utf8(locale.monthName(month, QLocale::LongFormat));
    }
    return n;
}

}  // namespace

QString FormatTimeStamp(const QDateTime& when, const TRegionalSettings& settings) {
    const QDate d = when.date();
    const QTime t = when.time();
    const TLocalTime local{d.year(), d.month(),  d.day(),    d.dayOfWeek(),
                           t.hour(), t.minute(), t.second(), t.msec()};
    return QString::fromStdString(FormatTimeStamp(local, settings));
}

TRegionalSettings RegionalSettingsFrom(const QLocale& locale) {
    TRegionalSettings s;
    // Returning early keeps the defaults, such as M/d/yy and the 12-hour clock, instead of Qt's C
    // formats.
    if (locale.language() == QLocale::C) return s;
    s.Names = NamesFrom(locale);
    // For example, dd.MM.yyyy is stored as dd/MM/yyyy with "." as DateSeparator.
    ReadShortDatePattern(Utf8(locale.dateFormat(QLocale::ShortFormat)), s);
    // Qt's pattern letters: a/A (ap/AP) the designator, t and z the zone.
    ReadLongTimePattern(Utf8(locale.timeFormat(QLocale::LongFormat)), "aA", "pPtz", s);
    if (const QString am = locale.amText(); !am.isEmpty()) s.AmDesignator = Utf8(am);
    if (const QString pm = locale.pmText(); !pm.isEmpty()) s.PmDesignator = Utf8(pm);
    return s;
}

TRegionalSettings SystemRegionalSettings() {
    return RegionalSettingsFrom(QLocale::system());
}

std::string LoadTimeStamp(std::chrono::system_clock::time_point When) {
    // Without a zone argument Qt yields local time, which the rule's fields must hold.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(When.time_since_epoch()).count());
    return FormatTimeStamp(at, SystemRegionalSettings()).toStdString();
}

void ReloadRegionalSettings() noexcept {
    // QLocale::system() is asked afresh for every stamp.
}
