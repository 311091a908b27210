// SPDX-License-Identifier: MIT
#pragma once
// The comparison of a tested file with every reference at once, reading the
// file once, in blocks, and comparing each word piece by piece as it comes:
// its memory grows neither with the file nor with a word. It gives what
// loading the file into a list and comparing the list with each reference
// gives, word for word; failures come back as values.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compare/check/Compare.h"
#include "compare/extended/Extended.h"
#include "compare/words/TokenList.h"

/// One reference of a streaming comparison: a stored list, or a file that is
/// read anew, in step with the tested file, for each comparison.
struct TStreamReference {
    /// The stored list, or nullptr for a file.
    const TTokenList* List = nullptr;
    /// Opens the file: nullptr when it cannot be opened, with the platform's
    /// error code in *Error. Split as the tested file.
    std::function<std::unique_ptr<TByteSource>(int* Error)> Open;
    /// Empty words are passed over. Set from the caller's settings: the engine
    /// holds no default of its own.
    bool IgnoreEmpty = false;
};

/// Why a comparison stopped.
enum class TStopKind : std::uint8_t {
    Match,           ///< both lists ran out together
    Differ,          ///< a pair of words differs
    TestedEnded,     ///< the tested list ran out first
    ReferenceEnded,  ///< the reference list ran out first
    Overflow,        ///< converting a word of the pair overflowed
};

/// A word where a comparison stopped: its position (from 0; -1 when its list
/// had ended), its bytes from From on (its first ones, or for a pair of long
/// words a few before where they first differ) and its whole length.
struct TShownWord {
    std::int64_t Position = -1;
    std::string Bytes;
    std::uint64_t Length = 0;
    std::uint64_t From = 0;
    /// False when the reading stopped inside the word: Length counts only the
    /// bytes read.
    bool Whole = true;
};

/// How one comparison ended.
struct TCompareOutcome {
    std::int64_t Result = -1;  ///< as CompareTokenLists returns it
    TStopKind Stop = TStopKind::Match;
    std::int64_t TestedPos = 0;     ///< position reached in the tested list
    std::int64_t ReferencePos = 0;  ///< ... and in the reference list
    TShownWord TestedWord, ReferenceWord;
    /// The reference list's length, where its end was reached; else -1.
    std::int64_t ReferenceCount = -1;
    /// Overflow: the reference word overflowed (else the tested word alone).
    bool ReferenceOverflow = false;
};

/// How a streaming comparison ended: the one thing to look at first.
enum class TStreamEnd : std::uint8_t {
    Compared,         ///< the tested file was read whole: every outcome is set
    TestedCutShort,   ///< a read failed inside a line of the tested file (OsError): the
                      ///< outcomes are those of its words up to that line's start, as the
                      ///< stored list holds them
    TestedIoError,    ///< the tested file's end-of-file test or close failed (OsError,
                      ///< TestedEnd): no outcome
    ReferenceFailed,  ///< a reference file could not be opened or read through (Reference):
                      ///< no outcome
};

/// A reference file that could not be opened or read through.
struct TReferenceFailure {
    std::size_t Index = 0;  ///< the reference, in the order given
    bool Opened = false;    ///< false: its open failed
    /// Opened: how its reading ended (LineFailed, EndTestFailed or CloseFailed).
    TReadEnd Read = TReadEnd::Reading;
    int OsError = 0;  ///< the platform's error code, 0 when none is known
};

/// The tested file's load and every comparison.
struct TStreamResult {
    TStreamEnd End = TStreamEnd::Compared;
    TReadEnd TestedEnd = TReadEnd::Whole;  ///< how the tested file's reading ended
    int OsError = 0;                       ///< ... the platform's code when it failed
    TReferenceFailure Reference;           ///< ReferenceFailed: which, and how
    /// The tested list's words (Compared, TestedCutShort).
    std::int64_t Count = 0;
    /// StopWhenDecided: the reading stopped before the file's end, and Count
    /// holds only the words read (the one it stopped in included).
    bool Stopped = false;
    std::vector<TCompareOutcome> Outcomes;  ///< one per reference, in order
};

/// How a streaming comparison compares.
struct TStreamOptions {
    /// Set from the caller's settings: the engine holds no default of its own.
    TCompareMode Mode = TCompareMode::Exact;
    /// Numeric only: numbers this close count as equal (none: exact equality).
    std::optional<TTolerance> Tolerance;
    /// Words where a comparison stopped are kept to this many bytes.
    std::size_t ShownBytes = 64;
    std::size_t BlockSize = TWordReader::kDefaultBlock;
    /// Stops reading the tested file once every comparison has ended (inside a
    /// word where no more of it can change the verdict), rather than counting
    /// its words to its end: for a file that may never end.
    bool StopWhenDecided = false;
};

/// Reads Tested (a text file) once and compares its words with every reference
/// in step. An overflow ends only its own comparison (Stop is Overflow). The
/// first failure of a file (the tested one or a reference) ends the whole
/// comparison and is told in the result; only lack of memory raises.
[[nodiscard]] TStreamResult CompareStream(TByteSource& Tested, const TSplitSettings& Settings,
                                          const std::vector<TStreamReference>& References,
                                          const TStreamOptions& Options = {});
