// SPDX-License-Identifier: MIT
#include "run/Settings.h"

#include <array>
#include <utility>

#include "compare/text/CodePage1250.h"
#include "compare/text/Utf8.h"

namespace {

constexpr std::array<std::pair<const char*, TCharClass>, 3> kControlNames = {
    {{"ordinary", ccOrdinary}, {"single", ccSingleDelim}, {"multi", ccMultiDelim}}};

/// A delimiter set as a help page shows it: its text between double quotes.
std::string Quoted(const std::string& codePageBytes) {
    std::string s = "\"";
    return s.append(Cp1250ToUtf8(codePageBytes)).append("\"");
}

}  // namespace

const char* ControlClassName(TCharClass Class) noexcept {
    for (const auto& [name, cls] : kControlNames)
        if (cls == Class) return name;
    return "";
}

TCharClass ControlClassNamed(const std::string& Option, const std::string& Name) {
    for (const auto& [name, cls] : kControlNames)
        if (Name == name) return cls;
    throw ESettingValue(Option + " takes ordinary, single or multi, not '" + Name + "'");
}

std::string DelimiterBytes(const std::string& Option, const std::string& Value) {
    const std::optional<std::u16string> units = Utf8ToUtf16(Value);
    if (!units) throw ESettingValue(Option + ": the value is not valid UTF-8");
    if (!Cp1250HoldsAll(*units))
        throw ESettingValue(Option + ": '" + Value + "' holds a character that Windows-1250 lacks");
    return Utf16ToCp1250(*units);
}

TExtended ToleranceValue(const std::string& Option, const std::string& Text) {
    const TWordNumber n = WordToNumber(Text);
    if (n.Kind == TWordNumber::Overflow)
        throw ESettingValue(Option + ": '" + Text +
                            "' is beyond the range of the window's numbers (about 1.2e4932)");
    if (n.Kind != TWordNumber::Number)
        throw ESettingValue(Option + " takes a number, not '" + Text + "'");
    if (n.Value.Negative() && !n.Value.IsZero())
        throw ESettingValue(Option + " takes a number that is not negative, not '" + Text + "'");
    return n.Value;
}

std::vector<TSettingOption> SplittingOptions() {
    const TCheckSettings defaults;
    return {
        {"--single-delims", "STR",
         "single delimiters: each one starts a new word (default " + Quoted(defaults.SingleDelims) +
             ")"},
        {"--multi-delims", "STR",
         "multiple delimiters: a run separates once (default " + Quoted(defaults.MultiDelims) +
             ")"},
        {"--control", "ordinary|single|multi",
         std::string("class of control bytes, line ends included (default ") +
             ControlClassName(defaults.ControlClass) + ")"},
    };
}

std::vector<TSettingOption> ComparingOptions() {
    // Each turns off what the defaults turn on.
    return {
        {"--no-ignore-empty", "", "empty words take part in the comparison"},
        {"--no-case-insensitive", "", "letter case counts"},
        {"--no-numeric", "", "words are not compared as numbers"},
    };
}
