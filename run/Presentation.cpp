// SPDX-License-Identifier: MIT
#include "run/Presentation.h"

#include "compare/extended/Extended.h"
#include "compare/files/FileSource.h"
#include "compare/files/InOutError.h"
#include "run/Failure.h"

namespace {

/// The messages of a run that read the tested file into a list, the
/// verdict or the failure excluded.
void ListMessages(const TRunReport& Report, std::vector<TRunMessage>& m) {
    // An uncut file without a word gives BadFormat alone, while one cut short before its first
    // word gives CannotLoad and then TooFewWords.
    if (!Report.Warnings.TestedCutShort) {
        if (Report.Words < 1) {
            m.push_back({TRunNote::BadFormat, TShownIn::ErrorBox});
            return;
        }
        m.push_back({TRunNote::Loaded, TShownIn::Log});
    } else {
        m.push_back({TRunNote::CannotLoad, TShownIn::ErrorBox});
    }
    // Only a list cut short gets here without a word, as the other branch has returned by then.
    if (Report.Words < 1) {
        m.push_back({TRunNote::TooFewWords, TShownIn::ErrorBox});
        return;
    }
    // After an overflow the report's references end with the one that overflowed, which is not
    // marked as a match, so lines appear only for matches before it. The index k lets MessageText
    // find the name again.
    for (std::size_t k = 0; k < Report.References.size(); ++k)
        if (Report.References[k].Matches) m.push_back({TRunNote::Matches, TShownIn::Log, k});
}

}  // namespace

TRunVerdict RunVerdict(const TRunReport& Report) noexcept {
    switch (Report.End) {
        case TRunEnd::NoResults:
            return TRunVerdict::NoMatch;
        case TRunEnd::TestedOpenFailed:
            return TRunVerdict::CannotLoad;
        case TRunEnd::TestedIoError:
            return TRunVerdict::TestedFailed;
        case TRunEnd::ReferenceFailed:
            return TRunVerdict::ReferenceFailed;
        case TRunEnd::OutOfMemory:
            return TRunVerdict::OutOfMemory;
        case TRunEnd::Overflow:
            if (Report.Words >= 1) return TRunVerdict::Overflow;
            break;
        case TRunEnd::Compared:
            break;
    }
    if (Report.Warnings.TestedCutShort) return TRunVerdict::CannotLoad;
    return Report.Matches >= 1 ? TRunVerdict::Matches : TRunVerdict::NoMatch;
}

std::vector<TRunMessage> RunMessages(const TRunReport& Report) {
    std::vector<TRunMessage> m;
    // Where the run ended before any comparison, Matches is still 0, so this verdict goes to the
    // error box.
    const TRunMessage verdict{TRunNote::Verdict, VerdictIsError(Report.Matches)
                                                     ? TShownIn::ErrorBox
                                                     : TShownIn::InformationBox};
    const TRunMessage failure{TRunNote::Failure, TShownIn::FailureBox};
    switch (Report.End) {
        case TRunEnd::NoResults:
            m.push_back({TRunNote::NoResults, TShownIn::ErrorBox});
            m.push_back(verdict);
            return m;
        case TRunEnd::TestedOpenFailed:
            // The same three messages as for a file cut short before its first word, so the user
            // sees no difference between the two.
            m.push_back({TRunNote::CannotLoad, TShownIn::ErrorBox});
            m.push_back({TRunNote::TooFewWords, TShownIn::ErrorBox});
            m.push_back(verdict);
            return m;
        // Both ends carry a word count and a list of comparisons, which ListMessages needs; they
        // differ only in the last message.
        case TRunEnd::Compared:
        case TRunEnd::Overflow:
            break;
        default:
            // The load raised, or a reference failed: only the failure is shown.
            m.push_back(failure);
            return m;
    }
    // If reference 0 matches and reference 1 overflows, the messages are Loaded, Matches for
    // reference 0, then Failure.
    ListMessages(Report, m);
    // Added here rather than in ListMessages, whose early returns for a list without words would
    // skip it.
    if (Report.Warnings.TestedChanged)
        m.push_back({TRunNote::TestedChanged, TShownIn::WarningLine});
    // A list without a word has its verdict, whatever the comparisons met.
    m.push_back(Report.End == TRunEnd::Overflow && Report.Words >= 1 ? failure : verdict);
    return m;
}

