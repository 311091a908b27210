// SPDX-License-Identifier: MIT
#include "run/Verification.h"

#include <new>

#include "compare/text/CodePage1250.h"
#include "compare/extended/Extended.h"
#include "compare/files/FileSource.h"
#include "compare/files/InOutError.h"
#include "compare/text/Utf8.h"

const TBuiltInResult BuiltInResults[2] = {
    {u"Řešení 1", u"12 -8"},
    {u"Řešení 2", u"-8 12"},
};

void AddCorrectResult(TTLArray& Results, std::string_view Name, std::string_view Content,
                      const TCheckSettings& Settings) {
    TTokenList& list = Results.Lists.emplace_back();
    TokenListFromString(list, Content, Name, Settings.SingleDelims, Settings.MultiDelims,
                        Settings.ControlClass);
}

void AddBuiltInResults(TTLArray& Results, const TCheckSettings& Settings) {
    for (const TBuiltInResult& entry : BuiltInResults)
        AddCorrectResult(Results, Utf16ToCp1250(entry.Name), Utf16ToCp1250(entry.Content),
                         Settings);
}

std::string DisplayName(const TTokenList& List) {
    return Cp1250ToUtf8(List.Name);
}

std::vector<TRunReference> ReferencesOf(const TTLArray& Results) {
    std::vector<TRunReference> refs;
    refs.reserve(Results.Lists.size());
    for (const TTokenList& list : Results.Lists) refs.push_back({&list, {}, DisplayName(list), {}});
    return refs;
}

TRunReference OpenedReference(std::unique_ptr<TByteSource> Source, std::string Path,
                              std::string Name) {
    auto first = std::make_shared<std::unique_ptr<TByteSource>>(std::move(Source));
    auto open = [first, path = Path](int* error) {
        if (*first) return std::move(*first);
        return OpenRegularFile(path, error);
    };
    return {nullptr, std::move(Path), std::move(Name), std::move(open)};
}

TTestedFile OpenTestedFile(TSourcePath Path) {
    TTestedFile tested{std::move(Path), nullptr, 0};
    tested.Source = OpenRegularFile(tested.Path.Native, &tested.OpenError);
    return tested;
}

namespace {

constexpr const char* kCannotLoadReference = "cannot load reference file";

/// The comparison with every reference; what ended it goes into the report.
void Compare(const TCheckSettings& Settings, TByteSource& Source, bool StopWhenDecided,
             const std::vector<TRunReference>& References, const TClock& Now, TRunReport& report) {
    std::vector<TStreamReference> refs(References.size());
    for (std::size_t k = 0; k < References.size(); ++k) {
        const TRunReference& r = References[k];
        refs[k].List = r.List;
        refs[k].IgnoreEmpty = Settings.IgnoreEmpty;
        if (r.List != nullptr) continue;
        refs[k].Open =
            r.Open ? r.Open : [path = r.Path](int* error) { return OpenRegularFile(path, error); };
    }
    TStreamOptions options;
    options.Mode = Settings.Mode();
    options.Tolerance = Settings.Tolerance;
    options.StopWhenDecided = StopWhenDecided;
    const TStreamResult result = CompareStream(Source, Settings.Split(), refs, options);
    switch (result.End) {
        case TStreamEnd::TestedIoError:
            report.End = TRunEnd::ReadFailed;
            report.Error = result.OsError;
            return;
        case TStreamEnd::ReferenceFailed: {
            const TReferenceFailure& f = result.Reference;
            report.End = TRunEnd::ReferenceFailed;
            report.FailedReference = f.Index;
            report.Error = f.OsError;
            report.ReferenceFault = !f.Opened                        ? TReferenceFault::Open
                                    : f.Read == TReadEnd::LineFailed ? TReferenceFault::Read
                                                                     : TReferenceFault::IoError;
            return;
        }
        default:
            break;
    }
    report.LoadedAt = Now ? Now() : std::chrono::system_clock::now();
    report.End = TRunEnd::Compared;
    report.CutShort = result.End == TStreamEnd::TestedReadFailed ? result.OsError : 0;
    report.Changed = Source.Changed();
    report.Words = result.Count;
    report.Stopped = result.Stopped;
    for (std::size_t k = 0; k < References.size(); ++k) {
        const TCompareOutcome& outcome = result.Outcomes[k];
        // No comparison counts when the tested list has no word.
        const bool matches = report.Words > 0 && outcome.Stop == TStopKind::Match;
        report.References.push_back({References[k].Name, outcome, matches});
        if (outcome.Stop == TStopKind::Overflow) {
            // The comparisons count in the order of the references: this
            // one's overflow ends the run after the lines of those before.
            report.End = TRunEnd::Overflow;
            report.FailedReference = k;
            return;
        }
        if (matches) ++report.Matches;
    }
}

}  // namespace

