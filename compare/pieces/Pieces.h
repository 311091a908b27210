// SPDX-License-Identifier: MIT
#pragma once
// What the window's reading and the judges' reading both do with words that
// come in pieces: compare bytes letter case aside, hold a piece and how much
// of it is taken, pass over a stretch that both files share, and keep the
// few bytes a message shows. All of it inline: it runs per byte and per word.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "compare/bytes/SplitKernels.h"

namespace pieces {

/// The letters a to z upper-cased, every other byte as it is.
[[nodiscard]] constexpr unsigned char UpperAscii(unsigned char c) noexcept {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 0x20) : c;
}

/// A comma read as a point, every other byte as it is.
[[nodiscard]] constexpr unsigned char PointForComma(unsigned char c) noexcept {
    return c == ',' ? '.' : c;
}

/// Whether a[0, n) and b[0, n) are equal once Fold maps each byte; a block
/// at a time without branches, so that the loop runs on vectors.
template <unsigned char (*Fold)(unsigned char) noexcept>
[[nodiscard]] bool EqualFolded(const char* a, const char* b, std::size_t n) noexcept {
    constexpr std::size_t kBlock = 64;
    const auto* p = reinterpret_cast<const unsigned char*>(a);
    const auto* q = reinterpret_cast<const unsigned char*>(b);
    for (std::size_t i = 0; i < n; i += kBlock) {
        const std::size_t m = std::min(kBlock, n - i);
        unsigned char differ = 0;
        for (std::size_t k = 0; k < m; ++k)
            differ = static_cast<unsigned char>(differ | (Fold(p[i + k]) ^ Fold(q[i + k])));
        if (differ != 0) return false;
    }
    return true;
}

/// UpperAscii as a table: one load per byte, for loops that stop at the
/// first difference.
inline constexpr auto kUpperAscii = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = UpperAscii(static_cast<unsigned char>(c));
    return t;
}();

/// Whether a[0, n) and b[0, n) are equal, ASCII letter case aside: byte for
/// byte first, then folded up to the first difference. For short words that
/// come whole (EqualFolded suits long words in pieces).
[[nodiscard]] inline bool EqualNoCase(const char* a, const char* b, std::size_t n) noexcept {
    if (std::memcmp(a, b, n) == 0) return true;
    for (std::size_t i = 0; i < n; ++i)
        if (kUpperAscii[static_cast<unsigned char>(a[i])] !=
            kUpperAscii[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

/// The first of n bytes where a and b differ (NoCase: ASCII letter case
/// aside), or n when none does.
[[nodiscard]] inline std::size_t FirstDiffer(const char* a, const char* b, std::size_t n,
                                             bool NoCase) noexcept {
    std::size_t i = 0;
    if (NoCase) {
        while (i < n && kUpperAscii[static_cast<unsigned char>(a[i])] ==
                            kUpperAscii[static_cast<unsigned char>(b[i])])
            ++i;
    } else {
        while (i < n && a[i] == b[i]) ++i;
    }
    return i;
}

/// The length of the common beginning of a[0, n) and b[0, n), found with the
/// splitting loops (a vector at a time).
[[nodiscard]] inline std::size_t SameBytes(const char* a, const char* b, std::size_t n) noexcept {
    return split::Kernels().Mismatch(reinterpret_cast<const unsigned char*>(a),
                                     reinterpret_cast<const unsigned char*>(b), n);
}

/// The last place i in (0, same] where a word ends, EndsAt(i) telling; 0 when
/// none does.
template <class TEndsAt>
[[nodiscard]] std::size_t LastWordEnd(std::size_t same, TEndsAt EndsAt) {
    std::size_t end = same;
    while (end > 0 && !EndsAt(end)) --end;
    return end;
}

/// The length of the longest common beginning of a[0, n) and b[0, n) that
/// ends where a word ends: EndsAt(i, same) tells whether a word of a ends at i
/// (0 < i <= same, same the common beginning's whole length). 0 when none does.
template <class TEndsAt>
[[nodiscard]] std::size_t SameWholeWords(const unsigned char* a, const unsigned char* b,
                                         std::size_t n, TEndsAt EndsAt) {
    const std::size_t same = split::Kernels().Mismatch(a, b, n);
    return LastWordEnd(same, [&](std::size_t i) { return EndsAt(i, same); });
}

/// A piece of a word at hand, and how much of it is taken.
class TCursor {
public:
    /// A new piece, none of it taken; Last: the word ends with it.
    void Set(std::string_view Piece, bool Last) noexcept {
        piece_ = Piece;
        at_ = 0;
        last_ = Last;
    }
    /// The whole piece, taken bytes included.
    [[nodiscard]] std::string_view Piece() const noexcept { return piece_; }
    /// The bytes not taken yet.
    [[nodiscard]] std::size_t Left() const noexcept { return piece_.size() - at_; }
    [[nodiscard]] const char* Here() const noexcept { return piece_.data() + at_; }
    [[nodiscard]] std::string_view Rest() const noexcept { return piece_.substr(at_); }
    /// The word ends with this piece.
    [[nodiscard]] bool Last() const noexcept { return last_; }
    /// None of the piece is taken yet.
    [[nodiscard]] bool AtStart() const noexcept { return at_ == 0; }
    /// Takes the next n bytes (at most Left()).
    std::string_view Take(std::size_t n) noexcept {
        const std::string_view chunk(piece_.data() + at_, n);
        at_ += n;
        return chunk;
    }
    /// Takes the rest of the piece.
    std::string_view TakeRest() noexcept { return Take(Left()); }

private:
    std::string_view piece_;
    std::size_t at_ = 0;
    bool last_ = false;
};

/// The bytes a message shows before the first that differs, where a common
/// beginning is cut (fewer when Cap is small); and at least after it.
inline constexpr std::size_t kShownBefore = 15, kShownAfter = 10;

/// Where two words that first differ at byte Differ are shown from: their
/// start when Cap bytes from there show the difference with kShownAfter
/// bytes after it, else kShownBefore bytes before it.
[[nodiscard]] constexpr std::uint64_t ShownFrom(std::uint64_t Differ, std::size_t Cap) noexcept {
    const std::uint64_t before =
        std::min<std::uint64_t>(kShownBefore, Cap > kShownAfter ? Cap - kShownAfter : 0);
    return Differ + kShownAfter <= Cap || Differ < before ? 0 : Differ - before;
}

/// Bytes cut to the Cap that a message shows.
[[nodiscard]] inline std::string_view Shown(std::string_view Bytes, std::size_t Cap) noexcept {
    return Bytes.substr(0, std::min(Bytes.size(), Cap));
}

/// Appends to Kept the bytes that fit below Cap.
inline void KeepShown(std::string& Kept, std::string_view Bytes, std::size_t Cap) {
    if (Kept.size() < Cap) Kept.append(Bytes.substr(0, Cap - Kept.size()));
}

}  // namespace pieces
