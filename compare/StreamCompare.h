// SPDX-License-Identifier: MIT
#pragma once
// The comparison of a tested file with every reference at once, reading the
// file once, in blocks, and comparing each word as it comes: its memory does
// not grow with the file. It gives what loading the file into a list and
// comparing the list with each reference gives, word for word.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "compare/Compare.h"
#include "compare/Extended.h"
#include "compare/TokenList.h"

/// One reference of a streaming comparison: a stored list, or a file that is
/// read anew, in step with the tested file, for each comparison.
struct TStreamReference {
    /// The stored list, or nullptr for a file.
    const TTokenList* List = nullptr;
    /// Opens the file: nullptr when it cannot be opened, with the platform's
    /// error code in *Error. Split as the tested file.
    std::function<std::unique_ptr<TByteSource>(int* Error)> Open;
    bool IgnoreEmpty = true;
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
/// had ended), its first bytes and its whole length.
struct TShownWord {
    std::int64_t Position = -1;
    std::string Bytes;
    std::uint64_t Length = 0;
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
};

/// The tested file's load and every comparison.
struct TStreamResult {
    /// False when a read failed inside a line: the comparisons then saw the
    /// words up to the start of that line, as the stored list holds them.
    bool Loaded = true;
    int ReadError = 0;       ///< ... the platform's code of that failed read
    std::int64_t Count = 0;  ///< the tested list's words
    std::vector<TCompareOutcome> Outcomes;
};

/// A reference file that could not be opened or read through.
class EReferenceFailure : public std::runtime_error {
public:
    EReferenceFailure(std::size_t index, const std::string& message, int osError)
        : std::runtime_error(message), Index(index), OsError(osError) {}
    std::size_t Index;  ///< the reference, in the order given
    int OsError;        ///< the platform's error code, 0 when none
};

/// How a streaming comparison compares.
struct TStreamOptions {
    TCompareMode Mode = TCompareMode::Numeric;
    /// Numeric only: numbers this close count as equal (none: exact equality).
    std::optional<TTolerance> Tolerance;
    /// Words where a comparison stopped are kept to this many bytes.
    std::size_t ShownBytes = 64;
    std::size_t BlockSize = TWordReader::kDefaultBlock;
};

/// Reads Tested (a text file) once and compares its words with every reference
/// in step. An overflow ends only its own comparison (Stop is Overflow); a
/// failed end-of-file test or close of the tested file raises EInOutError, a
/// reference that fails raises EReferenceFailure.
[[nodiscard]] TStreamResult CompareStream(TByteSource& Tested, const TSplitSettings& Settings,
                                          const std::vector<TStreamReference>& References,
                                          const TStreamOptions& Options = {});
