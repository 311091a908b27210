// SPDX-License-Identifier: MIT
// Fuzzes a judge's comparison against a plain model that holds whole tokens:
// the streamed comparison, which reads blocks, hands tokens out in pieces,
// compares them in step, reads numbers eight digits at a time or by their
// last digits and passes over equal stretches, must stop where the model
// stops, with the same lines, places in the line, byte offsets and shown
// bytes (from a little before where a pair first differs, when that lies far
// in), whatever the block and read sizes and the splitting loop. Numbers read
// whole must be what the byte-by-byte reader makes of them, and their doubles
// what strtod gives.
//
// Input: one byte of options (the blank set, letter case, space-sensitive,
// skipping the output's byte-order mark), one for the tolerance (see
// kTolerances) and the rule, one each for the block size, the read size and the loop, one
// for a read failure of the output, one for the repeat count, then the rest:
// the output and the answer, split at the first byte 0xFF. The output is
// repeated (an answer made of its first half sometimes), so that equal
// stretches occur.

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "compare/judging/JudgeCompare.h"
#include "fuzz/FuzzCommon.h"

using namespace fuzz;

namespace {

/// The tolerances tried: none, absolute, relative, both.
const char* const kTolerances[][2] = {{nullptr, nullptr}, {"1e-6", nullptr}, {nullptr, "1e-6"},
                                      {"0.001", "0.001"}, {"0", nullptr},    {"1", "0"},
                                      {"1e300", nullptr}, {nullptr, "0.5"}};

struct TToken {
    std::string Bytes;
    std::uint64_t Line = 1;
    std::uint64_t Place = 1;   // in its line
    std::uint64_t Offset = 0;  // of its first byte
};

/// A file as the model reads it: its tokens, the blank runs around them (one
/// more than the tokens) with the line and the offset each begins at, and its
/// last line and length.
struct TFile {
    std::vector<TToken> Tokens;
    std::vector<std::string> Runs;
    std::vector<std::uint64_t> RunLines, RunOffsets;
    std::uint64_t LastLine = 1;
    std::uint64_t EndLine = 1;  ///< the last line that a message names: a final LF ends it
    std::uint64_t Length = 0;
};

/// Text split into tokens; Skipped bytes (a byte-order mark) came before it.
TFile Split(std::string_view text, TJudgeBlanks blanks, std::uint64_t skipped) {
    TFile f;
    f.Runs.emplace_back();
    f.RunLines.push_back(1);
    f.RunOffsets.push_back(skipped);
    std::uint64_t line = 1, place = 0, at = skipped;
    bool in = false;
    for (const char c : text) {
        if (IsJudgeBlank(blanks, static_cast<unsigned char>(c))) {
            if (in) {
                f.Runs.emplace_back();
                f.RunLines.push_back(line);
                f.RunOffsets.push_back(at);
            }
            in = false;
            f.Runs.back() += c;
            if (c == '\n') {
                ++line;
                place = 0;
            }
        } else {
            if (!in) f.Tokens.push_back({{}, line, ++place, at});
            f.Tokens.back().Bytes += c;
            in = true;
        }
        ++at;
    }
    if (in) {
        f.Runs.emplace_back();
        f.RunLines.push_back(line);
        f.RunOffsets.push_back(at);
    }
    f.LastLine = line;
    f.EndLine = line - (line > 1 && text.ends_with('\n') ? 1 : 0);
    f.Length = at;
    return f;
}

/// Token T shown from byte From on, N bytes.
TJudgeSpot Shown(const TToken& t, std::size_t n, std::uint64_t from = 0) {
    TJudgeSpot s;
    s.Line = t.Line;
    s.Token = t.Place;
    s.Offset = t.Offset;
    s.Present = true;
    s.From = from;
    s.Bytes = t.Bytes.substr(static_cast<std::size_t>(from), n);
    s.Cut = t.Bytes.size() > from + n;
    return s;
}

char Fold(char c, bool noCase) {
    return noCase && c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

bool SameText(const std::string& a, const std::string& b, bool noCase) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i], noCase) != Fold(b[i], noCase)) return false;
    return true;
}

/// The first byte where two tokens differ, or the shorter one's length.
std::uint64_t FirstDiffer(const std::string& a, const std::string& b, bool noCase) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && Fold(a[i], noCase) == Fold(b[i], noCase)) ++i;
    return i;
}

/// The byte at offset K of run R (of a file), or what follows the run: the
/// next token's first byte, or the end.
TJudgeSpot RunSpot(const TFile& f, std::size_t r, std::size_t k) {
    TJudgeSpot s;
    const std::string& run = f.Runs[r];
    if (k < run.size()) {
        s.Present = true;
        s.Bytes.assign(1, run[k]);
        s.Line = f.RunLines[r] + static_cast<std::uint64_t>(std::count(
                                     run.begin(), run.begin() + static_cast<long>(k), '\n'));
        s.Offset = f.RunOffsets[r] + k;
    } else if (r < f.Tokens.size()) {
        s.Present = true;
        s.Bytes.assign(1, f.Tokens[r].Bytes[0]);
        s.Line = f.Tokens[r].Line;
        s.Offset = f.Tokens[r].Offset;
    } else {
        s.Line = f.LastLine;
        s.Offset = f.Length;
    }
    return s;
}