std::string MessageText(const TRunReport& Report, const TRunMessage& Message,
                        std::string_view TimeStamp) {
    // Without a default label, a compiler can warn when a new note has no text here.
    switch (Message.Note) {
        case TRunNote::NoResults:
            return NoResultsText();
        case TRunNote::CannotLoad:
            return CannotLoadText();
        case TRunNote::TooFewWords:
            return TooFewWordsText();
        case TRunNote::BadFormat:
            return BadFormatText();
        case TRunNote::Loaded:
            return LoadedText(TimeStamp, Report.Path, Report.Words);
        case TRunNote::Matches:
            // Message must come from RunMessages on this same report: at() throws
            // std::out_of_range when the index does not fit.
            return MatchesText(Report.References.at(Message.Reference).Name);
        case TRunNote::TestedChanged:
            return TestedChangedText();
        case TRunNote::Verdict:
            return VerdictText(Report.Matches);
        case TRunNote::Failure:
            return RunFailureText(Report);
    }
    return {};
}

std::string NoResultsText() {
    return "Chyba: Seznam správný výsledků je prázdný!";
}

std::string CannotLoadText() {
    return "Chyba: Nelze načíst zvolený soubor!";
}

std::string TooFewWordsText() {
    return "Chyba: V testovaném souboru je málo prvků!";
}

std::string BadFormatText() {
    return "Chyba: Chybný formát souboru - obsahuje málo prvků!";
}

std::string LoadedText(std::string_view TimeStamp, std::string_view Path, std::int64_t Words) {
    // Built by appending: a path holding "%s" must stay as it is.
    std::string line = "[";
    // With the stamp "10:15", the path "a.txt" and 3 words the line reads "[10:15] Načten soubor
    // a.txt (3 prvků)".
    line.append(TimeStamp).append("] Načten soubor ").append(Path);
    line.append(" (").append(std::to_string(Words)).append(" prvků)");
    return line;
}

std::string MatchesText(std::string_view Reference) {
    std::string line = "Testovaný soubor se shoduje s výsledkem \"";
    line.append(Reference).append("\"");
    return line;
}

std::string TestedChangedText() {
    return "warning: the file changed while it was read";
}

std::string VerdictText(std::int64_t Matches) {
    // Czech inflects the noun after the count, so one match has its own sentence. Counts below 1
    // fall to the last text, the same limit that VerdictIsError uses.
    if (Matches >= 2)
        return "Testovaný soubor odpovídá " + std::to_string(Matches) + " správným výsledkům";
    if (Matches == 1) return "Testovaný soubor odpovídá 1 správnému výsledku";
    return "Testovaný soubor neodpovídá žádnému správnému výsledku!";
}

std::string CannotLoadReferenceText() {
    return "cannot load reference file";
}

std::string RunFailureText(const TRunReport& Report) {
    switch (Report.End) {
        case TRunEnd::TestedIoError:
            // The exception is built for its text and not thrown; the text is copied into the
            // returned string before the temporary goes.
            return EInOutError::FromOsError(Report.Error).what();
        case TRunEnd::ReferenceFailed:
            // A failed open and a failed line read share one text; only a failed end-of-file test
            // or close shows the I/O error's own.
            if (Report.ReferenceFault != TReferenceFault::IoError) return CannotLoadReferenceText();
            return EInOutError::FromOsError(Report.Error).what();
        case TRunEnd::Overflow:
            return EOverflow().what();
        case TRunEnd::OutOfMemory:
            return kOutOfMemoryText;
        default:
            return {};
    }
}

std::string RunFailureLine(const TRunReport& Report) {
    // Overflow and OutOfMemory leave Error at 0, so no system code is passed on for them.
    return WithReason(RunFailureText(Report), Report.Error);
}
