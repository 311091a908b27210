// SPDX-License-Identifier: MIT
#pragma once
// The integer backend in WebAssembly against x87, which WebAssembly lacks: a
// fixed stream of random operations, conversions and tolerance comparisons
// (the operands of tests/util/Soft80Operands.h) is run through one backend,
// and each block of results is reduced to a digest. Soft80DigestSoft runs the
// integer backend (in Node), Soft80DigestX87 the long double one (natively);
// tools/test-web.sh compares their lines. Usage: PROGRAM [COUNT [SEED [trace]]].

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "compare/extended/ExtendedValue.h"
#include "tests/util/Soft80Operands.h"

namespace soft80digest {

using soft80operands::kIntegerBit;
/// Results a digest line covers.
inline constexpr std::uint64_t kBlock = 1 << 20;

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
    soft80operands::TSoft80Operands s(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 28);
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
                const std::optional<TExtended> v = B::Convert(text, s.CommaIsPoint(text));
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
