// SPDX-License-Identifier: MIT
#include "web/engine/WebCheck.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "compare/text/CodePage1250.h"
#include "compare/text/Utf8.h"
#include "form/ReportView.h"
#include "regional/TimeStampRule.h"
#include "run/Failure.h"
#include "run/OptionTable.h"
#include "run/Presentation.h"
#include "run/Reasons.h"
#include "web/engine/WebRegional.h"

namespace {

using nlohmann::json;

/// A string field of an object; empty when it is missing or no string.
std::string Text(const json& Object, const char* Key) {
    const auto it = Object.find(Key);
    return it != Object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// Text from the page (UTF-8) in the code page, as a window converts a box's text.
std::string CodePageText(const std::string& Utf8) {
    const std::optional<std::u16string> wide = Utf8ToUtf16(Utf8);
    return Utf16ToCp1250(wide ? *wide : Utf8ToUtf16(Utf8Repaired(Utf8)).value_or(u""));
}

/// The option that a settings key names: "--KEY", or the switch "--no-KEY".
const TSettingOption* OptionOfKey(const std::string& Key) {
    if (const TSettingOption* o = FindSettingOption("--" + Key)) return o;
    const TSettingOption* o = FindSettingOption("--no-" + Key);
    return o != nullptr && o->Kind == TOptionKind::Switch ? o : nullptr;
}

[[noreturn]] void BadValue(const std::string& Key, const char* Expected) {
    throw ESettingValue("setting '" + Key + "' takes " + Expected);
}

/// The report's places, as a window's view receives them.
class TCollectedView final : public IReportView {
public:
    json Messages = json::array();
    void LogLine(const std::string& Text) override { Add("log", Text); }
    void ErrorBox(const std::string& Text) override { Add("error", Text); }
    void InformationBox(const std::string& Text) override { Add("information", Text); }
    void FailureBox(const std::string& Text) override { Add("failure", FailureBoxText(Text)); }

private:
    void Add(const char* Place, const std::string& Text) {
        Messages.push_back({{"place", Place}, {"text", Utf8Repaired(Text)}});
    }
};

const char* VerdictName(TRunVerdict Verdict) {
    switch (Verdict) {
        case TRunVerdict::Matches:
            return "Matches";
        case TRunVerdict::NoMatch:
            return "NoMatch";
        case TRunVerdict::CannotLoad:
            return "CannotLoad";
        case TRunVerdict::TestedFailed:
            return "TestedFailed";
        case TRunVerdict::ReferenceFailed:
            return "ReferenceFailed";
        case TRunVerdict::Overflow:
            return "Overflow";
        case TRunVerdict::OutOfMemory:
            return "OutOfMemory";
    }
    return "NoMatch";
}

/// The --explain reasons, each as check --json gives it, with its Czech line
/// for the page.
json Details(const TRunReport& Report) {
    json details = json::array();
    for (const TReferenceReport* r : Mismatches(Report)) {
        json d = OutcomeJson(Report, *r);
        d["czech"] = Utf8Repaired(ReasonLine(Report, *r, TTextLanguage::Czech));
        details.push_back(std::move(d));
    }
    return details;
}

/// The source number of a {"source": N} field.
int SourceOf(const json& File) {
    if (!File.is_object() || !File.contains("source") || !File["source"].is_number_integer())
        throw std::invalid_argument("a file is given as {\"source\": N}");
    return File["source"].get<int>();
}

json Run(const json& Request, const TSourceOpener& Open, const TCheckSettings& Base) {
    const TCheckSettings settings = SettingsFromJson(Request.value("settings", json()), Base);
    const TCheckSettings start = SettingsFromJson(Request.value("startSettings", json()), Base);
    const json results = Request.value("results", json());

    // A deque: the references point at its lists.
    std::deque<TTokenList> lists;
    std::vector<TRunReference> references;
    if (results.is_null()) {
        TTLArray builtIn;
        AddBuiltInResults(builtIn, start);
        for (TTokenList& l : builtIn.Lists) lists.push_back(std::move(l));
        for (const TTokenList& l : lists) references.push_back({&l, {}, DisplayName(l), {}});
    } else {
        if (!results.is_array()) throw std::invalid_argument("results are an array or null");
        for (const json& r : results) {
            const std::string name = r.is_object() ? Text(r, "name") : std::string();
            if (r.is_object() && r.contains("text")) {
                TTLArray one;
                AddCorrectResult(one, CodePageText(name), CodePageText(Text(r, "text")), start);
                lists.push_back(std::move(one.Lists.front()));
                references.push_back({&lists.back(), {}, DisplayName(lists.back()), {}});
            } else if (r.is_object() && r.contains("file")) {
                const int source = SourceOf(r["file"]);
                references.push_back({nullptr, name, name,
                                      [&Open, source](int* error) { return Open(source, error); }});
            } else {
                throw std::invalid_argument("a result has a name and a text or a file");
            }
        }
    }

    const std::string name = Text(Request, "name");
    TTestedFile tested{{name, name}, nullptr, 0};
    if (!references.empty())
        tested.Source = Open(SourceOf(Request.value("file", json())), &tested.OpenError);
    TLoadClock clock;
    if (const json now = Request.value("now", json()); now.is_number()) {
        const auto at = std::chrono::system_clock::time_point(
            std::chrono::milliseconds(static_cast<std::int64_t>(now.get<double>())));
        clock = [at] { return at; };
    }
    const TRunReport report = CheckSourceFile(settings, std::move(tested), references, clock);

    const TRegionalSettings regional = RegionalSettingsFromPieces(Request.value("locale", json()));
    TCollectedView view;
    ShowReport(report, FormatTimeStamp(LocalTimeOf(report.LoadedAt), regional), view);
    return {{"messages", std::move(view.Messages)},
            {"verdict", VerdictName(RunVerdict(report))},
            {"words", report.Counted() ? json(report.Words) : json()},
            {"details", Details(report)}};
}

}  // namespace

TCheckSettings SettingsFromJson(const json& Settings, const TCheckSettings& Base) {
    TCheckSettings s = Base;
    if (Settings.is_null()) return s;
    if (!Settings.is_object()) throw ESettingValue("the settings are an object");
    std::vector<const TSettingOption*> given;
    for (const auto& [key, value] : Settings.items()) {
        const TSettingOption* o = OptionOfKey(key);
        if (o == nullptr) throw ESettingValue("no setting is named '" + key + "'");
        given.push_back(o);
        switch (o->Kind) {
            case TOptionKind::Delimiters:
                if (!value.is_string()) BadValue(key, "a text");
                s.*o->Delimiters = CodePageText(value.get<std::string>());
                break;
            case TOptionKind::Choice:
                if (value.is_number_integer())
                    s.*o->Class = GetControlCharMode(value.get<int>());
                else if (value.is_string())
                    s.*o->Class = ControlClassNamed(std::string(o->Name), value.get<std::string>());
                else
                    BadValue(key, "a class's name or an item's index");
                break;
            case TOptionKind::Switch:
                if (!value.is_boolean()) BadValue(key, "true or false");
                s.*o->Switch = value.get<bool>();
                break;
            case TOptionKind::Tolerance:
                if (!value.is_string()) BadValue(key, "a number as text");
                ApplyOption(*o, s, value.get<std::string>());
                break;
        }
    }
    for (const TSettingOption* o : given) CheckOptionRule(*o, s, o->Name);
    return s;
}

json CheckRequest(const json& Request, const TSourceOpener& Open, const TCheckSettings& Base) {
    json report;
    try {
        report = Run(Request, Open, Base);
    } catch (...) {
        report = {{"messages", json::array({{{"place", "failure"},
                                             {"text", Utf8Repaired(FailureBoxText(ExceptionText(
                                                          std::current_exception())))}}})},
                  {"verdict", nullptr},
                  {"words", nullptr},
                  {"details", json::array()}};
    }
    if (Request.is_object() && Request.contains("id")) report["id"] = Request["id"];
    report["type"] = "report";
    return report;
}
