// SPDX-License-Identifier: MIT
#include "web/engine/WebRegional.h"

#include <ctime>
#include <string>
#include <string_view>

namespace {

using nlohmann::json;

/// Text between single quotes, a quote doubled: a pattern's literal.
std::string Quoted(std::string_view text) {
    std::string q = "'";
    for (const char c : text) {
        q += c;
        if (c == '\'') q += '\'';
    }
    return q + '\'';
}

std::string Text(const json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

template <std::size_t N>
void ReadNames(const json& pieces, const char* key, std::array<std::string, N>& names) {
    const auto it = pieces.find(key);
    if (it == pieces.end() || !it->is_array() || it->size() != N) return;
    for (std::size_t i = 0; i < N; ++i)
        if ((*it)[i].is_string()) names[i] = (*it)[i].get<std::string>();
}

/// A run of Letter as long as a number field's text (one or two digits), or
/// the name's run when the field is a name (3 letters short, 4 long).
std::string FieldRun(char Letter, const std::string& value, const std::string& shortName,
                     const std::string& longName) {
    if (!value.empty() && value == longName) return std::string(4, Letter);
    if (!value.empty() && value == shortName) return std::string(3, Letter);
    return std::string(value.size() >= 2 ? 2 : 1, Letter);
}

/// The short date's pattern from its parts for 2 January 2000, a Sunday: one
/// digit where the field has no leading zero, the year's length as shown.
std::string DatePattern(const json& parts, const TDateNames& names) {
    std::string pattern;
    for (const json& part : parts) {
        if (!part.is_object()) continue;
        const std::string type = Text(part.value("type", json()));
        const std::string value = Text(part.value("value", json()));
        if (type == "day")
            pattern += FieldRun('d', value, "", "");
        else if (type == "month")
            pattern += FieldRun('M', value, names.ShortMonths[0], names.LongMonths[0]);
        else if (type == "year")
            pattern += value.size() <= 2 ? "yy" : "yyyy";
        else if (type == "weekday")
            pattern += value == names.LongDays[6] ? "dddd" : "ddd";
        else if (type == "literal")
            pattern += Quoted(value);
    }
    return pattern;
}

/// The long time's pattern from its parts for 01:02:03, with the clock's letter.
std::string TimePattern(const json& parts, bool twelveHour) {
    std::string pattern;
    for (const json& part : parts) {
        if (!part.is_object()) continue;
        const std::string type = Text(part.value("type", json()));
        const std::string value = Text(part.value("value", json()));
        if (type == "hour")
            pattern += std::string(value.size() >= 2 ? 2 : 1, twelveHour ? 'h' : 'H');
        else if (type == "minute")
            pattern += "mm";
        else if (type == "second")
            pattern += "ss";
        else if (type == "dayPeriod")
            pattern += 'a';
        else if (type == "timeZoneName")
            pattern += 'z';
        else if (type == "literal")
            pattern += Quoted(value);
    }
    return pattern;
}

}  // namespace

TRegionalSettings RegionalSettingsFromPieces(const json& Pieces) {
    TRegionalSettings s;
    if (!Pieces.is_object()) return s;
    ReadNames(Pieces, "shortDays", s.Names.ShortDays);
    ReadNames(Pieces, "longDays", s.Names.LongDays);
    ReadNames(Pieces, "shortMonths", s.Names.ShortMonths);
    ReadNames(Pieces, "longMonths", s.Names.LongMonths);
    if (const auto date = Pieces.find("shortDate"); date != Pieces.end() && date->is_array())
        ReadShortDatePattern(DatePattern(*date, s.Names), s);
    const std::string cycle = Text(Pieces.value("hourCycle", json()));
    const bool twelveHour = cycle == "h11" || cycle == "h12";
    if (const auto time = Pieces.find("longTime"); time != Pieces.end() && time->is_array())
        ReadLongTimePattern(TimePattern(*time, twelveHour), "a", "z", s);
    if (const std::string am = Text(Pieces.value("am", json())); !am.empty()) s.AmDesignator = am;
    if (const std::string pm = Text(Pieces.value("pm", json())); !pm.empty()) s.PmDesignator = pm;
    return s;
}

TLocalTime LocalTimeOf(std::chrono::system_clock::time_point When) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(When.time_since_epoch()).count();
    auto seconds = static_cast<std::time_t>(ms / 1000);
    int millisecond = static_cast<int>(ms % 1000);
    if (millisecond < 0) {
        millisecond += 1000;
        --seconds;
    }
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday == 0 ? 7 : tm.tm_wday,
            tm.tm_hour,        tm.tm_min,     tm.tm_sec,  millisecond};
}
