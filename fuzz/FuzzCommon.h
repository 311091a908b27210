// SPDX-License-Identifier: MIT
#pragma once
// Shared pieces of the fuzz targets: settings read from the input's first
// bytes, and plain byte-by-byte models of the splitting to hold the core to.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "compare/bytes/SplitKernels.h"
#include "compare/words/TokenList.h"

namespace fuzz {

/// Aborts, so that libFuzzer keeps the input as a crash.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(cond)                                      \
    do {                                                      \
        if (!(cond)) ::fuzz::Fail(#cond, __FILE__, __LINE__); \
    } while (false)

/// Reads the input front to back; past its end every byte reads as 0.
class TInput {
public:
    TInput(const std::uint8_t* data, std::size_t size)
        : p_(reinterpret_cast<const char*>(data)), n_(size) {}
    std::uint8_t Byte() noexcept {
        if (n_ == 0) return 0;
        --n_;
        return static_cast<std::uint8_t>(*p_++);
    }
    std::string_view Bytes(std::size_t k) noexcept {
        k = std::min(k, n_);
        const std::string_view r(p_, k);
        p_ += k;
        n_ -= k;
        return r;
    }
    std::string_view Rest() noexcept { return Bytes(n_); }

private:
    const char* p_;
    std::size_t n_;
};

/// Block and read sizes that put every boundary everywhere.
constexpr std::size_t kSizes[16] = {1,  2,  3,  4,  5,  7,  8,    15,
                                    16, 17, 31, 32, 33, 64, 4096, 256 * 1024};

/// A byte source over memory that hands out at most chunk bytes a read, fails
/// every read that reaches failAt, and may fail its close.
class TFuzzSource final : public TByteSource {
public:
    TFuzzSource(std::string_view data, std::size_t chunk, std::size_t failAt, int readErr,
                int closeErr, std::uint64_t hint)
        : data_(data),
          chunk_(chunk),
          failAt_(failAt),
          readErr_(readErr),
          closeErr_(closeErr),
          hint_(hint) {}
    std::ptrdiff_t Read(char* buf, std::size_t n) override {
        FUZZ_CHECK(closes_ == 0);
        FUZZ_CHECK(n > 0);
        if (pos_ >= failAt_) return -readErr_;
        n = std::min({n, chunk_, data_.size() - pos_, failAt_ - pos_});
        if (n != 0) std::memcpy(buf, data_.data() + pos_, n);
        pos_ += n;
        return static_cast<std::ptrdiff_t>(n);
    }
    int Close() override {
        ++closes_;
        return closeErr_;
    }
    std::uint64_t SizeHint() const override { return hint_; }
    int closes_ = 0;

private:
    std::string_view data_;
    std::size_t chunk_, failAt_, pos_ = 0;
    int readErr_, closeErr_;
    std::uint64_t hint_;
};

/// Makes the splitting use the loop that choice picks among those the
/// processor runs.
inline void UseKernelOf(unsigned choice) {
    split::UseKernel(choice % split::KernelCount());
}

/// The delimiter settings of one splitting.
struct TFuzzSettings {
    std::string Single;
    std::string Multi;
    TCharClass Control = ccMultiDelim;
};

/// The control class (a byte mod 3: '0' ordinary, '1' single, '2' multi), then
/// each delimiter set as a length byte (mod 8, so '0' to '7' read as digits)
/// and its bytes. The window's defaults are "2" "1;" "1 ".
inline TFuzzSettings ReadSettings(TInput& in) {
    TFuzzSettings s;
    s.Control = static_cast<TCharClass>(in.Byte() % 3);
    s.Single = std::string(in.Bytes(in.Byte() % 8));
    s.Multi = std::string(in.Bytes(in.Byte() % 8));
    return s;
}

using TWords = std::vector<std::string>;

inline TCharClass ClassOf(unsigned char c, const TFuzzSettings& s) {
    if (c < 32) return s.Control;
    if (s.Single.find(static_cast<char>(c)) != std::string::npos) return ccSingleDelim;
    if (s.Multi.find(static_cast<char>(c)) != std::string::npos) return ccMultiDelim;
    return ccOrdinary;
}

/// The tokenizer, one byte at a time, exactly as the rules read.
inline void ModelAddText(TWords& w, std::string_view text, const TFuzzSettings& s) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ClassOf(c, s)) {
            case ccOrdinary:
                if (c != 13) w.back() += ch;
                break;
            case ccSingleDelim:
                w.emplace_back();
                break;
            case ccMultiDelim:
                if (!w.back().empty()) w.emplace_back();
                break;
        }
    }
}

inline void ModelRemoveTrailingEmpty(TWords& w) {
    if (!w.empty() && w.back().empty()) w.pop_back();
}

inline TWords ModelFromString(std::string_view text, const TFuzzSettings& s) {
    TWords w{""};
    ModelAddText(w, text, s);
    ModelRemoveTrailingEmpty(w);
    return w;
}

inline TWords WordsOf(const TTokenList& l) {
    TWords w;
    for (const std::string_view x : l.Words) w.emplace_back(x);
    return w;
}

/// What holds for every list, finished or not: the count matches the words,
/// and no word holds a delimiter byte or a CR.
inline void CheckList(const TTokenList& l, const TFuzzSettings& s) {
    std::int64_t n = 0;
    std::uint64_t bytes = 0;
    for (const std::string_view w : l.Words) {
        ++n;
        bytes += w.size();
        for (const char ch : w) {
            const auto c = static_cast<unsigned char>(ch);
            FUZZ_CHECK(c != 13);
            FUZZ_CHECK(ClassOf(c, s) == ccOrdinary);
        }
    }
    FUZZ_CHECK(n == l.Count());
    FUZZ_CHECK(bytes == l.Words.ByteCount());
}

/// A finished list (trailing-empty rule applied) holds an empty word only when
/// some byte is a single delimiter.
inline void CheckFinishedList(const TTokenList& l, const TFuzzSettings& s) {
    CheckList(l, s);
    const bool anySingle = s.Control == ccSingleDelim ||
                           std::any_of(s.Single.begin(), s.Single.end(),
                                       [](char c) { return static_cast<unsigned char>(c) >= 32; });
    if (!anySingle) {
        for (const std::string_view w : l.Words) FUZZ_CHECK(!w.empty());
    }
}

}  // namespace fuzz
