// SPDX-License-Identifier: MIT
#include "regional/TimeStampRule.h"

#include <cstddef>
#include <vector>

namespace {

/// One piece of a date or time pattern: a run of one pattern letter, or literal text.
struct TPatternPiece {
    char Letter = 0;  // 0 for literal text
    std::size_t Count = 0;
    std::string Text;
};

/// Hands the quoted text from `from` ('' within it for a quote) to `literal`;
/// returns where the text after the closing quote starts.
template <typename Literal>
std::size_t QuotedText(std::string_view pattern, std::size_t from, Literal& literal) {
    std::string text;
    std::size_t j = from;
    for (; j < pattern.size(); ++j) {
        if (pattern[j] != '\'') {
            text += pattern[j];
        } else if (j + 1 < pattern.size() && pattern[j + 1] == '\'') {
            text += '\'';
            ++j;
        } else {
            break;
        }
    }
    literal(text);
    return j < pattern.size() ? j + 1 : j;
}

/// Splits a pattern into runs of the given letters and literal text, with
/// quoted text ('' for a quote) taken literally. The letters are ASCII, so a
/// UTF-8 sequence never matches one.
std::vector<TPatternPiece> SplitPattern(std::string_view pattern, std::string_view letters) {
    std::vector<TPatternPiece> pieces;
    auto literal = [&pieces](std::string_view s) {
        if (pieces.empty() || pieces.back().Letter != 0) pieces.emplace_back();
        pieces.back().Text += s;
    };
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                literal("'");
                i += 2;
                continue;
            }
            i = QuotedText(pattern, i + 1, literal);
        } else if (letters.find(c) != std::string_view::npos) {
            std::size_t n = 1;
            while (i + n < pattern.size() && pattern[i + n] == c) ++n;
            pieces.push_back(TPatternPiece{c, n, {}});
            i += n;
        } else {
            literal(pattern.substr(i, 1));
            ++i;
        }
    }
    return pieces;
}

std::string Quote(std::string_view text) {
    std::string q = "'";
    for (const char c : text) {
        q += c;
        if (c == '\'') q += '\'';
    }
    return q + '\'';
}

std::string Padded(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

/// A number (one or two letters) or a name (three: short, more: long).
std::string Field(int value, std::size_t count, const std::string& shortName,
                  const std::string& longName) {
    if (count <= 2) return Padded(value, count);
    return count == 3 ? shortName : longName;
}

/// Words between the fields (as in "7시 5분") are no separator: a usable one
/// has no ASCII letter or digit, and no character outside ASCII.
bool UsableTimeSeparator(std::string_view sep) {
    if (sep.empty()) return false;
    for (const char c : sep) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || (u >= '0' && u <= '9') || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z'))
            return false;
    }
    return true;
}

}  // namespace

std::string FormatShortDate(const TLocalTime& when, const TRegionalSettings& s) {
    std::string out;
    const TDateNames& n = s.Names;
    const auto day = static_cast<std::size_t>((when.DayOfWeek + 6) % 7);
    const auto month = static_cast<std::size_t>((when.Month + 11) % 12);
    for (const TPatternPiece& p : SplitPattern(s.ShortDateFormat, "dMy/")) {
        if (p.Letter == 0)
            out += p.Text;
        else if (p.Letter == '/')
            for (std::size_t k = 0; k < p.Count; ++k) out += s.DateSeparator;
        else if (p.Letter == 'd')
            out += Field(when.Day, p.Count, n.ShortDays[day], n.LongDays[day]);
        else if (p.Letter == 'M')
            out += Field(when.Month, p.Count, n.ShortMonths[month], n.LongMonths[month]);
        else if (p.Count <= 2)
            out += Padded(when.Year % 100, 2);
        else
            out += std::to_string(when.Year);
    }
    return out;
}

std::string FormatLongTime(const TLocalTime& when, const TRegionalSettings& s) {
    int hour = when.Hour;
    if (s.TwelveHour) {
        hour %= 12;
        if (hour == 0) hour = 12;
    }
    std::string out = Padded(hour, s.HourLeadingZero ? 2 : 1) + s.TimeSeparator +
                      Padded(when.Minute, 2) + s.TimeSeparator + Padded(when.Second, 2);
    if (!s.TwelveHour) return out;
    const std::string& designator = when.Hour < 12 ? s.AmDesignator : s.PmDesignator;
    return s.DesignatorFirst ? designator + ' ' + out : out + ' ' + designator;
}

std::string TimeStampWithDate(std::string date, const TLocalTime& when,
                              const TRegionalSettings& settings) {
    // Milliseconds do not count: 00:00:00.999 is still midnight.
    if (when.Hour != 0 || when.Minute != 0 || when.Second != 0)
        date += ' ' + FormatLongTime(when, settings);
    return date;
}

std::string FormatTimeStamp(const TLocalTime& when, const TRegionalSettings& settings) {
    return TimeStampWithDate(FormatShortDate(when, settings), when, settings);
}

bool ReadShortDatePattern(std::string_view platformPattern, TRegionalSettings& s) {
    const std::vector<TPatternPiece> pieces = SplitPattern(platformPattern, "dMy");
    const std::size_t n = pieces.size();
    std::string separator;
    bool anyField = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (pieces[i].Letter != 0)
            anyField = true;
        else if (separator.empty() && i > 0 && i + 1 < n)
            separator = pieces[i].Text;
    }
    if (!anyField) return false;
    std::string pattern;
    for (std::size_t i = 0; i < n; ++i) {
        const TPatternPiece& p = pieces[i];
        if (p.Letter != 0)
            pattern.append(p.Count, p.Letter);
        else if (!separator.empty() && p.Text == separator && i > 0 && i + 1 < n)
            pattern += '/';
        else
            pattern += Quote(p.Text);
    }
    s.ShortDateFormat = pattern;
    if (!separator.empty()) s.DateSeparator = separator;
    return true;
}

void ReadLongTimePattern(std::string_view pattern, std::string_view designatorLetters,
                         std::string_view otherLetters, TRegionalSettings& s) {
    const std::string letters = "hHms" + std::string(designatorLetters) + std::string(otherLetters);
    const std::vector<TPatternPiece> pieces = SplitPattern(pattern, letters);
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t hourAt = none;
    std::size_t designatorAt = none;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const char l = pieces[i].Letter;
        if (hourAt == none && (l == 'h' || l == 'H')) hourAt = i;
        if (designatorAt == none && l != 0 && designatorLetters.find(l) != std::string_view::npos)
            designatorAt = i;
    }
    if (hourAt == none) return;
    const TPatternPiece& hour = pieces[hourAt];
    s.HourLeadingZero = hour.Count >= 2;
    // 'H' keeps the 24-hour clock even where the pattern shows a designator.
    s.TwelveHour = hour.Letter == 'h' && designatorAt != none;
    s.DesignatorFirst = s.TwelveHour && designatorAt < hourAt;
    if (hourAt + 2 < pieces.size() && pieces[hourAt + 1].Letter == 0 &&
        pieces[hourAt + 2].Letter == 'm' && UsableTimeSeparator(pieces[hourAt + 1].Text))
        s.TimeSeparator = pieces[hourAt + 1].Text;
}
