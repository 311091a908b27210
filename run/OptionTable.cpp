// SPDX-License-Identifier: MIT
#include "run/OptionTable.h"

#include <cstdlib>

#include "compare/text/Utf8.h"

namespace {

using S = TCheckSettings;
using G = TOptionGroup;
using K = TOptionKind;

constexpr TSettingOption kOptions[] = {
    {.Name = "--single-delims",
     .ValueName = "STR",
     .Text = "single delimiters: each one starts a new word",
     .Group = G::Splitting,
     .Kind = K::Delimiters,
     .Delimiters = &S::SingleDelims},
    {.Name = "--multi-delims",
     .ValueName = "STR",
     .Text = "multiple delimiters: a run separates once",
     .Group = G::Splitting,
     .Kind = K::Delimiters,
     .Delimiters = &S::MultiDelims},
    {.Name = "--control",
     .ValueName = "ordinary|single|multi",
     .Text = "class of control bytes, line ends included",
     .Group = G::Splitting,
     .Kind = K::Choice,
     .Class = &S::ControlClass},
    // Each switch turns off what the defaults turn on.
    {.Name = "--no-ignore-empty",
     .Text = "empty words take part in the comparison",
     .OnText = "empty words are passed over (the default)",
     .Group = G::Comparing,
     .Kind = K::Switch,
     .Switch = &S::IgnoreEmpty},
    {.Name = "--no-case-insensitive",
     .Text = "letter case counts",
     .OnText = "letter case does not count (the default)",
     .Group = G::Comparing,
     .Kind = K::Switch,
     .Switch = &S::CaseInsensitive},
    {.Name = "--no-numeric",
     .Text = "words are not compared as numbers",
     .OnText = "words that are numbers are compared as numbers (the default)",
     .Group = G::Comparing,
     .Kind = K::Switch,
     .Switch = &S::Numeric},
    {.Name = "--abs-tol",
     .ValueName = "E",
     .Text = "numbers count as equal when |tested - reference| <= E",
     .Group = G::Tolerances,
     .Kind = K::Tolerance,
     .Bound = &TTolerance::Abs,
     .Needs = &S::Numeric,
     .NeedsWhy = "compares numbers"},
    {.Name = "--rel-tol",
     .ValueName = "E",
     .Text = "... or when |tested - reference| <= E * |reference|",
     .Group = G::Tolerances,
     .Kind = K::Tolerance,
     .Bound = &TTolerance::Rel,
     .Needs = &S::Numeric,
     .NeedsWhy = "compares numbers"},
};

/// The default's text, as help pages show it; empty where they show none.
std::string DefaultText(const TSettingOption& o) {
    // Built afresh so that the help follows the initialisers of TCheckSettings, with no second
    // copy of a default to keep in step.
    const TCheckSettings defaults;
    switch (o.Kind) {
        case TOptionKind::Delimiters:
            // The field holds Windows-1250 bytes but help is UTF-8. The quotes make a lone space
            // visible and keep the result from being empty, so Help() still shows an empty
            // default.
            return '"' + Cp1250ToUtf8(defaults.*o.Delimiters) + '"';
        case TOptionKind::Choice:
            return ControlClassName(defaults.*o.Class);
        case TOptionKind::Switch:
        case TOptionKind::Tolerance:
            break;
    }
    return {};
}

}  // namespace

std::string TSettingOption::Help() const {
    std::string s(Text);
    const std::string shown = DefaultText(*this);
    // For --control this gives "class of control bytes, line ends included (default multi)";
    // switches and tolerances keep their bare text.
    if (!shown.empty()) s.append(" (default ").append(shown).append(")");
    return s;
}

std::string HelpRow(std::string_view Left, std::string_view Right) {
    std::string s = "  ";
    s.append(Left);
    // Two spaces at least between the columns.
    s.append(Left.size() + 4 <= kHelpColumn ? kHelpColumn - Left.size() - 2 : 2, ' ');
    return s.append(Right) + '\n';
}

