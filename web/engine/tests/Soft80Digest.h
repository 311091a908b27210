// SPDX-License-Identifier: MIT
#pragma once
// The integer backend in WebAssembly against x87, which WebAssembly lacks: a
// fixed stream of random operations, conversions and tolerance comparisons
// (std::mt19937_64, the same on every platform) is run through one backend,
// and each block of results is reduced to a digest. Soft80DigestSoft runs the
// integer backend (in Node), Soft80DigestX87 the long double one (natively);
// tools/test-web.sh compares their lines. Usage: PROGRAM [COUNT [SEED [trace]]].

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "compare/extended/ExtendedValue.h"

namespace soft80digest {

inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
/// Results a digest line covers.
inline constexpr std::uint64_t kBlock = 1 << 20;

class TStream {
public:
    explicit TStream(std::uint64_t Seed) : rng_(Seed) {}
    std::uint64_t Below(std::uint64_t n) { return rng_() % n; }
    std::uint64_t Bits() { return rng_(); }

    /// A significand near a power of two, with few bits (exact ties), or random.
    std::uint64_t Significand() {
        switch (Below(4)) {
            case 0:
                return Below(2) ? kIntegerBit + Below(16) : ~std::uint64_t{0} - Below(16);
            case 1: {
                std::uint64_t m = kIntegerBit;
                for (int n = static_cast<int>(Below(4)); n > 0; --n)
                    m |= std::uint64_t{1} << Below(64);
                return m;
            }
            default:
                return Bits() | kIntegerBit;
        }
    }
    /// A value of biased exponent e (0 or below: subnormal), now and then zero or infinity.
    TExtended Value(int e) {
        TExtended x;
        const std::uint64_t special = Below(64);
        const bool negative = Below(2) != 0;
        if (special == 0) {
            x.SignExp = negative ? 0x8000 : 0;
            return x;
        }
        if (special == 1) {
            x.SignExp = static_cast<std::uint16_t>(0x7FFF | (negative ? 0x8000 : 0));
            x.Mantissa = kIntegerBit;
            return x;
        }
        x.Mantissa = Significand();
        if (e <= 0) {
            x.Mantissa >>= 1 + Below(63);
            e = 0;
        }
        x.SignExp = static_cast<std::uint16_t>((e > 0x7FFE ? 0x7FFE : e) | (negative ? 0x8000 : 0));
        if (x.Mantissa == 0) x.SignExp &= 0x8000;
        return x;
    }
    /// A result's biased exponent: mostly near 1, often subnormal or at the top.
    int ResultExponent() {
        switch (Below(6)) {
            case 0:
                return static_cast<int>(Below(0x7FFF));
            case 1:
                return -70 + static_cast<int>(Below(80));
            case 2:
                return 0x7FFE - 8 + static_cast<int>(Below(12));
            case 3:
                return Below(2) ? -2 + static_cast<int>(Below(5))
                                : 0x7FFD + static_cast<int>(Below(4));
            default:
                return 16383 - 64 + static_cast<int>(Below(128));
        }
    }
    std::string Digits(std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + Below(10));
        return s;
    }
    /// A decimal text: short or long, exponents over the whole range and beyond.
    std::string Text() {
        // One draw a statement: the order of a draw within an expression is
        // the compiler's, and g++ and em++ differ.
        const bool longer = Below(8) == 0;
        std::string t = Below(2) ? "-" : "";
        t += Digits(Below(longer ? 700 : 30));
        if (Below(2)) {
            t += Below(4) == 0 ? "," : ".";
            t += Digits(Below(longer ? 700 : 25));
        }
        if (Below(4) != 0) {
            long e = static_cast<long>(Below(10300)) - 5150;
            if (Below(2) == 0) e += static_cast<long>(Below(70)) - 4932;
            t += "e" + std::to_string(e);
        }
        return t;
    }

private:
    std::mt19937_64 rng_;
};

