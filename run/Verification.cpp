// SPDX-License-Identifier: MIT
#include "run/Verification.h"

#include <new>

#include "compare/files/FileSource.h"
#include "compare/text/CodePage1250.h"
#include "compare/text/Utf8.h"

// Runs one tested file against the references and gathers what happened in a TRunReport.
// CheckSourceFile settles the cases that need no reading, then Compare hands settings and
// references to CompareStream and translates its result. The report is filled in stages, so an
// early end leaves the later fields at their defaults.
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
    // The texts are wide while the lists hold 8-bit text, hence the conversion. With the default
    // delimiters the space splits "12 -8" into two words.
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
    // Each entry points into Results, which must outlive the run and not grow meanwhile: adding a
    // list may move the others.
    for (const TTokenList& list : Results.Lists) refs.push_back({&list, {}, DisplayName(list), {}});
    return refs;
}

TRunReference OpenedReference(std::unique_ptr<TByteSource> Source, std::string Path,
                              std::string Name) {
    // std::function needs a callable that can be copied, which a unique_ptr capture would prevent.
    // Through the shared_ptr all copies share one source, so it is handed out once, whichever copy
    // is called first.
    auto first = std::make_shared<std::unique_ptr<TByteSource>>(std::move(Source));
    auto open = [first, path = Path](int* error) {
        // The move leaves the shared pointer null, so the next call opens the path instead.
        if (*first) return std::move(*first);
        return OpenRegularFile(path, error);
    };
    return {nullptr, std::move(Path), std::move(Name), std::move(open)};
}

TTestedFile OpenTestedFile(TSourcePath Path) {
    TTestedFile tested{std::move(Path), nullptr, 0};
    // Reads the path from tested, as the parameter has been moved from.
    tested.Source = OpenRegularFile(tested.Path.Native, &tested.OpenError);
    return tested;
}

namespace {

/// The comparison with every reference; what ended it goes into the report.
void Compare(const TCheckSettings& Settings, TByteSource& Source, bool StopWhenDecided,
             const std::vector<TRunReference>& References, const TLoadClock& Now,
             TRunReport& report) {
    // Kept in the order of References, so that a failure's Index and Outcomes[k] refer to the same
    // reference as the caller's k.
    std::vector<TStreamReference> refs(References.size());
    for (std::size_t k = 0; k < References.size(); ++k) {
        const TRunReference& r = References[k];
        refs[k].List = r.List;
        refs[k].IgnoreEmpty = Settings.IgnoreEmpty;
        // A stored list takes precedence: Open and Path are then not looked at.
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
            report.End = TRunEnd::TestedIoError;
            report.Error = result.OsError;
            return;
        case TStreamEnd::ReferenceFailed: {
            const TReferenceFailure& f = result.Reference;
            report.End = TRunEnd::ReferenceFailed;
            report.FailedReference = f.Index;
            report.Error = f.OsError;
            // Opened is tested first, so Read decides only for a file that did open; whatever is
            // not a failed line counts as the I/O error.
            report.ReferenceFault = !f.Opened                        ? TReferenceFault::Open
                                    : f.Read == TReadEnd::LineFailed ? TReferenceFault::Read
                                                                     : TReferenceFault::IoError;
            return;
        }
        default:
            break;
    }
    // Taken once the stream has been compared, and only for ends that report a load. Calling an
    // empty std::function would throw, hence the fallback to the system clock.
    report.LoadedAt = Now ? Now() : std::chrono::system_clock::now();
    report.End = TRunEnd::Compared;
    report.Warnings.TestedCutShort = result.End == TStreamEnd::TestedCutShort;
    // The code is kept only when the list was cut short, so it cannot be mistaken for the error of
    // another end.
    report.Warnings.CutShortError = report.Warnings.TestedCutShort ? result.OsError : 0;
    report.Warnings.TestedChanged = Source.Changed();
    report.Words = result.Count;
    report.Stopped = result.Stopped;
    for (std::size_t k = 0; k < References.size(); ++k) {
        const TCompareOutcome& outcome = result.Outcomes[k];
        // No comparison counts when the tested list has no word.
        const bool matches = report.Words > 0 && outcome.Stop == TStopKind::Match;
        report.References.push_back({References[k].Name, outcome, matches});
        // With outcomes Match, Overflow, Match the report holds two references and Matches is 1;
        // the third is left out although the stream may have decided it.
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
                           const std::vector<TRunReference>& References, const TLoadClock& Now) {
    TRunReport report;
    report.Path = Tested.Path.Display;
    // End is already NoResults by default, so the report needs only its path.
    if (References.empty()) return report;
    if (!Tested.Source) {
        report.End = TRunEnd::TestedOpenFailed;
        report.Error = Tested.OpenError;
        return report;
    }
    try {
        Compare(Settings, *Tested.Source, Tested.StopWhenDecided, References, Now, report);
    } catch (const std::bad_alloc&) {
        // Compare may have filled part of the report before memory ran out; starting afresh keeps
        // half-counted matches from being shown.
        report = TRunReport{};
        report.Path = Tested.Path.Display;
        report.End = TRunEnd::OutOfMemory;
    }
    return report;
}

// A failed open does not throw here: OpenTestedFile leaves Source null with the error code, and
// the other overload reports TestedOpenFailed.
TRunReport CheckSourceFile(const TCheckSettings& Settings, const TSourcePath& Path,
                           const std::vector<TRunReference>& References, const TLoadClock& Now) {
    // Without references the file is not even opened.
    return CheckSourceFile(
        Settings, References.empty() ? TTestedFile{Path, nullptr, 0} : OpenTestedFile(Path),
        References, Now);
}
