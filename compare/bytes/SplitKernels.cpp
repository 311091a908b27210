// SPDX-License-Identifier: MIT
#include "compare/bytes/SplitKernels.h"

#include <atomic>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SHODOVAC_X86 1
// GCC for 64-bit Windows cannot align the stack for 32-byte spills (GCC bug
// 54412): an AVX2 loop there could fault, so such builds stop at SSE2.
#if !(defined(_WIN32) && defined(__GNUC__) && !defined(__clang__))
#define SHODOVAC_AVX2 1
#endif
#endif

// The classifying of a chunk goes into the loop that uses its masks.
#define SHODOVAC_INLINE [[gnu::always_inline]] inline

namespace split {

TByteClasses::TByteClasses(const TSplitSettings& settings, TTextMode mode) noexcept
    : File(mode == TTextMode::File) {
    std::memset(Action, acAppend, sizeof Action);
    for (unsigned char c : settings.MultiDelims) Action[c] = acMulti;
    // Written after the multiple delimiters, so a byte in both sets ends as acSingle.
    for (unsigned char c : settings.SingleDelims) Action[c] = acSingle;
    // Control bytes take the chosen class whatever the sets hold.
    const TCharClass control = settings.ControlClass;
    for (int c = 0; c < 32; ++c) Action[c] = control;
    // With ordinary control bytes CR would otherwise be appended to words.
    if (control == ccOrdinary) Action[13] = acDrop;
    // Must be read before the file rules below overwrite Action[13], or joined lines would lose
    // the delimiter that the CR between them stands for.
    Join = static_cast<TAction>(Action[13]);
    if (File) {
        // The line reader removes every CR of a line's content (a lone CR,
        // or the CR of CR LF), and an LF ends the line.
        Action[13] = acDrop;
        Action[10] = acLineEnd;
    }
    // Counting sees an LF as the join it causes. In a file with ControlClass ccMultiDelim,
    // Action[10] is acLineEnd but Count[10] is acMulti, while Count[13] is acDrop.
    for (int c = 0; c < 256; ++c)
        Count[c] = Action[c] == acLineEnd ? static_cast<std::uint8_t>(Join) : Action[c];

    DelimCount = 0;
    for (int c = 32; c < 256; ++c) {
        if (Count[c] == acAppend) continue;
        // Eight entries still fit; a ninth sets -1, which sends Classify to its table or scalar
        // path and leaves Delims without meaning.
        if (DelimCount == 8) {
            DelimCount = -1;
            break;
        }
        Delims[DelimCount] = static_cast<unsigned char>(c);
        DelimClass[DelimCount] = Count[c];
        ++DelimCount;
    }
}

TByteClasses::TByteClasses(const std::uint8_t (&Actions)[256]) noexcept
    : Join(static_cast<TAction>(Actions[13])), File(false) {
    std::memcpy(Action, Actions, sizeof Action);
    std::memcpy(Count, Actions, sizeof Count);
    // The byte compares give every control byte but CR and LF the class of
    // byte 0; others of its range can be listed only when that class is
    // acAppend, whose mask nobody reads.
    DelimCount = 0;
    for (int c = 1; c < 256; ++c) {
        if (c == 10 || c == 13) continue;
        // The class a byte gets without being listed. If byte 0 is acAppend and byte 9 is acMulti,
        // 9 is listed; if byte 0 is acMulti and byte 9 is acAppend, a listing could not take the
        // class away, so the count becomes -1.
        const std::uint8_t plain = c < 32 ? Count[0] : std::uint8_t{acAppend};
        if (Count[c] == plain) continue;
        if (DelimCount == 8 || (c < 32 && Count[0] != acAppend)) {
            DelimCount = -1;
            break;
        }
        Delims[DelimCount] = static_cast<unsigned char>(c);
        DelimClass[DelimCount] = Count[c];
        ++DelimCount;
    }
}

// Words already includes a word the LF completed, so the snapshot counts that word as lying before
// the new line.
void ConfirmLineStart(TCountState& s) noexcept {
    ++s.LineStarts;
    s.WordsAtLineStart = s.Words;
    s.NonEmptyAtLineStart = s.NonEmpty;
    s.PendingLf = false;
}

// Takes back what the final LF was counted for. For "a" and an LF that delimits, Words and
// NonEmpty went to 1; here they return to 0 and InWord is true again, leaving "a" as the open last
// word. Without a pending LF nothing changes, so a second call is harmless.
void EndOfData(TCountState& s) noexcept {
    if (!s.PendingLf) return;
    if (s.LfCompleted) --s.Words;
    if (s.LfNonEmpty) --s.NonEmpty;
    s.InWord = s.InWordBeforeLf;
    s.PendingLf = false;
    s.LineStart = false;
}

namespace {

#include "compare/bytes/SplitScalar.inc"

// ------------------------------------------------------------ any processor

namespace scalar {

constexpr const char* kName = "scalar";

#include "compare/bytes/SplitKernels.inc"

}  // namespace scalar

#if SHODOVAC_X86

// ------------------------------------------------------------ SSE2
// With popcnt, which every x86-64 processor of the last fifteen years has: a
// build for the plain x86-64 still counts with the instruction.

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse2,popcnt")
#endif

namespace sse2 {

constexpr const char* kName = "sse2";
constexpr int kWidth = 16;

struct TVec {
    __m128i v;
    static TVec Load(const unsigned char* p) {
        return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
    }
    static TVec Set1(int c) { return {_mm_set1_epi8(static_cast<char>(c))}; }
    static TVec Eq(const TVec& a, const TVec& b) { return {_mm_cmpeq_epi8(a.v, b.v)}; }
    static TVec MinU8(const TVec& a, const TVec& b) { return {_mm_min_epu8(a.v, b.v)}; }
    static TVec Or(const TVec& a, const TVec& b) { return {_mm_or_si128(a.v, b.v)}; }
    static TVec And(const TVec& a, const TVec& b) { return {_mm_and_si128(a.v, b.v)}; }
    static TVec Sub(const TVec& a, const TVec& b) { return {_mm_sub_epi8(a.v, b.v)}; }
    /// b where mask is set, else a.
    static TVec Blend(const TVec& a, const TVec& b, const TVec& mask) {
        return {_mm_or_si128(_mm_andnot_si128(mask.v, a.v), _mm_and_si128(mask.v, b.v))};
    }
    template <int k>
    static TVec Shl(const TVec& a) {
        return {_mm_slli_epi16(a.v, k)};
    }
    static std::uint64_t Bits(const TVec& a) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(a.v)));
    }
    static TVec Table(const unsigned char* t) {
        return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(t))};
    }
};

