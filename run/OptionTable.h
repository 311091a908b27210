// SPDX-License-Identifier: MIT
#pragma once
// The options of the splitting and the comparison, each declared once: its
// name, its help, the field of TCheckSettings it sets, the kind of control a
// window shows it with, and its rule with the other options. The help pages,
// the command line, the judges' window reading and the windows all read this
// table; the defaults it shows are those of a default-built TCheckSettings.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "run/Settings.h"

/// How an option's value is given, and so which control a window shows it with.
enum class TOptionKind : std::uint8_t {
    Delimiters,  ///< a text of delimiter characters: an edit box
    Choice,      ///< one of the control characters' three classes: three radio buttons
    Switch,      ///< on by default; the option turns it off: a check box
    Tolerance,   ///< a bound of the numeric tolerance, none by default: no control
};

/// The groups that the help pages list the options under, in this order.
enum class TOptionGroup : std::uint8_t { Splitting, Comparing, Tolerances };

/// One option of the splitting or the comparison. Only the field of its kind is set.
struct TSettingOption {
    std::string_view Name{};       ///< as given on a command line: "--single-delims"
    std::string_view ValueName{};  ///< its value as help pages show it; empty for a switch
    std::string_view Text{};       ///< what it does; Help() adds the default
    /// Switch: what its positive form does ("--numeric" beside "--no-numeric"),
    /// which turns it back on where an assignment turned it off.
    std::string_view OnText{};
    TOptionGroup Group = TOptionGroup::Splitting;
    TOptionKind Kind = TOptionKind::Delimiters;
    std::string TCheckSettings::* Delimiters = nullptr;  ///< Delimiters: Windows-1250 bytes
    TCharClass TCheckSettings::* Class = nullptr;        ///< Choice
    bool TCheckSettings::* Switch = nullptr;             ///< Switch: the option clears it
    TExtended TTolerance::* Bound = nullptr;             ///< Tolerance
    /// The switch that must stay on for the option to be given (nullptr: none),
    /// and why, for the message: a tolerance compares numbers.
    bool TCheckSettings::* Needs = nullptr;
    std::string_view NeedsWhy{};

    /// What it does with its default, as help pages show it.
    [[nodiscard]] std::string Help() const;
    /// The name and the value's name, as a help page's left column shows them.
    [[nodiscard]] std::string Usage() const;
};

/// The column where a help page's right column begins.
inline constexpr std::size_t kHelpColumn = 36;
/// One row of a help page: Left indented by two, Right from kHelpColumn on
/// (or two spaces after a Left too long for it), and a line end.
[[nodiscard]] std::string HelpRow(std::string_view Left, std::string_view Right);

/// Every option, in the order of the help pages.
[[nodiscard]] std::span<const TSettingOption> SettingOptions() noexcept;
/// The option named Name ("--control"), or nullptr.
[[nodiscard]] const TSettingOption* FindSettingOption(std::string_view Name) noexcept;
/// The option's key where a file names it, the same for a switch's both forms:
/// its name without "--" and "no-" ("--no-numeric" gives "numeric").
[[nodiscard]] std::string_view OptionKey(const TSettingOption& Option) noexcept;
/// A switch's positive form, "--" and its key: "--numeric" for "--no-numeric".
[[nodiscard]] std::string PositiveName(const TSettingOption& Option);
/// The option whose key is Key ("numeric"), or nullptr.
[[nodiscard]] const TSettingOption* FindSettingOptionByKey(std::string_view Key) noexcept;
/// The option that sets Bound of the tolerance.
[[nodiscard]] const TSettingOption& ToleranceOption(TExtended TTolerance::* Bound) noexcept;
/// The option that clears Field, such as --no-numeric for Numeric.
[[nodiscard]] const TSettingOption& SwitchOption(bool TCheckSettings::* Field) noexcept;

/// Sets the option's field in Settings from Value, as given on a command line
/// (ignored for a switch); ESettingValue, naming the option, when it cannot be used.
void ApplyOption(const TSettingOption& Option, TCheckSettings& Settings, const std::string& Value);
/// ESettingValue when Settings break the option's rule, the option given as
/// GivenAs (its name, or a judge's flag that sets its field): "--abs-tol
/// compares numbers: it cannot go with --no-numeric".
void CheckOptionRule(const TSettingOption& Option, const TCheckSettings& Settings,
                     std::string_view GivenAs);

/// The class that the Index-th item of the control characters' choice gives:
/// 0, 1 and 2 give ccOrdinary, ccSingleDelim and ccMultiDelim, anything else
/// (-1, no item chosen, included) ccMultiDelim.
[[nodiscard]] TCharClass GetControlCharMode(int itemIndex) noexcept;
/// The item of the control characters' choice that gives Class.
[[nodiscard]] int ControlCharsIndexOf(TCharClass Class) noexcept;