/// The model: whole tokens, compared in order.
TJudgeOutcome Model(const TFile& out, const TFile& ans, const TJudgeOptions& o) {
    TJudgeOutcome r;
    for (std::size_t i = 0;; ++i) {
        if (o.SpaceSensitive) {
            const std::string& a = out.Runs[i];
            const std::string& b = ans.Runs[i];
            std::size_t k = 0;
            while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
            if (k < a.size() || k < b.size()) {
                r.Stop = TJudgeStop::SpacesDiffer;
                r.Output = RunSpot(out, i, k);
                r.Answer = RunSpot(ans, i, k);
                return r;
            }
        }
        const bool haveOut = i < out.Tokens.size(), haveAns = i < ans.Tokens.size();
        if (!haveOut && !haveAns) return r;
        if (!haveAns) {
            r.Stop = TJudgeStop::OutputLonger;
            r.Output = Shown(out.Tokens[i], o.ShownBytes);
            r.Answer.Line = ans.LastLine;
            r.Answer.LastLine = ans.EndLine;
            r.Answer.Offset = ans.Length;
            return r;
        }
        if (!haveOut) {
            r.Stop = TJudgeStop::OutputEnded;
            r.Answer = Shown(ans.Tokens[i], o.ShownBytes);
            r.Output.Line = out.LastLine;
            r.Output.LastLine = out.EndLine;
            r.Output.Offset = out.Length;
            return r;
        }
        const std::string& a = out.Tokens[i].Bytes;
        const std::string& b = ans.Tokens[i].Bytes;
        if (SameText(a, b, o.CaseInsensitive)) continue;
        TJudgeStop stop = TJudgeStop::Differ;
        bool numbers = false;
        if (o.Tolerance && o.Tolerance->Rule == TJudgeRule::ExactDecimals) {
            const auto y = JudgeNumberOf(b);
            if (y) {
                const auto x = JudgeNumberOf(a);
                if (!x) {
                    stop = TJudgeStop::NotNumber;
                } else if (JudgeWithin(*x, *y, *o.Tolerance)) {
                    continue;
                } else {
                    numbers = true;
                }
            }
        } else if (o.Tolerance) {
            // Whole tokens straight to fast_float: the comparison reads them
            // in pieces into bounded digits.
            const auto y = JudgeDoubleOf(b);
            if (y && std::isfinite(*y)) {
                const auto x = JudgeDoubleOf(a);
                if (!x || (o.Tolerance->Rule == TJudgeRule::DefaultValidator && std::isinf(*x))) {
                    stop = TJudgeStop::NotNumber;
                } else if (JudgeWithin(*x, *y, JudgeDoublesOf(*o.Tolerance))) {
                    continue;
                } else {
                    numbers = true;
                }
            }
        }
        r.Stop = stop;
        r.Numbers = numbers;
        const std::uint64_t from =
            JudgeShownFrom(FirstDiffer(a, b, o.CaseInsensitive), o.ShownBytes);
        r.Output = Shown(out.Tokens[i], o.ShownBytes, from);
        r.Answer = Shown(ans.Tokens[i], o.ShownBytes, from);
        return r;
    }
}

void CheckSpot(const TJudgeSpot& a, const TJudgeSpot& b) {
    FUZZ_CHECK(a.Line == b.Line);
    FUZZ_CHECK(a.LastLine == b.LastLine);
    FUZZ_CHECK(a.Token == b.Token);
    FUZZ_CHECK(a.Offset == b.Offset);
    FUZZ_CHECK(a.Present == b.Present);
    if (!a.Present) return;
    FUZZ_CHECK(a.Bytes == b.Bytes);
    FUZZ_CHECK(a.From == b.From);
    FUZZ_CHECK(a.Cut == b.Cut);
}