struct TClassVecs;

/// The codes of the control bytes, 0 for the others: no byte shuffle here,
/// so by compares (all but CR and LF share a class).
template <bool kFile>
SHODOVAC_INLINE TVec ControlCodes(const TClassVecs& cv, const TVec& v);

template <bool kFile, bool kExp>
inline TMasks ClassifyMany(const TByteClasses& c, const unsigned char* p) {
    return scalar::ClassifyT<-1, kFile, kExp>(scalar::MakeVecs(c), p);
}

#include "compare/bytes/SplitClassify.inc"

template <bool kFile>
SHODOVAC_INLINE TVec ControlCodes(const TClassVecs& cv, const TVec& v) {
    const TVec ctl = TVec::Eq(TVec::MinU8(v, TVec::Set1(31)), v);
    TVec code = TVec::And(ctl, cv.CtlCode);
    code = TVec::Blend(code, cv.CrCode, TVec::Eq(v, TVec::Set1(13)));
    code = TVec::Blend(code, cv.LfCode, TVec::Eq(v, TVec::Set1(10)));
    if constexpr (kFile)
        code = TVec::Or(code, TVec::And(TVec::Eq(v, TVec::Set1(26)), TVec::Set1(kCodeEof)));
    return code;
}

inline std::uint64_t EqualMask(const unsigned char* a, const unsigned char* b) {
    std::uint64_t eq = 0;
    for (int k = 0; k < 4; ++k)
        eq |= TVec::Bits(TVec::Eq(TVec::Load(a + 16 * k), TVec::Load(b + 16 * k))) << (16 * k);
    return eq;
}

std::size_t Mismatch(const unsigned char* a, const unsigned char* b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const auto eq = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
        // Equal bytes give ones, so the lowest zero is the first difference: eq = 0xFFF7 gives 3.
        // The bits above 15 are ones in ~eq, but the test guarantees a lower one.
        if (eq != 0xFFFF) return i + static_cast<std::size_t>(__builtin_ctz(~eq));
    }
    return i + scalar::Mismatch(a + i, b + i, n - i);
}

// NOLINTNEXTLINE(readability-duplicate-include): built once per instruction set
#include "compare/bytes/SplitKernels.inc"

}  // namespace sse2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// ------------------------------------------------------------ AVX2

