// SPDX-License-Identifier: MIT
// The presentation of a run's report: which messages, in which order, in
// which place, with which text, for reports made by hand.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "compare/files/FileSource.h"
#include "run/Failure.h"
#include "run/Presentation.h"
#include "util/ShownTexts.h"

namespace {

const std::string kChanged = "warning: warning: the file changed while it was read";
const std::string kLoaded = "log: [T] Načten soubor t.txt (2 prvků)";
const std::string kMatchesB = "log: Testovaný soubor se shoduje s výsledkem \"b\"";

/// Each message as its place and the text shown there: the failure box's
/// with its full stop.
std::vector<std::string> Shown(const TRunReport& report) {
    static const char* const kPlace[] = {"log: ", "error: ", "info: ", "failure: ", "warning: "};
    std::vector<std::string> shown;
    for (const TRunMessage& m : RunMessages(report)) {
        std::string text = MessageText(report, m, "T");
        if (m.Place == TShownIn::FailureBox) text = FailureBoxText(text);
        shown.push_back(kPlace[static_cast<int>(m.Place)] + text);
    }
    return shown;
}

/// A report of a run that compared t.txt (Words words) with references a and
/// b; Matched: b matched.
TRunReport Compared(std::int64_t words, bool matched, TRunEnd end = TRunEnd::Compared) {
    TRunReport r;
    r.End = end;
    r.Path = "t.txt";
    r.Words = words;
    r.References = {{"a", {}, false}, {"b", {}, matched}};
    r.Matches = matched ? 1 : 0;
    return r;
}

TRunReport Ended(TRunEnd end, int error = 0) {
    TRunReport r;
    r.End = end;
    r.Error = error;
    return r;
}

TRunReport CutShort(TRunReport r) {
    r.Warnings.TestedCutShort = true;
    r.Warnings.CutShortError = EIO;
    return r;
}

TRunReport Changed(TRunReport r) {
    r.Warnings.TestedChanged = true;
    return r;
}

TRunReport ReferenceFailed(TReferenceFault fault, int error) {
    TRunReport r = Ended(TRunEnd::ReferenceFailed, error);
    r.ReferenceFault = fault;
    return r;
}

}  // namespace

TEST(Presentation, EachEndShowsItsMessagesInOrderAndPlace) {
    struct TCase {
        const char* What;
        TRunReport Report;
        std::vector<std::string> Shown;
    };
    const TCase cases[] = {
        {"no reference",
         Ended(TRunEnd::NoResults),
         {"error: Chyba: Seznam správný výsledků je prázdný!", kNoMatch}},
        {"open failed",
         Ended(TRunEnd::TestedOpenFailed, ENOENT),
         {kCannotLoad, kFewWords, kNoMatch}},
        {"a match", Compared(2, true), {kLoaded, kMatchesB, kOneMatch}},
        {"no match", Compared(2, false), {kLoaded, kNoMatch}},
        {"no word", Compared(0, false), {kBadFormat, kNoMatch}},
        // The warning comes last before the verdict, whatever came before it.
        {"changed", Changed(Compared(2, true)), {kLoaded, kMatchesB, kChanged, kOneMatch}},
        {"no word, changed", Changed(Compared(0, false)), {kBadFormat, kChanged, kNoMatch}},
        // A list cut short has no load line, yet its matches count.
        {"cut short", CutShort(Compared(2, true)), {kCannotLoad, kMatchesB, kOneMatch}},
        {"cut short, no word", CutShort(Compared(0, false)), {kCannotLoad, kFewWords, kNoMatch}},
        // The overflow takes the verdict's place after the lines written.
        {"overflow",
         Compared(2, true, TRunEnd::Overflow),
         {kLoaded, kMatchesB, "failure: Floating point overflow."}},
        {"overflow, changed",
         Changed(Compared(2, false, TRunEnd::Overflow)),
         {kLoaded, kChanged, "failure: Floating point overflow."}},
        // Ends without a list show their failure alone, with the box's full stop.
        // The platform's number: 5 on Linux and Windows, 29 in emscripten.
        {"tested I/O error",
         Ended(TRunEnd::TestedIoError, EIO),
         {"failure: I/O error " + std::to_string(EIO) + "."}},
        {"reference open",
         ReferenceFailed(TReferenceFault::Open, ENOENT),
         {"failure: cannot load reference file."}},
        {"reference read",
         ReferenceFailed(TReferenceFault::Read, EIO),
         {"failure: cannot load reference file."}},
        {"reference I/O error",
         ReferenceFailed(TReferenceFault::IoError, EIO),
         {"failure: I/O error " + std::to_string(EIO) + "."}},
        {"memory", Ended(TRunEnd::OutOfMemory), {"failure: Out of memory."}},
    };
    for (const TCase& c : cases) EXPECT_EQ(Shown(c.Report), c.Shown) << c.What;
}