std::string TSettingOption::Usage() const {
    std::string s(Name);
    if (!ValueName.empty()) s.append(" ").append(ValueName);
    return s;
}

std::span<const TSettingOption> SettingOptions() noexcept {
    return kOptions;
}

const TSettingOption* FindSettingOption(std::string_view Name) noexcept {
    // Names match whole and with their case, so a shortened name finds nothing. The pointer stays
    // valid, as the table is static.
    for (const TSettingOption& o : kOptions)
        if (o.Name == Name) return &o;
    return nullptr;
}

std::string_view OptionKey(const TSettingOption& Option) noexcept {
    std::string_view key = Option.Name;
    key.remove_prefix(2);  // "--"
    if (Option.Kind == TOptionKind::Switch && key.starts_with("no-")) key.remove_prefix(3);
    return key;
}

std::string PositiveName(const TSettingOption& Option) {
    return "--" + std::string(OptionKey(Option));
}

const TSettingOption* FindSettingOptionByKey(std::string_view Key) noexcept {
    for (const TSettingOption& o : kOptions)
        if (OptionKey(o) == Key) return &o;
    return nullptr;
}

// Bound must not be null: rows of other kinds hold null there, so null would return the first row.
const TSettingOption& ToleranceOption(TExtended TTolerance::* Bound) noexcept {
    for (const TSettingOption& o : kOptions)
        if (o.Bound == Bound) return o;
    std::abort();  // every bound has its option
}

const TSettingOption& SwitchOption(bool TCheckSettings::* Field) noexcept {
    for (const TSettingOption& o : kOptions)
        if (o.Switch == Field) return o;
    // A reference has no empty value to return. CheckOptionRule calls this with a row's Needs, so
    // a field used there must also have a Switch row.
    std::abort();  // every switch has its option
}

void ApplyOption(const TSettingOption& Option, TCheckSettings& Settings, const std::string& Value) {
    const std::string name(Option.Name);
    switch (Option.Kind) {
        case TOptionKind::Delimiters:
            // The conversion throws before the assignment, so a refused value leaves the field as
            // it was.
            Settings.*Option.Delimiters = DelimiterBytes(name, Value);
            return;
        case TOptionKind::Choice:
            Settings.*Option.Class = ControlClassNamed(name, Value);
            return;
        case TOptionKind::Switch:
            Settings.*Option.Switch = false;
            return;
        case TOptionKind::Tolerance: {
            // Read before the tolerance is created, so a refused value does not leave an empty
            // tolerance switched on.
            const TExtended bound = ToleranceValue(name, Value);
            // Created only once: --abs-tol followed by --rel-tol keeps both bounds.
            if (!Settings.Tolerance) Settings.Tolerance.emplace();
            (*Settings.Tolerance).*Option.Bound = bound;
            return;
        }
    }
}

void CheckOptionRule(const TSettingOption& Option, const TCheckSettings& Settings,
                     std::string_view GivenAs) {
    // The null test must come first, as Needs is then followed into Settings.
    if (Option.Needs == nullptr || Settings.*Option.Needs) return;
    throw ESettingValue(std::string(GivenAs) + ' ' + std::string(Option.NeedsWhy) +
                        ": it cannot go with " + std::string(SwitchOption(Option.Needs).Name));
}

TCharClass GetControlCharMode(int itemIndex) noexcept {
    switch (itemIndex) {
        case 0:
            return ccOrdinary;
        case 1:
            return ccSingleDelim;
        default:
            return ccMultiDelim;
    }
}

int ControlCharsIndexOf(TCharClass Class) noexcept {
    // The inverse of GetControlCharMode, by name rather than by the enum's order.
    switch (Class) {
        case ccOrdinary:
            return 0;
        case ccSingleDelim:
            return 1;
        case ccMultiDelim:
            break;
    }
    return 2;
}
