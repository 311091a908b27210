// SPDX-License-Identifier: MIT
#pragma once
// The settings of a check: how a file is split into words and how the words
// are compared, and the reading of the values that options give them. A
// default-built value holds the window's start-up settings: the option table
// (run/OptionTable.h) shows them, the windows fill their controls from it and
// the command line's options start from it, so the defaults stand here and
// nowhere else.

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "compare/check/Compare.h"
#include "compare/extended/Extended.h"
#include "compare/words/WordReader.h"

/// Splitting, comparing and the numeric tolerance of one check.
struct TCheckSettings {
    std::string SingleDelims = ";";  ///< Windows-1250 bytes
    std::string MultiDelims = " ";
    TCharClass ControlClass = ccMultiDelim;
    bool IgnoreEmpty = true;
    bool CaseInsensitive = true;
    bool Numeric = true;
    /// Numbers this close count as equal; numeric only (the window never sets it).
    std::optional<TTolerance> Tolerance;

    [[nodiscard]] TSplitSettings Split() const noexcept {
        return {SingleDelims, MultiDelims, ControlClass};
    }
    /// The comparer of the options: numeric, else case-insensitive, else exact.
    [[nodiscard]] TCompareMode Mode() const noexcept {
        return ChooseCompareMode(Numeric, CaseInsensitive);
    }
};

/// A value given for a setting that cannot be used; the message names the
/// option, and the value where it quotes it: what() holds the value as given,
/// Told() as a front end shows outside text.
class ESettingValue : public std::runtime_error {
public:
    explicit ESettingValue(const std::string& Text) : std::runtime_error(Text), before_(Text) {}
    /// Before 'Value' After.
    ESettingValue(std::string Before, std::string Value, std::string After)
        : std::runtime_error(Before + '\'' + Value + '\'' + After),
          before_(std::move(Before)),
          value_(std::move(Value)),
          after_(std::move(After)),
          quoted_(true) {}
    /// The message with the value quoted as Shown shows it.
    template <class F>
    [[nodiscard]] std::string Told(F Shown) const {
        return quoted_ ? before_ + '\'' + Shown(value_) + '\'' + after_ : before_;
    }

private:
    std::string before_, value_, after_;
    bool quoted_ = false;
};

/// The name of a control characters' class as the options take it: ordinary,
/// single or multi.
[[nodiscard]] const char* ControlClassName(TCharClass Class) noexcept;
/// The class of such a name, given for Option.
[[nodiscard]] TCharClass ControlClassNamed(const std::string& Option, const std::string& Name);
/// Delimiter text (UTF-8), given for Option, as Windows-1250 bytes: text that
/// is not UTF-8, or a character that the code page lacks, cannot be used (no
/// substitute byte would split anything).
[[nodiscard]] std::string DelimiterBytes(const std::string& Option, const std::string& Value);
/// A tolerance given for Option, read as the window reads numbers (commas as
/// points): a number that is not negative and within the numbers' range.
[[nodiscard]] TExtended ToleranceValue(const std::string& Option, const std::string& Text);
