// SPDX-License-Identifier: MIT
// The page's check as the worker hands it over: requests in JSON, the bytes
// from memory, the report's messages, verdict and details checked whole.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "regional/TimeStampRule.h"
#include "util/MemorySource.h"
#include "web/engine/WebCheck.h"
#include "web/engine/WebRegional.h"

using nlohmann::json;

namespace {

/// Sources by number; a missing number cannot be opened, a text that holds
/// "FAIL" fails its read at that place.
TSourceOpener Sources(std::map<int, std::string> Files) {
    return [Files](int source, int* error) -> std::unique_ptr<TByteSource> {
        const auto it = Files.find(source);
        if (it == Files.end()) {
            *error = 2;
            return nullptr;
        }
        const std::size_t fail = it->second.find("FAIL");
        return std::make_unique<TMemorySource>(it->second, 3,
                                               fail == std::string::npos ? SIZE_MAX : fail);
    };
}

/// A request for the tested text against Results (null: the built-in ones).
json Request(json Results = nullptr, json Settings = nullptr) {
    return {{"id", 7},
            {"file", {{"source", 0}}},
            {"name", "výstup.txt"},
            {"settings", std::move(Settings)},
            {"results", std::move(Results)},
            // 4 December 2024, 7:05:09 local time has no fixed instant: the
            // load line's stamp is tested through the rule below.
            {"locale", nullptr}};
}

/// The messages as "place: text", the load line's stamp cut off.
std::vector<std::string> Shown(const json& Report) {
    std::vector<std::string> shown;
    for (const json& m : Report.at("messages")) {
        std::string text = m.at("text").get<std::string>();
        if (text.rfind('[', 0) == 0) text = "[…" + text.substr(text.find(']'));
        shown.push_back(m.at("place").get<std::string>() + ": " + text);
    }
    return shown;
}

const std::string kLoaded2 = "log: […] Načten soubor výstup.txt (2 prvků)";
const std::string kMatches1 = "log: Testovaný soubor se shoduje s výsledkem \"Řešení 1\"";
const std::string kOneMatch = "information: Testovaný soubor odpovídá 1 správnému výsledku";
const std::string kNoMatch = "error: Testovaný soubor neodpovídá žádnému správnému výsledku!";

}  // namespace