TRunReport CheckSourceFile(const TCheckSettings& Settings, TTestedFile Tested,
                           const std::vector<TRunReference>& References, const TClock& Now) {
    TRunReport report;
    report.Path = Tested.Path.Display;
    if (References.empty()) return report;
    if (!Tested.Source) {
        report.End = TRunEnd::OpenFailed;
        report.Error = Tested.OpenError;
        return report;
    }
    try {
        Compare(Settings, *Tested.Source, Tested.StopWhenDecided, References, Now, report);
    } catch (const std::bad_alloc&) {
        report = TRunReport{};
        report.Path = Tested.Path.Display;
        report.End = TRunEnd::OutOfMemory;
    }
    return report;
}

TRunReport CheckSourceFile(const TCheckSettings& Settings, const TSourcePath& Path,
                           const std::vector<TRunReference>& References, const TClock& Now) {
    // Without references the file is not even opened.
    return CheckSourceFile(
        Settings, References.empty() ? TTestedFile{Path, nullptr, 0} : OpenTestedFile(Path),
        References, Now);
}

std::string FailureTextOf(const TRunReport& Report) {
    switch (Report.End) {
        case TRunEnd::ReadFailed:
            return EInOutError::FromOsError(Report.Error).what();
        case TRunEnd::ReferenceFailed:
            if (Report.ReferenceFault != TReferenceFault::IoError) return kCannotLoadReference;
            return EInOutError::FromOsError(Report.Error).what();
        case TRunEnd::Overflow:
            return EOverflow().what();
        case TRunEnd::OutOfMemory:
            return "Out of memory";
        default:
            return {};
    }
}

std::vector<TRunMessage> RunMessages(const TRunReport& Report, std::string_view TimeStamp) {
    std::vector<TRunMessage> m;
    auto say = [&m](TRunMessage::TKind kind, std::string text) {
        m.push_back({kind, std::move(text)});
    };
    auto verdict = [&] { say(TRunMessage::Verdict, VerdictText(Report.Matches)); };
    switch (Report.End) {
        case TRunEnd::NoResults:
            say(TRunMessage::Error, "Chyba: Seznam správný výsledků je prázdný!");
            verdict();
            return m;
        case TRunEnd::OpenFailed:
            say(TRunMessage::Error, "Chyba: Nelze načíst zvolený soubor!");
            say(TRunMessage::Error, "Chyba: V testovaném souboru je málo prvků!");
            verdict();
            return m;
        case TRunEnd::Compared:
        case TRunEnd::Overflow:
            break;
        default:
            // The load raised, or a reference failed: only the failure is shown.
            say(TRunMessage::Failure, FailureTextOf(Report));
            return m;
    }
    if (Report.CutShort == 0) {
        if (Report.Words < 1) {
            say(TRunMessage::Error, "Chyba: Chybný formát souboru - obsahuje málo prvků!");
            verdict();
            return m;
        }
        // Built by appending: a path holding "%s" must stay as it is.
        std::string line = "[";
        line.append(TimeStamp).append("] Načten soubor ").append(Report.Path);
        line.append(" (").append(std::to_string(Report.Words)).append(" prvků)");
        say(TRunMessage::Log, std::move(line));
    } else {
        say(TRunMessage::Error, "Chyba: Nelze načíst zvolený soubor!");
    }
    if (Report.Words < 1) {
        say(TRunMessage::Error, "Chyba: V testovaném souboru je málo prvků!");
        verdict();
        return m;
    }
    for (const TReferenceReport& r : Report.References) {
        if (r.Matches)
            say(TRunMessage::Log, "Testovaný soubor se shoduje s výsledkem \"" + r.Name + "\"");
    }
    if (Report.End == TRunEnd::Overflow) {
        say(TRunMessage::Failure, FailureTextOf(Report));
    } else {
        verdict();
    }
    return m;
}

std::string VerdictText(std::int64_t Matches) {
    if (Matches >= 2)
        return "Testovaný soubor odpovídá " + std::to_string(Matches) + " správným výsledkům";
    if (Matches == 1) return "Testovaný soubor odpovídá 1 správnému výsledku";
    return "Testovaný soubor neodpovídá žádnému správnému výsledku!";
}
