// SPDX-License-Identifier: MIT
#pragma once
// A run's report as every front end shows it: which messages, in which order,
// each in which place (log line, error box, verdict box, failure box), and
// the text of each kind of message. A front end only puts each message in its
// widget or stream; nothing here knows a widget. No Qt: texts are UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/Failure.h"
#include "run/Verification.h"

/// What a run's report comes to, decided once here: each front end maps it
/// with one table of its own (the command line to exit codes, the windows to
/// boxes, the judges to findings).
enum class TRunVerdict : std::uint8_t {
    Matches,          ///< compared: the tested file matches one reference or more
    NoMatch,          ///< it matches none, has no word, or there is no reference
    CannotLoad,       ///< the tested file could not be opened, or a read failed inside a line
    TestedFailed,     ///< the tested file's end-of-file test or close failed
    ReferenceFailed,  ///< a reference could not be opened or read through
    Overflow,         ///< a number overflowed in a comparison
    OutOfMemory,      ///< memory ran out
};

/// The verdict of Report. A tested list without a word has its verdict
/// whatever the comparisons met, as RunMessages shows it; a warning that did
/// not end the run (the file changed while it was read) is no verdict.
[[nodiscard]] TRunVerdict RunVerdict(const TRunReport& Report) noexcept;

/// What one message of a run tells.
enum class TRunNote : std::uint8_t {
    NoResults,      ///< the list of reference results is empty
    CannotLoad,     ///< the tested file cannot be loaded: opened, or read through
    TooFewWords,    ///< the tested file has too few words to compare
    BadFormat,      ///< the loaded file has no word
    Loaded,         ///< the tested file was loaded, with its word count
    Matches,        ///< the tested file matches reference Reference
    TestedChanged,  ///< the tested file changed while it was read
    Verdict,        ///< how many references the tested file matches
    Failure,        ///< what ended the run without a verdict
};

/// Where a front end shows a message.
enum class TShownIn : std::uint8_t {
    Log,             ///< a line of the log (stdout)
    ErrorBox,        ///< an error box (stderr)
    InformationBox,  ///< an information box (the verdict when a reference matched)
    FailureBox,      ///< the failure box: the run ended without a verdict
    WarningLine,     ///< a command line's warning; the window shows none
};

/// One message of a run.
struct TRunMessage {
    TRunNote Note;
    TShownIn Place;
    std::size_t Reference = 0;  ///< Matches: the reference, in the report's order
};

/// The run's messages in the order they are shown: log lines and error boxes,
/// then the verdict or the failure, always last.
[[nodiscard]] std::vector<TRunMessage> RunMessages(const TRunReport& Report);
/// The text of Message (UTF-8); TimeStamp is the load line's, as the front end
/// formats LoadedAt. The failure box adds its full stop (FailureBoxText).
[[nodiscard]] std::string MessageText(const TRunReport& Report, const TRunMessage& Message,
                                      std::string_view TimeStamp);

/// The text of each kind of message.
[[nodiscard]] std::string NoResultsText();
[[nodiscard]] std::string CannotLoadText();
[[nodiscard]] std::string TooFewWordsText();
[[nodiscard]] std::string BadFormatText();
/// The load line; Path is taken as it is, format markers and all.
[[nodiscard]] std::string LoadedText(std::string_view TimeStamp, std::string_view Path,
                                     std::int64_t Words);
[[nodiscard]] std::string MatchesText(std::string_view Reference);
[[nodiscard]] std::string TestedChangedText();
/// The verdict text for a match count (the no-match text for 0 and below).
[[nodiscard]] std::string VerdictText(std::int64_t Matches);
/// A reference file that cannot be opened or read through.
[[nodiscard]] std::string CannotLoadReferenceText();
/// The failure that ended a run (TestedIoError, ReferenceFailed, Overflow,
/// OutOfMemory), without the system's reason; empty for the other ends.
[[nodiscard]] std::string RunFailureText(const TRunReport& Report);
/// ... with the system's reason after it, as a command line tells it.
[[nodiscard]] std::string RunFailureLine(const TRunReport& Report);

/// Whether the verdict for a match count is shown in the error box.
[[nodiscard]] constexpr bool VerdictIsError(std::int64_t Matches) noexcept {
    return Matches < 1;
}
