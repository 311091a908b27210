// SPDX-License-Identifier: MIT
#pragma once
// The fields of TCheckSettings in which two values differ, by name: what an
// option set, seen from outside the table that says which field it sets.

#include <string>

#include "run/Settings.h"

/// The names of the fields that differ, joined by spaces. No tolerance counts
/// as bounds of zero; that one is given shows as "Tolerance".
inline std::string ChangedFields(const TCheckSettings& a, const TCheckSettings& b) {
    std::string changed;
    auto note = [&](bool differs, const char* name) {
        if (differs) changed.append(changed.empty() ? "" : " ").append(name);
    };
    const TTolerance none{};
    const TTolerance& ta = a.Tolerance ? *a.Tolerance : none;
    const TTolerance& tb = b.Tolerance ? *b.Tolerance : none;
    note(a.SingleDelims != b.SingleDelims, "SingleDelims");
    note(a.MultiDelims != b.MultiDelims, "MultiDelims");
    note(a.ControlClass != b.ControlClass, "ControlClass");
    note(a.IgnoreEmpty != b.IgnoreEmpty, "IgnoreEmpty");
    note(a.CaseInsensitive != b.CaseInsensitive, "CaseInsensitive");
    note(a.Numeric != b.Numeric, "Numeric");
    note(a.Tolerance.has_value() != b.Tolerance.has_value(), "Tolerance");
    note(ta.Abs != tb.Abs, "Tolerance.Abs");
    note(ta.Rel != tb.Rel, "Tolerance.Rel");
    return changed;
}

/// An option of the table given a value unlike its default, and the only field it may change.
struct TFlipCase {
    const char* Name;
    const char* Value;   ///< ignored for a switch
    const char* Fields;  ///< as ChangedFields names them
};

inline const TFlipCase kFlipCases[] = {
    {"--single-delims", ",", "SingleDelims"},
    {"--multi-delims", "\t", "MultiDelims"},
    {"--control", "ordinary", "ControlClass"},
    {"--no-ignore-empty", "", "IgnoreEmpty"},
    {"--no-case-insensitive", "", "CaseInsensitive"},
    {"--no-numeric", "", "Numeric"},
    {"--abs-tol", "0.5", "Tolerance Tolerance.Abs"},
    {"--rel-tol", "0.5", "Tolerance Tolerance.Rel"},
};
