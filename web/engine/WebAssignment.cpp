// SPDX-License-Identifier: MIT
#include "web/engine/WebAssignment.h"

#include <fstream>
#include <sstream>
#include <variant>

// As run/Assignment.cpp has it: header-only, errors as values.
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include "compare/text/Utf8.h"
#include "form/FormSettings.h"
#include "form/MainForm.h"
#include "form/StartUp.h"
#include "run/Assignment.h"
#include "run/OptionTable.h"

namespace {

using nlohmann::json;

/// The controls' values that show Settings, by their rows' options.
json ControlsJson(const TCheckSettings& Settings) {
    const TFormValues values = ShowFormSettings(Settings);
    json shown = json::object();
    for (const TFormControl& c : MainFormControls()) {
        const TSettingOption* option = ShownOption(c);
        if (option == nullptr) continue;
        const TControlValue& v = values[c.Id];
        const std::string key(OptionKey(*option));
        if (c.Kind == TControlKind::Edit) shown[key] = Cp1250ToUtf8(v.Text);
        if (c.Kind == TControlKind::RadioGroup) shown[key] = v.ItemIndex;
        if (c.Kind == TControlKind::CheckBox) shown[key] = v.Checked;
    }
    return shown;
}

/// Why Draft's Error cannot be an assignment: the reader's Czech text, told
/// by the result it is in rather than by a line of a file not yet seen.
std::string DraftErrorText(TAssignmentError Error) {
    std::string where;
    if (Error.Result > 0)
        where = "výsledek " + std::to_string(Error.Result);
    else if (Error.Key.empty())
        where = "zadání";
    else
        where = "nastavení";
    Error.File = where;
    Error.Line = 0;
    return AssignmentErrorText(Error, TTextLanguage::Czech);
}

/// Whether Read gives back Draft's name and results as they were given.
bool ReadsAsGiven(const TAssignment& Read, const json& Draft) {
    if (Read.Name != Draft.value("name", std::string())) return false;
    const json results = Draft.value("results", json::array());
    if (Read.Results.size() != results.size()) return false;
    for (std::size_t k = 0; k < results.size(); ++k) {
        const json& r = results[k];
        if (!r.is_object() || Read.Results[k].Name != r.value("name", std::string()) ||
            Cp1250ToUtf8(Read.Results[k].Text) != r.value("text", std::string()))
            return false;
    }
    return true;
}

}  // namespace

json AssignmentJson(const std::string& Path, const std::string& Shown, TCheckSettings& Settings) {
    auto read = ReadAssignment({Path, Shown});
    if (const auto* e = std::get_if<TAssignmentError>(&read)) {
        json out{{"ok", false}, {"error", AssignmentErrorText(*e, TTextLanguage::Czech)}};
        if (e->Fault == TAssignmentFault::FileNotFound) out["missing"] = e->Value;
        return out;
    }
    const TAssignment& a = std::get<TAssignment>(read);
    json results = json::array();
    for (const TAssignmentResult& r : a.Results) {
        if (r.IsFile)
            results.push_back({{"name", r.Name}, {"file", r.File.Native}});
        else
            results.push_back({{"name", r.Name}, {"text", Cp1250ToUtf8(r.Text)}});
    }
    Settings = a.Settings;
    return {{"ok", true},
            {"title", AssignmentTitle(a)},
            {"name", a.Name},
            {"settings", ControlsJson(a.Settings)},
            {"results", std::move(results)}};
}

json WriteAssignmentJson(const json& Draft, const std::string& Path) {
    toml::table top;
    if (const auto name = Draft.find("name");
        name != Draft.end() && name->is_string() && !name->get<std::string>().empty())
        top.insert("name", name->get<std::string>());

    // In the option table's order, what the page gives in its forms (a text,
    // a boolean, a radio item's index); an empty tolerance is none. A text
    // under a key that no option has is written too, for the reader to refuse.
    toml::table settings;
    const json given = Draft.value("settings", json::object());
    for (const TSettingOption& o : SettingOptions()) {
        const std::string key(OptionKey(o));
        const auto v = given.find(key);
        if (v == given.end() || v->is_null()) continue;
        if (o.Kind == TOptionKind::Choice && v->is_number_integer())
            settings.insert(key, ControlClassName(GetControlCharMode(v->get<int>())));
        else if (o.Kind == TOptionKind::Tolerance && v->is_string() &&
                 v->get<std::string>().empty())
            continue;
        else if (v->is_string())
            settings.insert(key, v->get<std::string>());
        else if (v->is_boolean())
            settings.insert(key, v->get<bool>());
    }
    if (given.is_object())
        for (const auto& [key, value] : given.items())
            if (FindSettingOptionByKey(key) == nullptr && value.is_string())
                settings.insert(key, value.get<std::string>());
    if (!settings.empty()) top.insert("settings", std::move(settings));

    toml::array results;
    for (const json& r : Draft.value("results", json::array())) {
        toml::table result;
        result.insert("name", r.is_object() ? r.value("name", std::string()) : std::string());
        result.insert("text", r.is_object() ? r.value("text", std::string()) : std::string());
        results.push_back(std::move(result));
    }
    if (!results.empty()) top.insert("result", std::move(results));

    // Multi-line and literal strings read best, but toml++'s writer gives a
    // text that begins with a line end (which TOML drops after the opening
    // quotes), and a literal string with a CR, which TOML forbids: what does
    // not read back as given is written again in escaped one-line strings.
    const toml::format_flags readable = toml::toml_formatter::default_flags;
    const toml::format_flags escaped = readable & ~(toml::format_flags::allow_multi_line_strings |
                                                    toml::format_flags::allow_literal_strings);
    json refused;
    for (const toml::format_flags flags : {readable, escaped}) {
        std::ostringstream text;
        text << toml::toml_formatter(top, flags) << '\n';
        {
            std::ofstream file(Path, std::ios::binary | std::ios::trunc);
            file << text.str();
            if (!file.flush()) return {{"ok", false}, {"error", "zadání nelze uložit"}};
        }
        const auto back = ReadAssignment({Path, Path});
        if (const auto* e = std::get_if<TAssignmentError>(&back))
            refused = {{"ok", false}, {"error", DraftErrorText(*e)}};
        else if (ReadsAsGiven(std::get<TAssignment>(back), Draft))
            return {{"ok", true}, {"toml", text.str()}};
        else
            refused = {{"ok", false}, {"error", "zadání by se nepřečetlo tak, jak je zadáno"}};
    }
    return refused;
}

json OptionTableJson() {
    const TCheckSettings defaults;
    json options = json::array();
    for (const TSettingOption& o : SettingOptions()) {
        json row{{"key", std::string(OptionKey(o))}, {"help", std::string(o.Text)}};
        switch (o.Kind) {
            case TOptionKind::Delimiters:
                row["kind"] = "text";
                row["value"] = Cp1250ToUtf8(defaults.*o.Delimiters);
                break;
            case TOptionKind::Choice:
                row["kind"] = "choice";
                row["value"] = ControlClassName(defaults.*o.Class);
                row["choices"] = json::array();
                for (const TCharClass c : {ccOrdinary, ccSingleDelim, ccMultiDelim})
                    row["choices"].push_back(ControlClassName(c));
                break;
            case TOptionKind::Switch:
                row["kind"] = "switch";
                row["value"] = defaults.*o.Switch;
                break;
            case TOptionKind::Tolerance:
                row["kind"] = "tolerance";
                row["value"] = nullptr;
                break;
        }
        options.push_back(std::move(row));
    }
    return options;
}
