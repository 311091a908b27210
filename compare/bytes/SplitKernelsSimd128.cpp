// SPDX-License-Identifier: MIT
// The split loops over WebAssembly's simd128 (the build's -msimd128): a module
// that holds them runs only where the engine has the instructions, so they
// are always chosen there.
#include <wasm_simd128.h>

#include <cstring>

#include "compare/bytes/SplitKernels.h"

// The classifying of a chunk goes into the loop that uses its masks.
#define SHODOVAC_INLINE [[gnu::always_inline]] inline

namespace split {
namespace {

#include "compare/bytes/SplitScalar.inc"

namespace simd128 {

constexpr const char* kName = "simd128";
constexpr int kWidth = 16;

struct TVec {
    v128_t v;
    static TVec Load(const unsigned char* p) { return {wasm_v128_load(p)}; }
    static TVec Set1(int c) { return {wasm_i8x16_splat(static_cast<std::int8_t>(c))}; }
    static TVec Eq(const TVec& a, const TVec& b) { return {wasm_i8x16_eq(a.v, b.v)}; }
    static TVec MinU8(const TVec& a, const TVec& b) { return {wasm_u8x16_min(a.v, b.v)}; }
    static TVec Or(const TVec& a, const TVec& b) { return {wasm_v128_or(a.v, b.v)}; }
    static TVec And(const TVec& a, const TVec& b) { return {wasm_v128_and(a.v, b.v)}; }
    static TVec Sub(const TVec& a, const TVec& b) { return {wasm_i8x16_sub(a.v, b.v)}; }
    /// b where mask is set, else a.
    static TVec Blend(const TVec& a, const TVec& b, const TVec& mask) {
        return {wasm_v128_bitselect(b.v, a.v, mask.v)};
    }
    // Only each byte's top bit is read after a shift: 16-bit lanes, which
    // engines map to one instruction, serve as well as bytes.
    template <int k>
    static TVec Shl(const TVec& a) {
        return {wasm_i16x8_shl(a.v, k)};
    }
    static std::uint64_t Bits(const TVec& a) {
        return static_cast<std::uint64_t>(wasm_i8x16_bitmask(a.v));
    }
    static TVec Table(const unsigned char* t) { return {wasm_v128_load(t)}; }
};

struct TClassVecs;

/// The codes of the control bytes, 0 for the others, from two byte
/// swizzles: an index of 16 or more gives 0, so v picks from the table of
/// bytes 0 to 15 and v - 16 from that of 16 to 31.
template <bool kFile>
SHODOVAC_INLINE TVec ControlCodes(const TClassVecs& cv, const TVec& v);

// Many delimiters: rare settings, classified byte by byte.
template <bool kFile, bool kExp>
inline TMasks ClassifyMany(const TByteClasses& c, const unsigned char* p) {
    return scalar::ClassifyT<-1, kFile, kExp>(scalar::MakeVecs(c), p);
}

#include "compare/bytes/SplitClassify.inc"

template <bool kFile>
SHODOVAC_INLINE TVec ControlCodes(const TClassVecs& cv, const TVec& v) {
    const v128_t second = wasm_i8x16_sub(v.v, wasm_i8x16_splat(16));
    return {wasm_v128_or(wasm_i8x16_swizzle(cv.Low[0].v, v.v),
                         wasm_i8x16_swizzle(cv.Low[1].v, second))};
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
        const auto eq = static_cast<unsigned>(
            wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(a + i), wasm_v128_load(b + i))));
        if (eq != 0xFFFF) return i + static_cast<std::size_t>(__builtin_ctz(~eq));
    }
    return i + scalar::Mismatch(a + i, b + i, n - i);
}

#include "compare/bytes/SplitKernels.inc"

}  // namespace simd128
}  // namespace

const TKernels* PlatformKernels() noexcept {
    return &simd128::kKernels;
}

}  // namespace split