/// FNV-1a over the results of a block; NaNs count as one value.
class TDigest {
public:
    /// Trace: each result printed too, to find where two backends part.
    bool Trace = false;
    void Add(const TExtended& x) {
        if (Trace) std::printf("%" PRIu64 " %04x:%016" PRIx64 "\n", count_, x.SignExp, x.Mantissa);
        const bool nan = (x.SignExp & 0x7FFF) == 0x7FFF && x.Mantissa != kIntegerBit;
        Mix(nan ? std::uint64_t{0x7FFF} : x.SignExp);
        Mix(nan ? std::uint64_t{0} : x.Mantissa);
        ++count_;
    }
    void Add(std::uint64_t v) {
        if (Trace) std::printf("%" PRIu64 " %" PRIx64 "\n", count_, v);
        Mix(v);
        ++count_;
    }
    [[nodiscard]] std::uint64_t Hash() const { return hash_; }
    [[nodiscard]] std::uint64_t Count() const { return count_; }
    void Reset() { hash_ = 0xCBF29CE484222325ULL; }

private:
    void Mix(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (v >> (8 * i)) & 0xFF;
            hash_ *= 0x100000001B3ULL;
        }
    }
    std::uint64_t hash_ = 0xCBF29CE484222325ULL;
    std::uint64_t count_ = 0;
};

/// Runs Count results through backend B and prints one digest line per block.
/// B: Multiply, Divide, Add, Subtract, LessEqual, Convert (text, comma as point)
/// and Within (tested, reference, tolerance).
template <class B>
int Run(int argc, char** argv) {
    const char* env = std::getenv("SHODOVAC_SOFT80_COUNT");
    const std::uint64_t count = std::strtoull(argc > 1         ? argv[1]
                                              : env != nullptr ? env
                                                               : "3000000",
                                              nullptr, 10);
    TStream s(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 28);
    TDigest digest;
    digest.Trace = argc > 3 && std::string_view(argv[3]) == "trace";
    std::uint64_t block = 0, conversions = 0;
    const auto flush = [&] {
        std::printf("block %" PRIu64 ": %016" PRIx64 "\n", block++, digest.Hash());
        digest.Reset();
    };
    for (std::uint64_t round = 0; digest.Count() < count; ++round) {
        const int r = s.ResultExponent();
        const TExtended a = s.Value(static_cast<int>(s.Below(0x7FFF)));
        const int ea = a.SignExp & 0x7FFF;
        digest.Add(B::Multiply(a, s.Value(r - ea + 16383)));
        digest.Add(B::Divide(a, s.Value(ea - r + 16383)));
        const TExtended b =
            s.Below(16) == 0 ? B::Negated(a) : s.Value(ea - static_cast<int>(s.Below(140)));
        digest.Add(B::Add(a, b));
        digest.Add(B::Subtract(b, a));
        digest.Add(std::uint64_t{B::LessEqual(a, b)} | std::uint64_t{B::LessEqual(b, a)} << 1);
        if (round % 8 == 0) {
            const std::string text = s.Text();
            try {
                const std::optional<TExtended> v =
                    B::Convert(text, text.find(',') != std::string::npos);
                digest.Add(v ? *v
                             : TExtended{0xFFFF, 1});  // a failed reading: a value no result has
            } catch (const EOverflow&) {
                digest.Add(std::uint64_t{0xEEEE});
            }
            ++conversions;
        }
        if (round % 4 == 0) {
            // A tolerance near the difference of two close values.
            const TExtended tested = s.Value(ea);
            TExtended reference = tested;
            const std::uint64_t flips = s.Bits();
            reference.Mantissa ^= flips & ((std::uint64_t{1} << s.Below(64)) - 1);
            const int et = ea - 64 + static_cast<int>(s.Below(70));
            const TTolerance tolerance{
                s.Below(3) == 0 ? TExtended{} : s.Value(et < 0 ? 0 : et),
                s.Below(3) == 0 ? TExtended{} : s.Value(16383 - static_cast<int>(s.Below(70)))};
            TExtended positive = tolerance.Abs, relative = tolerance.Rel;
            positive.SignExp &= 0x7FFF;
            relative.SignExp &= 0x7FFF;
            digest.Add(std::uint64_t{B::Within(tested, reference, TTolerance{positive, relative})});
        }
        if (digest.Count() / kBlock > block) flush();
    }
    flush();
    std::printf("%" PRIu64 " results (%" PRIu64 " conversions)\n", digest.Count(), conversions);
    return 0;
}

}  // namespace soft80digest
