// SPDX-License-Identifier: MIT
// The load line's time stamp on Windows: the user's regional settings as
// GetLocaleInfoEx gives them, read once and again on ReloadRegionalSettings.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "compare/files/WideText.h"
#include "compare/files/WindowsApi.h"
#include "regional/TimeStamp.h"
#include "regional/TimeStampRule.h"

namespace {

/// The settings, and the short date pattern as Windows writes it, for
/// GetDateFormatEx: that gives the date exactly as Windows shows it (its
/// calendar, genitive month names), the rule's own formatting being the fallback.
struct TWindowsRegional {
    TRegionalSettings Rule;
    std::wstring ShortDatePattern;
};

/// One of the user's regional values; nullopt where it cannot be read or is empty.
std::optional<std::wstring> LocaleWide(LCTYPE type) {
    const int size = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, nullptr, 0);
    if (size <= 1) return std::nullopt;
    std::wstring value(static_cast<std::size_t>(size), L'\0');
    const int got = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, value.data(), size);
    if (got <= 1) return std::nullopt;
    value.resize(static_cast<std::size_t>(got) - 1);
    return value;
}

std::optional<std::string> LocaleText(LCTYPE type) {
    const std::optional<std::wstring> wide = LocaleWide(type);
    if (!wide) return std::nullopt;
    return Utf8FromWide(*wide);
}

/// A regional flag written as "0" or "1"; nullopt for anything else.
std::optional<bool> LocaleFlag(LCTYPE type) {
    const std::optional<std::string> text = LocaleText(type);
    if (text == "0") return false;
    if (text == "1") return true;
    return std::nullopt;
}

void ReadNames(TDateNames& n) {
    // Each run of constants counts from Monday and from January.
    for (std::size_t i = 0; i < n.LongDays.size(); ++i) {
        if (auto s = LocaleText(static_cast<LCTYPE>(LOCALE_SABBREVDAYNAME1 + i)))
            n.ShortDays[i] = *s;
        if (auto s = LocaleText(static_cast<LCTYPE>(LOCALE_SDAYNAME1 + i))) n.LongDays[i] = *s;
    }
    for (std::size_t i = 0; i < n.LongMonths.size(); ++i) {
        if (auto s = LocaleText(static_cast<LCTYPE>(LOCALE_SABBREVMONTHNAME1 + i)))
            n.ShortMonths[i] = *s;
        if (auto s = LocaleText(static_cast<LCTYPE>(LOCALE_SMONTHNAME1 + i))) n.LongMonths[i] = *s;
    }
}

/// The time's values one by one, then the time format, which Windows keeps as
/// the first source of them, over them where it can be read.
void ReadTime(TRegionalSettings& s) {
    if (auto sep = LocaleText(LOCALE_STIME)) s.TimeSeparator = *sep;
    if (auto zero = LocaleFlag(LOCALE_ITLZERO)) s.HourLeadingZero = *zero;
    if (auto twentyFour = LocaleFlag(LOCALE_ITIME)) s.TwelveHour = !*twentyFour;
    if (auto first = LocaleFlag(LOCALE_ITIMEMARKPOSN)) s.DesignatorFirst = *first;
    if (auto am = LocaleText(LOCALE_S1159)) s.AmDesignator = *am;
    if (auto pm = LocaleText(LOCALE_S2359)) s.PmDesignator = *pm;
    // Windows' time pattern letters: h/H, m, s, and t for the designator.
    if (auto format = LocaleText(LOCALE_STIMEFORMAT)) ReadLongTimePattern(*format, "t", "", s);
}

TWindowsRegional ReadWindowsRegional() {
    TWindowsRegional r;
    TRegionalSettings& s = r.Rule;
    ReadNames(s.Names);
    ReadTime(s);
    if (auto sep = LocaleText(LOCALE_SDATE)) s.DateSeparator = *sep;
    if (auto pattern = LocaleWide(LOCALE_SSHORTDATE)) {
        if (ReadShortDatePattern(Utf8FromWide(*pattern), s)) r.ShortDatePattern = *pattern;
    }
    return r;
}

std::mutex SettingsGuard;
std::optional<TWindowsRegional> Settings;  // read on first use, then on reload

TWindowsRegional CurrentSettings() {
    const std::lock_guard lock(SettingsGuard);
    if (!Settings) Settings = ReadWindowsRegional();
    return *Settings;
}

/// The moment in the local time zone; the clock's now where it is out of range.
SYSTEMTIME LocalSystemTime(std::chrono::system_clock::time_point when) {
    // FILETIME counts 100 ns from 1601-01-01; the system clock from 1970-01-01.
    constexpr long long epochOffset = 116444736000000000LL;
    const long long ticks =
        std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10000000>>>(
            when.time_since_epoch())
            .count() +
        epochOffset;
    FILETIME file{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    if (ticks < 0 || !FileTimeToSystemTime(&file, &utc) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        GetLocalTime(&local);
    return local;
}

TLocalTime LocalTimeOf(const SYSTEMTIME& t) {
    return {t.wYear, t.wMonth,  t.wDay,    t.wDayOfWeek == 0 ? 7 : t.wDayOfWeek,
            t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

/// The date by Windows in its short date pattern; the rule's where that fails.
std::string ShortDate(const SYSTEMTIME& t, const TWindowsRegional& r) {
    if (!r.ShortDatePattern.empty()) {
        const wchar_t* pattern = r.ShortDatePattern.c_str();
        const int size =
            GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &t, pattern, nullptr, 0, nullptr);
        std::wstring date(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
        if (size > 1 && GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &t, pattern, date.data(), size,
                                        nullptr) == size) {
            date.resize(static_cast<std::size_t>(size) - 1);
            return Utf8FromWide(date);
        }
    }
    return FormatShortDate(LocalTimeOf(t), r.Rule);
}

}  // namespace

std::string LoadTimeStamp(std::chrono::system_clock::time_point When) {
    const TWindowsRegional settings = CurrentSettings();
    const SYSTEMTIME local = LocalSystemTime(When);
    return TimeStampWithDate(ShortDate(local, settings), LocalTimeOf(local), settings.Rule);
}

void ReloadRegionalSettings() noexcept {
    try {
        TWindowsRegional fresh = ReadWindowsRegional();
        const std::lock_guard lock(SettingsGuard);
        Settings = std::move(fresh);
    } catch (...) {
        // Out of memory: the settings read before stay.
    }
}
