// SPDX-License-Identifier: MIT
#pragma once
// The settings of a check: how a file is split into words and how the words
// are compared. A default-built value holds the window's start-up settings;
// the window fills its controls from it and the command line's options start
// from it, so the defaults stand here and nowhere else.

#include <optional>
#include <string>

#include "compare/Compare.h"
#include "compare/Extended.h"
#include "compare/Tokenizer.h"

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
