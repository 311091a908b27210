// SPDX-License-Identifier: MIT
#include "run/Settings.h"

#include <array>
#include <utility>

#include "compare/text/CodePage1250.h"
#include "compare/text/Utf8.h"

namespace {

// Turns option text into the values that settings hold, throwing ESettingValue with a message that
// begins with the option's name. One table serves both directions for the control classes, so a
// name shown as a default is also accepted as a value.
constexpr std::array<std::pair<const char*, TCharClass>, 3> kControlNames = {
    {{"ordinary", ccOrdinary}, {"single", ccSingleDelim}, {"multi", ccMultiDelim}}};

}  // namespace

const char* ControlClassName(TCharClass Class) noexcept {
    for (const auto& [name, cls] : kControlNames)
        if (cls == Class) return name;
    // Only a value outside the three classes gets here; DefaultText then returns nothing and
    // Help() omits the default.
    return "";
}

TCharClass ControlClassNamed(const std::string& Option, const std::string& Name) {
    for (const auto& [name, cls] : kControlNames)
        if (Name == name) return cls;
    throw ESettingValue(Option + " takes ordinary, single or multi, not ", Name, "");
}

std::string DelimiterBytes(const std::string& Option, const std::string& Value) {
    const std::optional<std::u16string> units = Utf8ToUtf16(Value);
    if (!units) throw ESettingValue(Option + ": the value is not valid UTF-8");
    if (!Cp1250HoldsAll(*units))
        throw ESettingValue(Option + ": ", Value, " holds a character that Windows-1250 lacks");
    return Utf16ToCp1250(*units);
}

TExtended ToleranceValue(const std::string& Option, const std::string& Text) {
    const TWordNumber n = WordToNumber(Text);
    if (n.Kind == TWordNumber::Overflow)
        throw ESettingValue(Option + ": ", Text,
                            " is beyond the range of the window's numbers (about 1.2e4932)");
    if (n.Kind != TWordNumber::Number)
        throw ESettingValue(Option + " takes a number, not ", Text, "");
    if (n.Value.Negative() && !n.Value.IsZero())
        throw ESettingValue(Option + " takes a number that is not negative, not ", Text, "");
    return n.Value;
}
