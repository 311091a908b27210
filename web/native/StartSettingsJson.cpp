// SPDX-License-Identifier: MIT
// shodovac-start-settings: the main window's controls at start as JSON on
// standard output, in the settings form of the page's engine (each control
// by its row's option without "--" and "no-": texts in UTF-8, a radio
// group's item index, a check box's state), for the page to show at start
// and after "Konec". Usage: shodovac-start-settings

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "compare/text/Utf8.h"
#include "form/FormSettings.h"
#include "form/MainForm.h"

namespace {

std::string SettingKey(std::string_view Option) {
    for (const std::string_view prefix : {std::string_view("--no-"), std::string_view("--")}) {
        if (Option.starts_with(prefix)) return std::string(Option.substr(prefix.size()));
    }
    return std::string(Option);
}

}  // namespace

int main() {
    const TFormValues values = ShowFormSettings(TCheckSettings{});
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    for (const TFormControl& c : MainFormControls()) {
        if (c.Option.empty()) continue;
        const TControlValue& v = values[c.Id];
        const std::string key = SettingKey(c.Option);
        switch (c.Kind) {
            case TControlKind::Edit:
                settings[key] = Cp1250ToUtf8(v.Text);
                break;
            case TControlKind::RadioGroup:
                settings[key] = v.ItemIndex;
                break;
            case TControlKind::CheckBox:
                settings[key] = v.Checked;
                break;
            default:
                break;
        }
    }
    const std::string text = settings.dump(2) + '\n';
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                   std::fflush(stdout) == 0
               ? 0
               : 1;
}
