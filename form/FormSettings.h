// SPDX-License-Identifier: MIT
#pragma once
// Which control of the main window shows which option of the option table,
// and the settings that the controls hold, read and shown through the
// window's own toolkit. A window answers IFormControls by control name.

#include <string>
#include <string_view>

#include "run/OptionTable.h"
#include "run/Settings.h"

/// A window's controls as the settings see them, found by name (MainForm.h).
class IFormControls {
public:
    virtual ~IFormControls() = default;
    /// An edit box's text as Windows-1250 bytes.
    [[nodiscard]] virtual std::string Text(std::string_view Control) const = 0;
    /// Sets an edit box's text from Windows-1250 bytes.
    virtual void SetText(std::string_view Control, const std::string& Bytes) = 0;
    /// A radio group's chosen item; -1 when none is chosen.
    [[nodiscard]] virtual int ItemIndex(std::string_view Control) const = 0;
    /// Chooses a radio group's item.
    virtual void SetItemIndex(std::string_view Control, int Index) = 0;
    /// Whether a check box is checked.
    [[nodiscard]] virtual bool Checked(std::string_view Control) const = 0;
    /// Checks or clears a check box.
    virtual void SetChecked(std::string_view Control, bool Checked) = 0;
};

/// The name of the control that shows Option; empty for a tolerance, which
/// the window does not show.
[[nodiscard]] std::string_view OptionControl(const TSettingOption& Option) noexcept;
/// The settings that Controls hold now (the tolerance none).
[[nodiscard]] TCheckSettings ReadFormSettings(const IFormControls& Controls);
/// Sets Controls to Settings: a default-built value gives the start-up state.
void ShowFormSettings(IFormControls& Controls, const TCheckSettings& Settings);