TEST(Presentation, TheFailureLineAddsTheSystemsReasonTheBoxDoesNot) {
    const TRunReport open = ReferenceFailed(TReferenceFault::Open, ENOENT);
    EXPECT_EQ(RunFailureText(open), "cannot load reference file");
    EXPECT_EQ(RunFailureLine(open), "cannot load reference file: " + OsErrorText(ENOENT));
    const TRunReport io = Ended(TRunEnd::TestedIoError, EIO);
    EXPECT_EQ(RunFailureLine(io), "I/O error " + std::to_string(EIO) + ": " + OsErrorText(EIO));
    // Ends with a verdict have no failure text.
    EXPECT_EQ(RunFailureText(Compared(2, true)), "");
    EXPECT_EQ(RunFailureText(Ended(TRunEnd::TestedOpenFailed, ENOENT)), "");
}

TEST(Presentation, TheFailureBoxEndsInAFullStopAfterACharacterAboveIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},      {"Stop!", "Stop!"},      {"a-", "a-"},    {"a.", "a."},
        {"a/", "a/."}, {"Chyba ž", "Chyba ž."}, {"x 5", "x 5."},
    };
    for (const auto& [message, shown] : cases) EXPECT_EQ(FailureBoxText(message), shown) << message;
}

TEST(Presentation, EachReportComesToOneVerdictAsItsMessagesTellIt) {
    using V = TRunVerdict;
    struct TCase {
        const char* What;
        TRunReport Report;
        TRunVerdict Verdict;
    };
    const TCase cases[] = {
        {"no reference", Ended(TRunEnd::NoResults), V::NoMatch},
        {"open failed", Ended(TRunEnd::TestedOpenFailed, ENOENT), V::CannotLoad},
        {"a match", Compared(2, true), V::Matches},
        {"no match", Compared(2, false), V::NoMatch},
        {"no word", Compared(0, false), V::NoMatch},
        // A warning that did not end the run leaves the verdict as it was.
        {"changed", Changed(Compared(2, true)), V::Matches},
        // A read that failed inside a line: its matches are shown, yet the
        // file was not loaded.
        {"cut short", CutShort(Compared(2, true)), V::CannotLoad},
        {"cut short, no word", CutShort(Compared(0, false)), V::CannotLoad},
        {"overflow", Compared(2, true, TRunEnd::Overflow), V::Overflow},
        {"overflow, cut short", CutShort(Compared(2, true, TRunEnd::Overflow)), V::Overflow},
        // A list without a word has its verdict, whatever the comparisons met.
        {"overflow, no word", Compared(0, false, TRunEnd::Overflow), V::NoMatch},
        {"tested I/O error", Ended(TRunEnd::TestedIoError, EIO), V::TestedFailed},
        {"reference open", ReferenceFailed(TReferenceFault::Open, ENOENT), V::ReferenceFailed},
        {"reference I/O error", ReferenceFailed(TReferenceFault::IoError, EIO), V::ReferenceFailed},
        {"memory", Ended(TRunEnd::OutOfMemory), V::OutOfMemory},
    };
    for (const TCase& c : cases) EXPECT_EQ(RunVerdict(c.Report), c.Verdict) << c.What;
}
