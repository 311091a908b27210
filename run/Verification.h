// SPDX-License-Identifier: MIT
#pragma once
// The reference results and the verification run, apart from any front end.
// A front end builds the settings, calls the run, and shows the report that
// comes back as run/Presentation.h lays it out: the window as log lines and
// boxes, the command line as lines.
// No Qt here: texts are UTF-8, and the time stamp is the front end's to format.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compare/check/StreamCompare.h"
#include "compare/words/TokenList.h"
#include "run/Settings.h"

/// The list of reference word lists.
struct TTLArray {
    std::vector<TTokenList> Lists;
    [[nodiscard]] std::int64_t Count() const noexcept {
        return static_cast<std::int64_t>(Lists.size());
    }
};

/// One built-in reference result, held as wide text.
struct TBuiltInResult {
    const char16_t* Name;
    const char16_t* Content;
};

/// The built-in reference results, in order.
extern const TBuiltInResult BuiltInResults[2];

/// Appends one reference list to Results, split from Content (8-bit text)
/// with the delimiter settings of Settings and named Name.
void AddCorrectResult(TTLArray& Results, std::string_view Name, std::string_view Content,
                      const TCheckSettings& Settings);
/// Appends the built-in results, each converted to the code page at this use,
/// in table order (a window does so when it is first shown).
void AddBuiltInResults(TTLArray& Results, const TCheckSettings& Settings = {});

/// The display text (UTF-8) of an 8-bit reference name.
[[nodiscard]] std::string DisplayName(const TTokenList& List);

/// A path: the platform's own bytes, never passed through the 8-bit code page,
/// and the text (UTF-8) that the log shows for it.
struct TSourcePath {
    std::string Native;
    std::string Display;
};

/// A reference result of a run: a stored list, shown by its 8-bit name, or a
/// file read anew at each run, split with the run's settings and shown by Name.
struct TRunReference {
    const TTokenList* List = nullptr;
    std::string Path;
    std::string Name;
    /// Opens the file: nullptr and the system's error code when it cannot.
    /// Unless given, Path is opened as a regular file.
    std::function<std::unique_ptr<TByteSource>(int* Error)> Open;
};
/// A file reference that a front end has opened already: the run reads that
/// source first, and opens Path anew for any later reading.
[[nodiscard]] TRunReference OpenedReference(std::unique_ptr<TByteSource> Source, std::string Path,
                                            std::string Name);
/// The references of a run against stored lists.
[[nodiscard]] std::vector<TRunReference> ReferencesOf(const TTLArray& Results);

/// The tested file as its front end opened it.
struct TTestedFile {
    TSourcePath Path;
    std::unique_ptr<TByteSource> Source;  ///< nullptr when the open failed
    int OpenError = 0;                    ///< ... with the system's error code
    /// Read only until every comparison has ended, not counted to its end: a
    /// judge's output, which may never end.
    bool StopWhenDecided = false;
};
/// The tested file opened as the window opens it: a regular file only.
[[nodiscard]] TTestedFile OpenTestedFile(TSourcePath Path);

/// The wall clock that dates the load line: the current local date and time.
using TLoadClock = std::function<std::chrono::system_clock::time_point()>;

/// How a run ended, named as the engine's TStreamEnd names the same end.
/// Each end carries what its messages need.
enum class TRunEnd : std::uint8_t {
    NoResults,         ///< there is no reference result: nothing was read
    TestedOpenFailed,  ///< the tested file could not be opened (Error)
    TestedIoError,     ///< its end-of-file test or close failed (Error): nothing is shown
    Compared,          ///< compared with every reference
    ReferenceFailed,   ///< reference FailedReference could not be opened (Error) or read
    Overflow,          ///< a number overflowed in the comparison with reference FailedReference
    OutOfMemory,       ///< memory ran out
};

/// What a run met that did not end it (Compared, Overflow).
struct TRunWarnings {
    /// A read failed inside a line (TStreamEnd::TestedCutShort): the list ends
    /// at that line's start, and the run went on with it.
    bool TestedCutShort = false;
    int CutShortError = 0;       ///< ... the system's error code, 0 when none is known
    bool TestedChanged = false;  ///< the tested file changed while it was read
};

/// How a reference file failed: its open, the read of a line, or its
/// end-of-file test or close (the I/O error).
enum class TReferenceFault : std::uint8_t { Open, Read, IoError };

/// One comparison of a run.
struct TReferenceReport {
    std::string Name;
    TCompareOutcome Outcome;
    /// Counted as a match: the lists match and the tested list has a word.
    bool Matches = false;
};

/// Everything a run found.
struct TRunReport {
    TRunEnd End = TRunEnd::NoResults;
    int Error = 0;                    ///< the system's error code of the end, 0 when none
    std::size_t FailedReference = 0;  ///< (ReferenceFailed, Overflow) which reference
    /// (ReferenceFailed) how the reference failed.
    TReferenceFault ReferenceFault = TReferenceFault::Open;
    std::string Path;  ///< the tested file as the log shows it
    TRunWarnings Warnings;
    std::int64_t Words = 0;  ///< the tested list's words (Compared, Overflow)
    /// StopWhenDecided: the reading stopped before the file's end, and Words
    /// counts only the words read.
    bool Stopped = false;
    std::chrono::system_clock::time_point LoadedAt;  ///< for the load line
    /// Compared, in order: all of them, or those up to the overflow.
    std::vector<TReferenceReport> References;
    /// The references matched; none when the tested list has no word.
    std::int64_t Matches = 0;

    /// The load gave a list and Words counts it (empty when the open failed).
    [[nodiscard]] bool Counted() const noexcept {
        return End == TRunEnd::TestedOpenFailed || End == TRunEnd::Compared ||
               End == TRunEnd::Overflow;
    }
};

/// The verification run: loads the tested file and compares it with every
/// reference as it is read.
[[nodiscard]] TRunReport CheckSourceFile(const TCheckSettings& Settings, TTestedFile Tested,
                                         const std::vector<TRunReference>& References,
                                         const TLoadClock& Now = {});
/// The run as the window makes it: no file is opened without a reference.
[[nodiscard]] TRunReport CheckSourceFile(const TCheckSettings& Settings, const TSourcePath& Path,
                                         const std::vector<TRunReference>& References,
                                         const TLoadClock& Now = {});
