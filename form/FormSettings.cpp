// SPDX-License-Identifier: MIT
#include "form/FormSettings.h"

const TSettingOption* ShownOption(const TFormControl& Control) noexcept {
    return Control.Option.empty() ? nullptr : FindSettingOption(Control.Option);
}

TCheckSettings ReadFormSettings(const TFormValues& Values, const TCheckSettings& Hidden) {
    TCheckSettings settings = Hidden;
    for (const TFormControl& c : MainFormControls()) {
        const TSettingOption* o = ShownOption(c);
        if (o == nullptr) continue;
        const TControlValue& v = Values[c.Id];
        switch (o->Kind) {
            case TOptionKind::Delimiters:
                settings.*o->Delimiters = v.Text;
                break;
            case TOptionKind::Choice:
                settings.*o->Class = GetControlCharMode(v.ItemIndex);
                break;
            case TOptionKind::Switch:
                settings.*o->Switch = v.Checked;
                break;
            case TOptionKind::Tolerance:
                break;
        }
    }
    return settings;
}

TFormValues ShowFormSettings(const TCheckSettings& Settings) {
    TFormValues values;
    for (const TFormControl& c : MainFormControls()) {
        const TSettingOption* o = ShownOption(c);
        if (o == nullptr) continue;
        TControlValue& v = values[c.Id];
        switch (o->Kind) {
            case TOptionKind::Delimiters:
                v.Text = Settings.*o->Delimiters;
                break;
            case TOptionKind::Choice:
                v.ItemIndex = ControlCharsIndexOf(Settings.*o->Class);
                break;
            case TOptionKind::Switch:
                v.Checked = Settings.*o->Switch;
                break;
            case TOptionKind::Tolerance:
                break;
        }
    }
    return values;
}
