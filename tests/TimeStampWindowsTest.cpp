// SPDX-License-Identifier: MIT
// The time stamp in the regional settings that Windows really gives (under
// Wine, those of the locale that LANG names).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <regex>
#include <string>

#include "compare/files/WideText.h"
#include "compare/files/WindowsApi.h"
#include "regional/TimeStamp.h"

namespace {

std::string UserLocaleName() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const int n = GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    // The returned length counts the terminating null, and 0 means failure. Hence n > 1 for a name
    // with any text, and one less for the view.
    return n > 1 ? Utf8FromWide({name, static_cast<std::size_t>(n) - 1}) : std::string();
}

/// A moment that is no midnight in any time zone.
std::chrono::system_clock::time_point Afternoon() {
    using namespace std::chrono;
    // The system clock counts in UTC, so the printed hour and minute depend on the zone, and the
    // day may be the 16th or the 17th. Zone offsets are whole minutes, so the seconds stay 56; the
    // pattern for the changed stamp below relies on this.
    return sys_days{year{2026} / 12 / 16} + hours{12} + minutes{34} + seconds{56};
}

// Gives no value when the call fails, which includes a setting that does not fit in 128 characters
// with its null.
std::optional<std::wstring> UserValue(LCTYPE type) {
    wchar_t value[128] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, value, 128) <= 0) return std::nullopt;
    return std::wstring(value);
}

/// Sets a user's regional value for one test and puts the old one back.
class TUserValue {
public:
    // The old value is read in the initialiser list, before the body overwrites it. If it could
    // not be read, nothing is changed, as it could not be put back.
    TUserValue(LCTYPE type, const wchar_t* value) : Type(type), Old(UserValue(type)) {
        Set = Old && SetLocaleInfoW(LOCALE_USER_DEFAULT, type, value);
    }
    ~TUserValue() {
        // Set implies that Old holds a value, so the dereference needs no further test.
        if (Set) SetLocaleInfoW(LOCALE_USER_DEFAULT, Type, Old->c_str());
    }
    // A copy would restore the value a second time, perhaps over a later change.
    TUserValue(const TUserValue&) = delete;
    TUserValue& operator=(const TUserValue&) = delete;
    bool Set = false;

private:
    LCTYPE Type;
    std::optional<std::wstring> Old;
};

}  // namespace

TEST(TimeStampWindows, ShowsTheUsersRegionalSettings) {
    const std::string locale = UserLocaleName();
    // The locale is checked just where the environment names one; elsewhere the test takes what
    // the user has.
    if (const char* expected = std::getenv("SHODOVAC_EXPECT_LOCALE")) {
        EXPECT_EQ(locale, expected);
    }
    const std::string stamp = LoadTimeStamp(std::chrono::system_clock::now());
    std::cout << "The time stamp in " << locale << ": " << stamp << '\n';
    // The time is optional in both shapes, because a run at exactly midnight gives a stamp without
    // one.
    const struct {
        const char* Locale;
        const char* Shape;
    } shapes[] = {
        {"cs-CZ", R"(\d{1,2}\. \d{1,2}\. \d{4}( \d{1,2}:\d\d:\d\d)?)"},
        {"en-US", R"(\d{1,2}/\d{1,2}/\d{4}( \d{1,2}:\d\d:\d\d (AM|PM))?)"},
    };
    bool known = false;
    for (const auto& s : shapes) {
        if (locale != s.Locale) continue;
        known = true;
        EXPECT_TRUE(std::regex_match(stamp, std::regex(s.Shape))) << stamp;
    }
    if (!known) {
        EXPECT_FALSE(stamp.empty());
    }
}

TEST(TimeStampWindows, ReadsTheSettingsAgainWhenTold) {
    // Settings are kept between calls, so they are read afresh here to make the first stamp
    // reflect the present state.
    ReloadRegionalSettings();
    const std::string before = LoadTimeStamp(Afternoon());
    {
        // Both objects live to the end of this block. Their destructors restore the user's
        // settings there, and also when the ASSERT below leaves the test early.
        const TUserValue date(LOCALE_SSHORTDATE, L"yyyy-MM-dd");
        const TUserValue time(LOCALE_STIMEFORMAT, L"HH.mm.ss");
        ASSERT_TRUE(date.Set && time.Set);
        EXPECT_EQ(LoadTimeStamp(Afternoon()), before) << "read again before the change is told";
        ReloadRegionalSettings();
        const std::string changed = LoadTimeStamp(Afternoon());
        EXPECT_TRUE(std::regex_match(changed, std::regex(R"(2026-12-1[67] \d\d\.\d\d\.56)")))
            << changed;
    }
    // The old values are back by now, but the kept settings are still the changed ones until this
    // call.
    ReloadRegionalSettings();
    EXPECT_EQ(LoadTimeStamp(Afternoon()), before);
}
