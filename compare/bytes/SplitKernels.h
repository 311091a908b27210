// SPDX-License-Identifier: MIT
#pragma once
// Internal to the core: the byte classes of one splitting, and the loops that
// look at 64 bytes at a time. They find the bytes of a block that are not
// plainly appended (for the word reader), count the words of whole blocks,
// and find where two buffers first differ. The loop is chosen at run time
// by what the processor has; every variant gives the same results.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compare/bytes/Splitting.h"

namespace split {

/// What one byte does.
enum TAction : std::uint8_t {
    acAppend = ccOrdinary,
    acSingle = ccSingleDelim,
    acMulti = ccMultiDelim,
    acDrop,     // a CR: never part of a word
    acLineEnd,  // LF, in a text file only
};

/// The byte classes of one splitting.
struct TByteClasses {
    TByteClasses(const TSplitSettings& settings, TTextMode mode) noexcept;
    /// The classes of a string read with no line rules, one per byte as Actions
    /// gives them (acAppend, acSingle, acMulti or acDrop).
    explicit TByteClasses(const std::uint8_t (&Actions)[256]) noexcept;

    std::uint8_t Action[256];
    /// What the CR that joins two lines of a file does: acSingle, acMulti or acDrop.
    TAction Join;
    bool File;
    /// For counting, each byte as acAppend, acSingle, acMulti or acDrop, with
    /// the LF of a file taking the class of the CR that joins its lines.
    std::uint8_t Count[256];
    /// The bytes of 32 and above that are not plainly appended, with their
    /// Count class: few enough for byte compares, else the loops use tables.
    unsigned char Delims[8];
    std::uint8_t DelimClass[8];
    int DelimCount;  ///< -1: more than eight
};

/// Where a count of whole blocks stands, carried from one block to the next.
struct TCountState {
    std::int64_t Words = 0;     ///< words completed
    std::int64_t NonEmpty = 0;  ///< of those, the ones that hold a byte
    bool InWord = false;        ///< the current word holds a byte
    /// (file) The next byte begins a line: byte 26 there ends the file.
    bool LineStart = true;
    /// (file) The last byte was an LF: its join and line start wait on the next byte.
    bool PendingLf = false;
    bool LfCompleted = false;  ///< that LF completed a word
    bool LfNonEmpty = false;   ///< ... one that held a byte
    bool InWordBeforeLf = false;
    std::uint64_t LineStarts = 0;  ///< lines begun after a line end
    std::int64_t WordsAtLineStart = 0;
    std::int64_t NonEmptyAtLineStart = 0;
    bool Eof = false;  ///< byte 26 began a line: nothing after it belongs to the file
    /// (SameCount, numeric) Whole chunks in a row without a delimiter; LongWord
    /// once they make a word of 4,000 bytes possible (only such a word can
    /// overflow without an exponent).
    std::uint32_t QuietChunks = 0;
    bool LongWord = false;
};

constexpr std::uint32_t kLongWordChunks = 61;

/// A pending LF is followed by a byte that is not 26: its line begins.
void ConfirmLineStart(TCountState& s) noexcept;
/// The data ends: a pending LF was the last line end, which joins nothing.
void EndOfData(TCountState& s) noexcept;

/// The loops of one instruction set.
struct TKernels {
    const char* Name;
    /// out[k] gets a bit for each byte of p[64k, 64k + 64) that is not plainly
    /// appended; bits past n stay clear.
    void (*SpecialMasks)(const TByteClasses& c, const unsigned char* p, std::size_t n,
                         std::uint64_t* out);
    /// Counts the words of p[0, n) into s; stops after the byte before an
    /// end-of-file mark and sets s.Eof.
    void (*Count)(const TByteClasses& c, TCountState& s, const unsigned char* p, std::size_t n);
    /// As SpecialMasks, and multi[k] gets a bit for each multiple delimiter
    /// among those bytes (the LF of a file aside): a run of them is passed over
    /// a window at a time.
    void (*SpecialAndMultiMasks)(const TByteClasses& c, const unsigned char* p, std::size_t n,
                                 std::uint64_t* out, std::uint64_t* multi);
    /// The first index below n where a and b differ, or n.
    std::size_t (*Mismatch)(const unsigned char* a, const unsigned char* b, std::size_t n);
    /// (file) The longest stretch of a[0, n) that each of b[0] ... b[others - 1]
    /// (others at least 1) begins with too, up to the last place where a word ends there (after a
    /// delimiter, or after an LF that a byte of the stretch follows and that
    /// is no end-of-file mark); numeric: ending before any 'e' or 'E' where an
    /// exponent may begin (after no letter of its word, before a sign, a digit
    /// or a CR). Compared and counted into s in one pass; returns its length,
    /// 0 when none. Stops with 0 at an end-of-file mark (s.Eof) or, numeric,
    /// at a word that may be too long (s.LongWord).
    std::size_t (*SameCount)(const TByteClasses& c, TCountState& s, const unsigned char* a,
                             const unsigned char* const* b, std::size_t others, std::size_t n,
                             bool numeric);
    /// The set bits at places [from, to) of masks (bit i of masks[i / 64]).
    std::uint64_t (*CountBits)(const std::uint64_t* masks, std::size_t from,
                               std::size_t to) noexcept;
    /// The places i in [from, to) whose bit in masks is clear after a set one
    /// (before place 0 a set one stands): where words begin, for masks of
    /// special bytes. Reads masks[from / 64 - 1] when from / 64 > 0.
    std::uint64_t (*CountStarts)(const std::uint64_t* masks, std::size_t from,
                                 std::size_t to) noexcept;
};

/// The vector loops of a platform whose instructions are known at build time
/// (WebAssembly's simd128), or null: one file per platform defines it.
[[nodiscard]] const TKernels* PlatformKernels() noexcept;

/// The best loops this processor runs (or the ones a test chose).
[[nodiscard]] const TKernels& Kernels() noexcept;
/// Every variant built in and runnable here, best first, for tests.
[[nodiscard]] std::size_t KernelCount() noexcept;
[[nodiscard]] const TKernels& KernelAt(std::size_t i) noexcept;
/// Makes Kernels() return variant i (for tests and benchmarks); SIZE_MAX restores the best.
void UseKernel(std::size_t i) noexcept;

}  // namespace split
