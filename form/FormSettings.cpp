// SPDX-License-Identifier: MIT
#include "form/FormSettings.h"

// Copies settings between TCheckSettings and a window by walking the option table in both
// directions. Each entry holds member pointers, which are compared here to find the control's name
// and then applied to a settings object to read or write the field. An entry that matches no
// comparison yields an empty name, and both loops skip it.
std::string_view OptionControl(const TSettingOption& Option) noexcept {
    using S = TCheckSettings;
    if (Option.Delimiters == &S::SingleDelims) return "edSingleDelims";
    if (Option.Delimiters == &S::MultiDelims) return "edMultiDelims";
    if (Option.Class == &S::ControlClass) return "rgControlChars";
    if (Option.Switch == &S::IgnoreEmpty) return "cbIgnoreEmpty";
    if (Option.Switch == &S::CaseInsensitive) return "cbCaseInsensitive";
    if (Option.Switch == &S::Numeric) return "cbNumeric";
    return {};
}

TCheckSettings ReadFormSettings(const IFormControls& Controls) {
    // Options without a control keep their default-built value, so a tolerance passed to
    // ShowFormSettings does not come back from here.
    TCheckSettings settings;
    for (const TSettingOption& o : SettingOptions()) {
        const std::string_view control = OptionControl(o);
        if (control.empty()) continue;
        switch (o.Kind) {
            case TOptionKind::Delimiters:
                settings.*o.Delimiters = Controls.Text(control);
                break;
            case TOptionKind::Choice:
                // With no item chosen, -1 goes to GetControlCharMode unchanged.
                settings.*o.Class = GetControlCharMode(Controls.ItemIndex(control));
                break;
            case TOptionKind::Switch:
                settings.*o.Switch = Controls.Checked(control);
                break;
            case TOptionKind::Tolerance:
                break;
        }
    }
    return settings;
}

void ShowFormSettings(IFormControls& Controls, const TCheckSettings& Settings) {
    for (const TSettingOption& o : SettingOptions()) {
        const std::string_view control = OptionControl(o);
        // Skipping here leaves the window untouched for that option, and no control is looked up
        // by an empty name.
        if (control.empty()) continue;
        switch (o.Kind) {
            case TOptionKind::Delimiters:
                Controls.SetText(control, Settings.*o.Delimiters);
                break;
            case TOptionKind::Choice:
                // The index counts from 0 in the order of the radio group's items.
                Controls.SetItemIndex(control, ControlCharsIndexOf(Settings.*o.Class));
                break;
            case TOptionKind::Switch:
                Controls.SetChecked(control, Settings.*o.Switch);
                break;
            case TOptionKind::Tolerance:
                break;
        }
    }
}
