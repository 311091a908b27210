// SPDX-License-Identifier: MIT
#pragma once
// The values that the main window's controls hold, as a plain value indexed
// by control, and the settings they stand for. A window reads its widgets
// into a TFormValues and shows one back; which control shows which option is
// named in the form's table, and nothing here calls the window.

#include <array>
#include <string>

#include "form/MainForm.h"
#include "run/OptionTable.h"
#include "run/Settings.h"

/// What one control holds; only the field of its kind is used.
struct TControlValue {
    std::string Text;      ///< an edit box's text, as Windows-1250 bytes
    int ItemIndex = -1;    ///< a radio group's chosen item; -1 when none is chosen
    bool Checked = false;  ///< whether a check box is checked
    bool operator==(const TControlValue&) const = default;
};

/// The values of the window's controls, indexed by control.
struct TFormValues {
    std::array<TControlValue, kControlCount> Controls{};

    [[nodiscard]] TControlValue& operator[](TControlId Id) noexcept {
        return Controls[static_cast<std::size_t>(Id)];
    }
    [[nodiscard]] const TControlValue& operator[](TControlId Id) const noexcept {
        return Controls[static_cast<std::size_t>(Id)];
    }
    bool operator==(const TFormValues&) const = default;
};

/// The option that Control shows, or nullptr: it shows none.
[[nodiscard]] const TSettingOption* ShownOption(const TFormControl& Control) noexcept;
/// The settings that Values hold; those that no control shows (the
/// tolerances) are Hidden's: the defaults, or an assignment's.
[[nodiscard]] TCheckSettings ReadFormSettings(const TFormValues& Values,
                                              const TCheckSettings& Hidden = TCheckSettings{});
/// The values that show Settings: a default-built value gives the start-up
/// state. Controls that show no option keep their default value.
[[nodiscard]] TFormValues ShowFormSettings(const TCheckSettings& Settings);