#if SHODOVAC_AVX2
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,bmi,bmi2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2,popcnt")
#endif

namespace avx2 {

constexpr const char* kName = "avx2";
constexpr int kWidth = 32;

struct TVec {
    __m256i v;
    static TVec Load(const unsigned char* p) {
        return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))};
    }
    static TVec Set1(int c) { return {_mm256_set1_epi8(static_cast<char>(c))}; }
    static TVec Eq(const TVec& a, const TVec& b) { return {_mm256_cmpeq_epi8(a.v, b.v)}; }
    static TVec MinU8(const TVec& a, const TVec& b) { return {_mm256_min_epu8(a.v, b.v)}; }
    static TVec Or(const TVec& a, const TVec& b) { return {_mm256_or_si256(a.v, b.v)}; }
    static TVec And(const TVec& a, const TVec& b) { return {_mm256_and_si256(a.v, b.v)}; }
    static TVec Sub(const TVec& a, const TVec& b) { return {_mm256_sub_epi8(a.v, b.v)}; }
    /// b where mask is set, else a.
    static TVec Blend(const TVec& a, const TVec& b, const TVec& mask) {
        return {_mm256_blendv_epi8(a.v, b.v, mask.v)};
    }
    template <int k>
    static TVec Shl(const TVec& a) {
        return {_mm256_slli_epi16(a.v, k)};
    }
    static std::uint64_t Bits(const TVec& a) {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(a.v));
    }
    /// 16 bytes in both lanes.
    static TVec Table(const unsigned char* t) {
        return {_mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)))};
    }
};

struct TClassVecs;

/// The codes of the control bytes, 0 for the others, from two byte
/// shuffles: a saturating add sends the bytes of each range of 16 to the
/// table's indices and every other byte past 127, which the shuffle zeroes.
template <bool kFile>
SHODOVAC_INLINE TVec ControlCodes(const TClassVecs& cv, const TVec& v);

/// The bytes of v that are in the set given as 256 bits: the row (c >> 3)
/// comes from one of two 16-byte tables by c's top bit, the bit from c & 7.
inline __m256i InSet(__m256i v, __m256i lo, __m256i hi) {
    // The shift works on 16-bit units, so bits of the neighbouring byte move in; the mask clears
    // them and keeps the row within its table. For c = 201, c >> 3 is 25, giving row 9 of hi, and
    // c & 7 is 1: 25 * 8 + 1 = 201.
    const __m256i row = _mm256_and_si256(_mm256_srli_epi16(v, 3), _mm256_set1_epi8(0x0F));
    // The shuffle looks up within each 128-bit lane, which is why both lanes must hold the same
    // table. The blend takes hi where the top bit of v is set.
    const __m256i rows =
        _mm256_blendv_epi8(_mm256_shuffle_epi8(lo, row), _mm256_shuffle_epi8(hi, row), v);
    const __m256i bitOf =
        _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16,
                         32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m256i bit = _mm256_shuffle_epi8(bitOf, _mm256_and_si256(v, _mm256_set1_epi8(7)));
    // Comparing with bit, not with zero, turns members into 0xFF, the form the mask extraction
    // needs.
    return _mm256_cmpeq_epi8(_mm256_and_si256(rows, bit), bit);
}

/// The two halves of a class's 256-bit set, each in both lanes.
inline void SetTables(const TByteClasses& c, int cls, __m256i& lo, __m256i& hi) {
    // The aligned loads below require 16-byte alignment, at bits + 16 too.
    alignas(32) unsigned char bits[32] = {};
    for (int b = 0; b < 256; ++b)
        if (c.Count[b] == cls)
            bits[b >> 3] = static_cast<unsigned char>(bits[b >> 3] | (1 << (b & 7)));
    const __m128i l = _mm_load_si128(reinterpret_cast<const __m128i*>(bits));
    const __m128i h = _mm_load_si128(reinterpret_cast<const __m128i*>(bits + 16));
    lo = _mm256_broadcastsi128_si256(l);
    hi = _mm256_broadcastsi128_si256(h);
}

template <bool kFile, bool kExp>
void AddExponentMasksMany(const unsigned char* p, TMasks& m);