TEST(WebCheck, TheWindowsMessagesInTheirPlaces) {
    const struct {
        const char* What;
        std::map<int, std::string> Files;
        json Results;
        json Settings;
        std::vector<std::string> Shown;
        const char* Verdict;
    } cases[] = {
        {"built-in, a match",
         {{0, "12 -8\r\n"}},
         nullptr,
         nullptr,
         {kLoaded2, kMatches1, kOneMatch},
         "Matches"},
        {"built-in, no match",
         {{0, "7"}},
         nullptr,
         nullptr,
         {"log: […] Načten soubor výstup.txt (1 prvků)", kNoMatch},
         "NoMatch"},
        {"overflow",
         {{0, "1e4933 -8"}},
         nullptr,
         nullptr,
         {kLoaded2, "failure: Floating point overflow."},
         "Overflow"},
        {"cannot be opened",
         {},
         nullptr,
         nullptr,
         {"error: Chyba: Nelze načíst zvolený soubor!",
          "error: Chyba: V testovaném souboru je málo prvků!", kNoMatch},
         "CannotLoad"},
        // The run goes on with the lines read before, without a load line.
        {"a read fails inside the second line",
         {{0, "12 -8\r\n5FAIL"}},
         nullptr,
         nullptr,
         {"error: Chyba: Nelze načíst zvolený soubor!", kMatches1, kOneMatch},
         "CannotLoad"},
        // The text results are split with the start-up settings, the files with the run's.
        {"a text result and a file result",
         {{0, "1,2"}, {1, "1,2"}},
         json::array({{{"name", "Text"}, {"text", "1,2"}},
                      {{"name", "Soubor"}, {"file", {{"source", 1}}}}}),
         {{"single-delims", ","}},
         {kLoaded2, "log: Testovaný soubor se shoduje s výsledkem \"Soubor\"", kOneMatch},
         "Matches"},
        {"the run's settings",
         {{0, "12,-8"}},
         nullptr,
         {{"multi-delims", ", "}},
         {kLoaded2, kMatches1, kOneMatch},
         "Matches"},
        {"numbers compared as text",
         {{0, "12.0 -8"}},
         nullptr,
         {{"numeric", false}},
         {kLoaded2, kNoMatch},
         "NoMatch"},
        {"a missing file result",
         {{0, "12 -8"}},
         json::array({{{"name", "Chybí"}, {"file", {{"source", 1}}}}}),
         nullptr,
         {"failure: cannot load reference file."},
         "ReferenceFailed"},
        {"no result at all",
         {{0, "12 -8"}},
         json::array(),
         nullptr,
         {"error: Chyba: Seznam správný výsledků je prázdný!", kNoMatch},
         "NoMatch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const json report = CheckRequest(Request(c.Results, c.Settings), Sources(c.Files));
        EXPECT_EQ(Shown(report), c.Shown);
        EXPECT_EQ(report.at("verdict"), c.Verdict);
        EXPECT_EQ(report.at("id"), 7);
        EXPECT_EQ(report.at("type"), "report");
    }
}

TEST(WebCheck, DetailsAreTheExplainLinesOfTheResultsThatDidNotMatch) {
    const json report = CheckRequest(Request(), Sources({{0, "12 -8"}}));
    ASSERT_EQ(report.at("details").size(), 1u);
    const json& d = report.at("details")[0];
    EXPECT_EQ(d.at("reference"), "Řešení 2");
    EXPECT_EQ(d.at("text"),
              "\"Řešení 2\": 0 pairs matched, then tested word 1 \"12\" differs from reference "
              "word 1 \"-8\"");
    EXPECT_EQ(d.at("stop"), "differ");
    EXPECT_EQ(d.at("pairs"), 0);
    EXPECT_EQ(d.at("czech"),
              "„Řešení 2“: shoda v 0 párech, potom se testovaný prvek 1 „12“ liší od prvku 1 "
              "„-8“ výsledku");
    EXPECT_EQ(d.at("tested_word"), json({{"position", 1}, {"word", "12"}, {"length", 2}}));
    EXPECT_EQ(d.at("reference_word"), json({{"position", 1}, {"word", "-8"}, {"length", 2}}));
    EXPECT_EQ(report.at("words"), 2);

    // A tested list that ends early, and one without a word.
    const json shorter = CheckRequest(Request(), Sources({{0, "12"}}));
    EXPECT_EQ(shorter.at("details")[0].at("stop"), "tested_ended");
    const json empty = CheckRequest(Request(), Sources({{0, ""}}));
    EXPECT_EQ(empty.at("details").size(), 2u);
    // Overflow: no reasons, as --explain gives none.
    EXPECT_TRUE(CheckRequest(Request(), Sources({{0, "1e4933"}})).at("details").empty());
}

TEST(WebCheck, SettingsByTheOptionTablesNames) {
    const TCheckSettings defaults;
    const TCheckSettings s = SettingsFromJson({{"single-delims", ",ě"},
                                               {"multi-delims", "\t"},
                                               {"control", "ordinary"},
                                               {"ignore-empty", false},
                                               {"case-insensitive", false},
                                               {"numeric", true},
                                               {"abs-tol", "0,5"}});
    EXPECT_EQ(s.SingleDelims, ",\xEC");  // Windows-1250
    EXPECT_EQ(s.MultiDelims, "\t");
    EXPECT_EQ(s.ControlClass, ccOrdinary);
    EXPECT_FALSE(s.IgnoreEmpty);
    EXPECT_FALSE(s.CaseInsensitive);
    EXPECT_TRUE(s.Numeric);
    ASSERT_TRUE(s.Tolerance.has_value());
    // The radio group's index, as the windows read it: none chosen is multi.
    EXPECT_EQ(SettingsFromJson({{"control", 1}}).ControlClass, ccSingleDelim);
    EXPECT_EQ(SettingsFromJson({{"control", -1}}).ControlClass, ccMultiDelim);
    // A character that the code page lacks becomes Windows' best fit.
    EXPECT_EQ(SettingsFromJson({{"single-delims", "ā→"}}).SingleDelims, "a\x9B");
    EXPECT_EQ(SettingsFromJson(nullptr).SingleDelims, defaults.SingleDelims);

    for (const json& bad :
         {json{{"colour", "red"}}, json{{"numeric", "yes"}}, json{{"single-delims", 5}},
          json{{"control", "some"}}, json{{"abs-tol", "-1"}},
          json{{"numeric", false}, {"abs-tol", "1"}}, json("x")}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_THROW((void)SettingsFromJson(bad), ESettingValue);
        const json report = CheckRequest(Request(nullptr, bad), Sources({{0, "12 -8"}}));
        ASSERT_EQ(report.at("messages").size(), 1u);
        EXPECT_EQ(report.at("messages")[0].at("place"), "failure");
        EXPECT_TRUE(report.at("verdict").is_null());
    }
}

TEST(WebCheck, AMalformedRequestIsTheFailureBox) {
    for (const json& bad : {json(nullptr), json("check"), json{{"results", 5}},
                            json{{"results", json::array({{{"name", "x"}}})}},
                            json{{"file", "x.txt"}, {"results", nullptr}}}) {
        SCOPED_TRACE(bad.dump());
        const json report = CheckRequest(bad, Sources({{0, "12 -8"}}));
        ASSERT_EQ(report.at("messages").size(), 1u);
        EXPECT_EQ(report.at("messages")[0].at("place"), "failure");
        const std::string text = report.at("messages")[0].at("text");
        EXPECT_EQ(text.back(), '.');
    }
}

TEST(WebRegional, TheBrowsersPiecesGiveTheStampOfTheWindows) {
    // What Intl.DateTimeFormat's formatToParts gives (Node 20, ICU 7x) for
    // 2 January 2000, 01:02:03, as regional.js collects it.
    const auto part = [](const char* type, const char* value) {
        return json{{"type", type}, {"value", value}};
    };
    const json czech = {{"shortDate",
                         {part("day", "02"), part("literal", "."), part("month", "01"),
                          part("literal", "."), part("year", "00")}},
                        {"longTime",
                         {part("hour", "1"), part("literal", ":"), part("minute", "02"),
                          part("literal", ":"), part("second", "03")}},
                        {"hourCycle", "h23"},
                        {"am", "dop."},
                        {"pm", "odp."}};
    const json american = {
        {"shortDate",
         {part("month", "1"), part("literal", "/"), part("day", "2"), part("literal", "/"),
          part("year", "00")}},
        {"longTime",
         {part("hour", "1"), part("literal", ":"), part("minute", "02"), part("literal", ":"),
          part("second", "03"), part("literal", "\u202F"), part("dayPeriod", "AM")}},
        {"hourCycle", "h12"},
        {"am", "AM"},
        {"pm", "PM"}};
    const json british = {{"shortDate",
                           {part("day", "02"), part("literal", "/"), part("month", "01"),
                            part("literal", "/"), part("year", "2000")}},
                          {"longTime",
                           {part("hour", "01"), part("literal", ":"), part("minute", "02"),
                            part("literal", ":"), part("second", "03")}},
                          {"hourCycle", "h23"}};
    const TLocalTime morning{2024, 12, 4, 3, 7, 5, 9, 0};
    const TLocalTime afternoon{2024, 12, 4, 3, 13, 5, 9, 0};
    const TLocalTime midnight{2024, 12, 4, 3, 0, 0, 0, 0};
    const struct {
        const char* What;
        json Pieces;
        TLocalTime When;
        const char* Stamp;
    } cases[] = {
        // The same stamps as the Linux window's for Qt's Czech and American locales.
        {"Czech", czech, morning, "04.12.24 7:05:09"},
        {"Czech afternoon", czech, afternoon, "04.12.24 13:05:09"},
        {"Czech midnight", czech, midnight, "04.12.24"},
        {"American", american, morning, "12/4/24 7:05:09 AM"},
        {"American afternoon", american, afternoon, "12/4/24 1:05:09 PM"},
        {"American midnight", american, midnight, "12/4/24"},
        {"British", british, morning, "04/12/2024 07:05:09"},
        {"no pieces", nullptr, morning, "12/4/24 7:05:09 am"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(FormatTimeStamp(c.When, RegionalSettingsFromPieces(c.Pieces)), c.Stamp);
    }
    // Names where a pattern names the month.
    json named = czech;
    named["shortDate"] = {part("day", "2"), part("literal", ". "), part("month", "led"),
                          part("literal", " "), part("year", "2000")};
    named["shortMonths"] = {"led", "úno", "bře", "dub", "kvě", "čvn",
                            "čvc", "srp", "zář", "říj", "lis", "pro"};
    EXPECT_EQ(FormatTimeStamp(morning, RegionalSettingsFromPieces(named)), "4. pro 2024 7:05:09");
}

TEST(WebRegional, LocalTimeIsThePlatformsClock) {
    // Whatever the zone, a moment and its local time agree on the minutes and seconds.
    const auto at = std::chrono::system_clock::time_point(std::chrono::milliseconds(1733295909123));
    const TLocalTime t = LocalTimeOf(at);
    EXPECT_EQ(t.Second, 9);
    EXPECT_EQ(t.Millisecond, 123);
    EXPECT_GE(t.DayOfWeek, 1);
    EXPECT_LE(t.DayOfWeek, 7);
}
