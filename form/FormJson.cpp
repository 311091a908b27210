// SPDX-License-Identifier: MIT
// shodovac-form-json: the main window's form as JSON on standard output, for
// the scripts that drive a window and for front ends of other kinds: the
// controls (id, name, kind, caption, items, place and size at the 96-DPI
// design within the parent and within the window, tab order, states, the
// option shown), the tab chain, the title, the sizes, the fonts and the boxes'
// titles. Usage: shodovac-form-json

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "form/FormLayout.h"
#include "form/MainForm.h"
#include "form/SettingsGesture.h"

namespace {

using TJson = nlohmann::ordered_json;

const char* KindName(TControlKind Kind) {
    switch (Kind) {
        case TControlKind::Edit:
            return "edit";
        case TControlKind::Label:
            return "label";
        case TControlKind::Button:
            return "button";
        case TControlKind::GroupBox:
            return "group_box";
        case TControlKind::RadioGroup:
            return "radio_group";
        case TControlKind::CheckBox:
            return "check_box";
        case TControlKind::Memo:
            return "memo";
    }
    return "";
}

TJson Rect(const TFormRect& r) {
    return TJson{{"left", r.Left}, {"top", r.Top}, {"width", r.Width}, {"height", r.Height}};
}

TJson Font(const TFormFont& f) {
    TJson faces = TJson::array();
    for (const std::string_view face : FontFaces(f)) faces.push_back(face);
    return TJson{{"face", f.Face},
                 {"pixel_height", f.PixelHeight},
                 {"fixed_pitch", f.FixedPitch},
                 {"faces", faces}};
}

TJson Control(const TFormControl& c) {
    TJson items = TJson::array();
    for (const std::string_view item : c.Items) items.push_back(item);
    return TJson{
        {"id", static_cast<int>(c.Id)},
        {"name", c.Name},
        {"kind", KindName(c.Kind)},
        {"parent", c.Parent ? TJson(FormControl(*c.Parent).Name) : TJson()},
        {"caption", c.Caption},
        {"items", items},
        {"place", Rect({c.Left, c.Top, c.Width, c.Height})},
        {"window_place", Rect(WindowPlace(c, 96))},
        {"tab_order", c.TabOrder},
        {"default", c.Default},
        {"enabled_at_start", c.EnabledAtStart},
        {"delimiter_font", c.DelimiterFont},
        {"option", c.Option.empty() ? TJson() : TJson(c.Option)},
    };
}

TJson Form() {
    TJson controls = TJson::array();
    for (const TFormControl& c : MainFormControls()) controls.push_back(Control(c));
    TJson chain = TJson::array();
    for (const TControlId id : TabChain()) chain.push_back(FormControl(id).Name);
    return TJson{
        {"name", kMainFormName},
        {"title", kMainFormTitle},
        {"sizes",
         {{"client_width", kClientWidth},
          {"start_client_height", kStartClientHeight},
          {"settings_shown_height", kSettingsShownHeight},
          {"settings_hidden_height", kSettingsHiddenHeight}}},
        {"fonts", {{"window", Font(kWindowFont)}, {"delimiter", Font(kDelimiterFont)}}},
        {"boxes", {{"error", kErrorBoxTitle}, {"information", kInformationBoxTitle}}},
        {"controls", controls},
        {"tab_chain", chain},
    };
}

}  // namespace

int main() {
    const std::string text = Form().dump(2) + '\n';
    // The texts are UTF-8 whatever the console's code page.
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                   std::fflush(stdout) == 0
               ? 0
               : 1;
}