// Many delimiters: each byte looked up in the classes' 256-bit sets. The
// tables are made per chunk; this path is for unusual settings only.
template <bool kFile, bool kExp>
inline TMasks ClassifyMany(const TByteClasses& c, const unsigned char* p) {
    TMasks m;
    __m256i lo[3], hi[3];
    SetTables(c, acSingle, lo[0], hi[0]);
    SetTables(c, acMulti, lo[1], hi[1]);
    SetTables(c, acDrop, lo[2], hi[2]);
    for (int k = 0; k < 2; ++k) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
        m.S |= TVec::Bits({InSet(v, lo[0], hi[0])}) << (32 * k);
        m.M |= TVec::Bits({InSet(v, lo[1], hi[1])}) << (32 * k);
        m.D |= TVec::Bits({InSet(v, lo[2], hi[2])}) << (32 * k);
        if (kFile) {
            m.Lf |= TVec::Bits({_mm256_cmpeq_epi8(v, _mm256_set1_epi8(10))}) << (32 * k);
            m.Eof |= TVec::Bits({_mm256_cmpeq_epi8(v, _mm256_set1_epi8(26))}) << (32 * k);
        }
    }
    if constexpr (kExp) AddExponentMasksMany<kFile, kExp>(p, m);
    return m;
}

// NOLINTNEXTLINE(readability-duplicate-include): built once per instruction set
#include "compare/bytes/SplitClassify.inc"

template <bool kFile>
SHODOVAC_INLINE TVec ControlCodes(const TClassVecs& cv, const TVec& v) {
    const __m256i bias = _mm256_set1_epi8(0x70);
    const __m256i first = _mm256_adds_epu8(v.v, bias);
    const __m256i second = _mm256_adds_epu8(_mm256_sub_epi8(v.v, _mm256_set1_epi8(16)), bias);
    return {_mm256_or_si256(_mm256_shuffle_epi8(cv.Low[0].v, first),
                            _mm256_shuffle_epi8(cv.Low[1].v, second))};
}

template <bool kFile, bool kExp>
void AddExponentMasksMany(const unsigned char* p, TMasks& m) {
    for (int k = 0; k < 2; ++k) AddExponentMasks(TVec::Load(p + 32 * k), 32 * k, m);
}

inline std::uint64_t EqualMask(const unsigned char* a, const unsigned char* b) {
    return TVec::Bits(TVec::Eq(TVec::Load(a), TVec::Load(b))) |
           TVec::Bits(TVec::Eq(TVec::Load(a + 32), TVec::Load(b + 32))) << 32;
}

std::size_t Mismatch(const unsigned char* a, const unsigned char* b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        const auto eq = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, y)));
        if (eq != 0xFFFFFFFFu) return i + static_cast<std::size_t>(__builtin_ctz(~eq));
    }
    // Fewer than 32 bytes remain; the scalar result is relative to i and is therefore added to it.
    return i + scalar::Mismatch(a + i, b + i, n - i);
}

// NOLINTNEXTLINE(readability-duplicate-include): built once per instruction set
#include "compare/bytes/SplitKernels.inc"

}  // namespace avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif  // SHODOVAC_AVX2

#endif  // SHODOVAC_X86

struct TTable {
    const TKernels* Variants[3];
    std::size_t Count;
};

TTable Available() noexcept {
    TTable t{};
#if SHODOVAC_X86
    __builtin_cpu_init();
#if SHODOVAC_AVX2
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
        __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt"))
        t.Variants[t.Count++] = &avx2::kKernels;
#endif
    if (__builtin_cpu_supports("popcnt")) t.Variants[t.Count++] = &sse2::kKernels;
#endif
    if (const TKernels* own = PlatformKernels()) t.Variants[t.Count++] = own;
    t.Variants[t.Count++] = &scalar::kKernels;
    return t;
}

const TTable& Table() noexcept {
    // Built on the first call; the language makes this initialization happen once even with
    // several threads.
    static const TTable table = Available();
    return table;
}

// Null means that no variant was chosen and the best one applies.
std::atomic<const TKernels*> gChosen{nullptr};

}  // namespace

const TKernels& Kernels() noexcept {
    const TKernels* k = gChosen.load(std::memory_order_relaxed);
    return k != nullptr ? *k : *Table().Variants[0];
}

std::size_t KernelCount() noexcept {
    return Table().Count;
}

// The index is not checked: i must be below KernelCount().
const TKernels& KernelAt(std::size_t i) noexcept {
    return *Table().Variants[i];
}

void UseKernel(std::size_t i) noexcept {
    // With three variants, 2 selects the scalar one, while 3 or more stores null and so restores
    // the default.
    gChosen.store(i < Table().Count ? Table().Variants[i] : nullptr, std::memory_order_relaxed);
}

}  // namespace split