/// Numbers: read whole as read a byte at a time, their doubles as strtod
/// reads them; by their digits only when the whole comparison agrees.
void CheckNumbers(const std::string& a, const std::string& b, const TJudgeTolerance& t) {
    for (const std::string* s : {&a, &b}) {
        TJudgeNumberReader r;
        for (const char c : *s) r.Feed(std::string_view(&c, 1));
        const auto whole = JudgeNumberOf(*s);
        const TJudgeNumber* bytes = r.Finish();
        FUZZ_CHECK(whole.has_value() == (bytes != nullptr));
        const auto value = JudgeDoubleOf(*s);
        FUZZ_CHECK(whole.has_value() == value.has_value());
        if (!whole) continue;
        FUZZ_CHECK(whole->Negative == bytes->Negative && whole->Sticky == bytes->Sticky);
        FUZZ_CHECK(whole->Significand() == bytes->Significand());
        FUZZ_CHECK(whole->Exponent == bytes->Exponent && whole->Saturated == bytes->Saturated);
        const double d = JudgeDouble(*bytes);
        FUZZ_CHECK(d == *value && std::signbit(d) == std::signbit(*value));
        // glibc's strtod rounds correctly too; the token holds no NUL here.
        if (s->find('\0') == std::string::npos) {
            const double c = std::strtod(s->c_str(), nullptr);
            FUZZ_CHECK(c == d && std::signbit(c) == std::signbit(d));
        }
    }
    if (JudgeCloseInDoubles(a, b, JudgeDoublesOf(t))) {
        const auto x = JudgeDoubleOf(a), y = JudgeDoubleOf(b);
        FUZZ_CHECK(t.Rule != TJudgeRule::ExactDecimals && x && y &&
                   JudgeWithin(*x, *y, JudgeDoublesOf(t)));
    }
    if (JudgeCloseByDigits(a, b, t)) {
        const auto x = JudgeNumberOf(a), y = JudgeNumberOf(b);
        FUZZ_CHECK(t.Rule == TJudgeRule::ExactDecimals && x && y && JudgeWithin(*x, *y, t));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TInput in(data, size);
    const std::uint8_t flags = in.Byte();
    const std::uint8_t tol = in.Byte();
    const std::size_t block = kSizes[in.Byte() % 16] + 64;
    const std::size_t chunk = kSizes[in.Byte() % 16];
    UseKernelOf(in.Byte());
    const std::uint8_t fail = in.Byte();
    const int repeat = 1 + in.Byte() % 8;
    const std::string_view rest = in.Rest();
    const std::size_t cut = rest.find('\xFF');
    std::string output(rest.substr(0, cut));
    std::string answer(cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1));
    std::string once = output;
    for (int k = 1; k < repeat; ++k) output += once;
    if ((flags & 32) != 0) answer = output.substr(0, output.size() / 2) + answer;

    TJudgeOptions o;
    o.Blanks = (flags & 1) != 0 ? TJudgeBlanks::Testlib4 : TJudgeBlanks::Ascii6;
    o.CaseInsensitive = (flags & 2) != 0;
    o.SpaceSensitive = (flags & 4) != 0;
    o.SkipOutputBom = (flags & 8) != 0;
    o.BlockSize = block;
    const auto& t = kTolerances[tol % 8];
    if (t[0] != nullptr || t[1] != nullptr) {
        TJudgeTolerance tolerance;
        tolerance.Rule = static_cast<TJudgeRule>((tol >> 3) % 3);
        if (t[0] != nullptr) tolerance.Abs = JudgeNumberOf(t[0]);
        if (t[1] != nullptr) tolerance.Rel = JudgeNumberOf(t[1]);
        o.Tolerance = tolerance;
    }

    std::string_view outText = output;
    std::uint64_t bom = 0;
    if (o.SkipOutputBom && outText.substr(0, 3) == "\xEF\xBB\xBF") outText.remove_prefix(bom = 3);
    const TFile out = Split(outText, o.Blanks, bom), ans = Split(answer, o.Blanks, 0);
    const TJudgeOutcome model = Model(out, ans, o);

    const std::size_t failAt = (fail & 1) != 0 ? (fail >> 1) * output.size() / 128 : SIZE_MAX;
    TFuzzSource outSource(output, chunk, failAt, 5, 0, 0);
    TFuzzSource ansSource(answer, chunk, SIZE_MAX, 5, 0, 0);
    const TJudgeOutcome streamed = JudgeCompare(outSource, ansSource, o);
    FUZZ_CHECK(outSource.closes_ <= 1 && ansSource.closes_ <= 1);
    if (streamed.Stop == TJudgeStop::OutputFailed) {
        // Only a read that was set to fail can fail.
        FUZZ_CHECK(failAt < output.size() || (failAt == output.size() && failAt != SIZE_MAX));
        FUZZ_CHECK(streamed.Error == 5);
        return 0;
    }
    FUZZ_CHECK(streamed.Stop == model.Stop);
    if (model.Stop != TJudgeStop::Match) {
        FUZZ_CHECK(streamed.Numbers == model.Numbers);
        CheckSpot(streamed.Output, model.Output);
        CheckSpot(streamed.Answer, model.Answer);
        FUZZ_CHECK(JudgeMessage(streamed) == JudgeMessage(model));
    }
    // The shown bytes as numbers: only where they are the tokens' beginnings.
    if (o.Tolerance && model.Stop != TJudgeStop::Match && model.Output.Present &&
        model.Answer.Present && model.Stop != TJudgeStop::SpacesDiffer && model.Output.From == 0 &&
        model.Answer.From == 0)
        CheckNumbers(model.Output.Bytes, model.Answer.Bytes, *o.Tolerance);
    return 0;
}
