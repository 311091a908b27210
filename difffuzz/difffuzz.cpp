// SPDX-License-Identifier: MIT
// shodovac-difffuzz: runs generated answer/output pairs through shodovac-judge and
// through the checkers that the judging systems use by default (built from their
// public sources into the build folder), and fails on every verdict difference
// that the section "Where the verdicts differ from the default checkers" of
// docs/judges.md does not list. Usage: see Usage() below and docs/fuzzing.md.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/spawn/Spawn.h"

namespace {

// ------------------------------------------------------------ cases

enum class ECommand { Validate, Testlib, Cms };
enum class EPeer { DefaultValidator, Wcmp, Rcmp, Rcmp6, Rcmp9 };
enum class EVerdict { Accept, Wrong, Format, Fail, Error };

// The names are indexed by the enumerator's value, so the list must keep the order of the enum.
// These texts are also the values of --command.
const char* NameOf(ECommand c) {
    static const char* names[] = {"validate", "testlib", "cms"};
    return names[static_cast<int>(c)];
}

// The name is also the peer's file name in the --peers folder: CallsOf appends it to that path.
const char* NameOf(EPeer p) {
    static const char* names[] = {"default_validator", "wcmp", "rcmp", "rcmp6", "rcmp9"};
    return names[static_cast<int>(p)];
}

const char* NameOf(EVerdict v) {
    static const char* names[] = {"accept", "wrong", "format", "fail", "error"};
    return names[static_cast<int>(v)];
}

bool IsRcmpPeer(EPeer p) {
    return p == EPeer::Rcmp || p == EPeer::Rcmp6 || p == EPeer::Rcmp9;
}

struct TCase {
    ECommand Command = ECommand::Validate;
    EPeer Peer = EPeer::DefaultValidator;
    /// validate: the flags of both programs; testlib and cms: ours (the peer's
    /// tolerance is built in).
    std::vector<std::string> Flags;
    std::string Answer, Output;
    /// What the peer reads where its blanks or byte-order mark differ by
    /// convention (cms): the same tokens in the peer's terms.
    std::string PeerAnswer, PeerOutput;
};

// ------------------------------------------------------------ randomness

/// splitmix64: the same sequence from a seed with every compiler and library.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : State(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (State += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    // The early return keeps n = 0 from dividing by zero, and an n of 0 or 1 consumes nothing from
    // the sequence. A caller with n = 0 still gets the index 0 and must check for emptiness
    // itself, as Mutated does.
    std::size_t Below(std::size_t n) { return n <= 1 ? 0 : Next() % n; }
    bool Percent(unsigned p) { return Below(100) < p; }
    // Keeps the top 53 bits and divides by 2^53; a double holds both exactly, so the result lies
    // in [0, 1) and never rounds up to 1.
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
    template <class T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(N)];
    }

private:
    std::uint64_t State;
};

// ------------------------------------------------------------ the grammar

std::string Digits(TRandom& r, std::size_t n, bool leadingNonZero) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += static_cast<char>('0' + (i == 0 && leadingNonZero ? 1 + r.Below(9) : r.Below(10)));
    return s;
}

// Of 100 draws, 65 give 1 to 3 digits, 23 give 4 to 20 and 12 give 21 to 400. The middle range
// crosses the limits of a double (about 17 digits) and of 64-bit integers (up to 20); the last one
// exceeds both.
std::size_t DigitCount(TRandom& r) {
    const std::size_t k = r.Below(100);
    if (k < 65) return 1 + r.Below(3);
    if (k < 88) return 4 + r.Below(17);
    return 21 + r.Below(380);
}

std::string Sign(TRandom& r) {
    const std::size_t k = r.Below(100);
    return k < 75 ? "" : k < 95 ? "-" : "+";
}

std::string Integer(TRandom& r) {
    std::string s = Sign(r);
    // The zeros go after the sign: -42 can become -0042, the same value in another spelling.
    if (r.Percent(8)) s += std::string(1 + r.Below(3), '0');
    return s + Digits(r, DigitCount(r), true);
}

std::string Decimal(TRandom& r) {
    std::string s = Sign(r);
    // One shape in ten has no digit before the point and one in ten none after it. The others
    // carry 1 to 12 decimals, or 13 to 52 in 15 of 100 draws.
    const std::size_t shape = r.Below(10);
    if (shape == 0) return s + "." + Digits(r, 1 + r.Below(8), false);  // .5
    s += r.Percent(15) ? "0" : Digits(r, DigitCount(r), true);
    if (shape == 1) return s + ".";  // 1.
    return s + "." + Digits(r, r.Percent(85) ? 1 + r.Below(12) : 13 + r.Below(40), false);
}

std::string Exponent(TRandom& r) {
    // The larger magnitudes gather at limits: a double ends near 1.8e308, its subnormals near
    // 4.9e-324, and RcmpInfinity's bound is 1e300. Up to 2 is added below, so 307 yields 307 to
    // 309.
    static const int magnitudes[] = {0,   1,   5,   9,   15,  20,  290, 300,
                                     301, 307, 308, 309, 320, 324, 400};
    // The mantissa can have hundreds of digits itself, so the value's size may be far from the
    // exponent written.
    std::string s = r.Percent(50) ? Integer(r) : Decimal(r);
    s += r.Percent(70) ? 'e' : 'E';
    const std::size_t sign = r.Below(3);
    s += sign == 0 ? "" : sign == 1 ? "-" : "+";
    if (r.Percent(10)) s += std::string(1 + r.Below(3), '0');
    return s + std::to_string(r.Pick(magnitudes) + static_cast<int>(r.Below(3)));
}

double RandomDouble(TRandom& r) {
    const double m = 1 + 9 * r.Unit();
    const double sign = r.Percent(25) ? -1 : 1;
    switch (r.Below(6)) {
        case 0:
            return r.Percent(50) ? 0.0 : -0.0;
        case 1:  // tiny, subnormal too
            return sign * m * std::pow(10.0, -325 + static_cast<int>(r.Below(36)));
        case 2:  // huge
            // With the top exponent, 308, an m above about 1.797 overflows to infinity, which
            // Printed then writes as inf.
            return sign * m * std::pow(10.0, 290 + static_cast<int>(r.Below(19)));
        case 3:  // integers about 2^53
            return sign * std::ldexp(1.0, 53) + static_cast<double>(r.Below(20)) - 10;
        default:
            return sign * m * std::pow(10.0, -20 + static_cast<int>(r.Below(41)));
    }
}

std::string Printed(TRandom& r, double d) {
    static const char* formats[] = {"%.17g", "%.10f", "%e", "%.15g", "%.20g", "%.6f"};
    // The longest text is %.10f of a value near -1.8e308: a sign, 309 digits, a point and 10
    // decimals, 321 characters, so the buffer suffices. Formats with few digits change the value:
    // %.6f turns 1e-20 into 0.000000.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, r.Pick(formats), d);
    return buffer;
}

/// Tokens that lie at the edge of what is a number.
std::string OddNumber(TRandom& r) {
    static const char* odd[] = {"-0",
                                "+0",
                                "0.0",
                                "-0.0",
                                "00",
                                ".0",
                                "0.",
                                "-.5",
                                "1e",
                                "1e+",
                                "1.e",
                                "-2E-",
                                "0x10",
                                "0x1p3",
                                "-0X1.8P1",
                                "1,5",
                                "--1",
                                "+-1",
                                "1..2",
                                "1e5e5",
                                ".",
                                "-",
                                "+",
                                "e",
                                "E5",
                                ".e1",
                                "inf",
                                "-inf",
                                "INF",
                                "infinity",
                                "nan",
                                "NaN",
                                "1e-400",
                                "1e400",
                                "-1e400",
                                "4.9e-324",
                                "2.4e-324",
                                "1.7976931348623157e308",
                                "1.7976931348623159e308",
                                "2.2250738585072014e-308",
                                "1e300",
                                "1.0000000000000001e300",
                                "1e301",
                                "9007199254740993",
                                "0.1",
                                "0.30000000000000004"};
    return r.Pick(odd);
}

std::string Word(TRandom& r) {
    // Yes, yes and YES differ only by case, which matters to the case_sensitive flag; e, Infinity
    // and nanx lie close to what strtod accepts, and 0xff alone is not valid UTF-8.
    static const char* words[] = {"abc",      "Yes",          "yes",  "YES",  "no",  "x",     "A",
                                  "\xc3\xa9", "\xc3\x84rger", "\xff", "\x1a", "a_b", "ab-cd", "e",
                                  "E",        "Infinity",     "nanx"};
    if (r.Percent(60)) return r.Pick(words);
    std::string s;
    for (std::size_t n = 1 + r.Below(8); n > 0; --n)
        s += static_cast<char>((r.Percent(50) ? 'a' : 'A') + r.Below(26));
    return s;
}

std::string NumberToken(TRandom& r, bool odd = true) {
    // Without odd the draw stops at 91, so the OddNumber branch is out of reach and the other
    // kinds keep their proportions.
    const std::size_t k = r.Below(odd ? 100 : 92);
    if (k < 25) return Integer(r);
    if (k < 45) return Decimal(r);
    if (k < 62) return Exponent(r);
    if (k < 92) return Printed(r, RandomDouble(r));
    return OddNumber(r);
}

std::string Token(TRandom& r, bool numbers) {
    // An odd token or a word in an answer of numbers makes rcmp fail: now and then.
    if (numbers)
        return r.Percent(99) ? NumberToken(r, false) : r.Percent(50) ? OddNumber(r) : Word(r);
    // Here 55 of 100 tokens are numbers, 10 odd spellings and 35 words. NumberToken adds odd ones
    // of its own, as its flag defaults to true.
    const std::size_t k = r.Below(100);
    if (k < 55) return NumberToken(r);
    if (k < 65) return OddNumber(r);
    return Word(r);
}

std::string Blank(TRandom& r) {
    // Entries are repeated to weight them: a single space or line feed comes up more often than a
    // lone CR, VT or FF. No entry is empty, so what is drawn here does separate two tokens.
    static const char* blanks[] = {" ",  " ",  " ",  " ",  "\n", "\n",  "\n",   "\r\n", "\r\n",
                                   "\t", "  ", "\r", "\v", "\f", " \n", "\n\n", "\t ",  "\r\n\r\n"};
    return r.Pick(blanks);
}

/// A text as its tokens and the blanks around them: Seps[i] precedes Tokens[i],
/// the last one follows the last token.
struct TText {
    std::vector<std::string> Tokens;
    // Starts with one empty separator, so that Seps has exactly one entry more than Tokens from
    // the outset. Render reads Seps[i + 1] without a check: code that adds or removes a token must
    // do the same with a separator.
    std::vector<std::string> Seps{""};

    std::string Render() const {
        std::string s = Seps[0];
        for (std::size_t i = 0; i < Tokens.size(); ++i) s += Tokens[i] + Seps[i + 1];
        return s;
    }
};

enum class EShape { Tokens, Numbers, OneNumber };

TText RandomText(TRandom& r, EShape shape) {
    TText t;
    std::size_t n = 1;
    // Only this shape can give a text without tokens, in 4 of 100 draws.
    if (shape == EShape::Tokens) n = r.Percent(4) ? 0 : 1 + r.Below(r.Percent(70) ? 4 : 12);
    if (shape == EShape::Numbers) n = 1 + r.Below(r.Percent(70) ? 4 : 10);
    t.Seps[0] = r.Percent(8) ? Blank(r) : "";
    for (std::size_t i = 0; i < n; ++i) {
        t.Tokens.push_back(shape == EShape::OneNumber ? NumberToken(r)
                                                      : Token(r, shape == EShape::Numbers));
        t.Seps.push_back(i + 1 < n ? Blank(r) : "");
    }
    const std::size_t end = r.Below(100);
    // The end is a line feed in 80 of 100 draws, nothing in 8, CR LF in 6 and some blank in 6. In
    // a text without tokens the last separator is also the first, so this replaces the leading
    // blank.
    t.Seps.back() = end < 80 ? "\n" : end < 88 ? "" : end < 94 ? "\r\n" : Blank(r);
    return t;
}

/// A token's value when all of it is a finite decimal number (strtod's reading,
/// hexadecimal aside).
bool FiniteNumber(const std::string& token, double& value) {
    // The letters x, n and i rule out hexadecimal, nan and inf, which strtod would take. The end
    // pointer then demands that the whole token was read, and isfinite drops 1e400. value may be
    // set even when the result is false.
    if (token.empty() || token.find_first_of("xXnNiI") != std::string::npos) return false;
    if (token.find('\0') != std::string::npos) return false;
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    return end == token.c_str() + token.size() && std::isfinite(value);
}

/// A number at, inside or just outside a tolerance of the answer's.
std::string Nudged(TRandom& r, double a, double tol) {
    static const double edges[] = {0, 0, -1e-9, 1e-9, -1e-6, 1e-6, -1e-12, 1e-12};
    const double side = r.Percent(50) ? 1 : -1;
    // Scales the tolerance by 1 or by a hair more or less. With a = 100, tol = 1e-6 and an edge of
    // exactly 1, the relative bound gives 100 + 100 * 1e-6 = 100.0001; for a = 0 the relative
    // cases leave 0 unchanged.
    const double edge = 1 + r.Pick(edges);
    double x = a;
    switch (r.Below(5)) {
        case 0:
        case 1: {  // a few ulps
            const double toward = side * INFINITY;
            // Near 1 such a step is about 2e-16, so the value stays far inside a tolerance of
            // 1e-6, while its text changes if enough digits are printed.
            for (std::size_t k = 1 + r.Below(4); k > 0; --k) x = std::nextafter(x, toward);
            break;
        }
        case 2:  // the absolute bound
            x = a + side * tol * edge;
            break;
        case 3:  // the relative bound
            x = a + side * std::fabs(a) * tol * edge;
            break;
        default:  // the relative bound as testlib computes it
            x = a * (1 + side * tol * edge);
            break;
    }
    return Printed(r, x);
}

/// The same number spelled otherwise, or a near spelling.
std::string Respelled(TRandom& r, std::string token) {
    const bool negative = !token.empty() && token[0] == '-';
    // The place after a sign, so that zeros go inside the number: -5 becomes -005, not 00-5.
    const std::size_t start = !token.empty() && (token[0] == '-' || token[0] == '+') ? 1 : 0;
    switch (r.Below(8)) {
        case 0:
            return token.insert(start, std::string(1 + r.Below(3), '0'));
        case 1:
            // A negative token stays as it is; 5 becomes +5, and +5 comes out unchanged because
            // its old sign is cut off first.
            return negative ? token : "+" + token.substr(start);
        case 2:
            // The added 0 keeps the value of 1.5 but not of 1e5, which becomes 1e50.
            return token.find_first_of(".eE") == std::string::npos ? token + ".0" : token + "0";
        case 3:
            for (char& c : token)
                if (c == 'e' || c == 'E') c ^= 0x20;
            return token;
        case 4:
            // Turns -5 into 5 and 5 into -5. A plus is not removed, so +5 becomes -+5, which is no
            // number.
            return negative ? token.substr(1) : "-" + token;
        case 5: {
            double v = 0;
            // The way through a double loses digits, so a long integer can come back as another
            // number.
            return FiniteNumber(token, v) ? Printed(r, v) : token;
        }
        case 6: {  // one digit changed: big integers must match to the last one
            std::vector<std::size_t> digits;
            for (std::size_t i = 0; i < token.size(); ++i)
                if (token[i] >= '0' && token[i] <= '9') digits.push_back(i);
            if (!digits.empty()) {
                char& c = token[digits[r.Percent(50) ? digits.size() - 1 : r.Below(digits.size())]];
                // Adds 1 to 9 modulo 10, never 0, so the digit does change: 7 plus 5 gives 2.
                c = static_cast<char>('0' + (c - '0' + 1 + r.Below(9)) % 10);
            }
            return token;
        }
        default:
            // 12 becomes 12e0 with the same value, but 1e5 becomes 1e5e0 and stops being a number.
            return token + "e0";
    }
}

std::string CaseFlipped(TRandom& r, std::string token) {
    // Either the whole token flips or each letter does with a chance of 30 in 100. Setting bit
    // 0x20 folds upper to lower case for the range test, and toggling it flips the case; bytes
    // above 0x7f fail that test, so UTF-8 letters stay as they are.
    const bool all = r.Percent(50);
    for (char& c : token)
        if (((c | 0x20) >= 'a' && (c | 0x20) <= 'z') && (all || r.Percent(30))) c ^= 0x20;
    return token;
}

/// Mostly a small mutation of the answer, so that both verdicts occur.
TText Mutated(TRandom& r, const TText& answer, EShape shape, double tol) {
    if (r.Percent(4)) return RandomText(r, shape);
    TText t = answer;
    // In 15 of 100 draws nothing is mutated and the output equals the answer; of the rest, three
    // quarters get one mutation and the others two.
    const std::size_t count = r.Percent(15) ? 0 : r.Percent(75) ? 1 : 2;
    for (std::size_t m = 0; m < count; ++m) {
        const std::size_t n = t.Tokens.size();
        const std::size_t i = r.Below(n);
        // A kind that needs tokens falls through to a later branch when there are none: with n =
        // 0, a kind of 10 fails the first three tests and ends up changing a separator. i is 0
        // then and must not be used as an index.
        const std::size_t kind = r.Below(100);
        double a = 0;
        if (kind < 30 && n > 0) {
            // Only a finite number can be nudged; a word, nan or an overflowing token is replaced
            // by a new token instead.
            t.Tokens[i] = FiniteNumber(t.Tokens[i], a) ? Nudged(r, a, tol) : Token(r, false);
        } else if (kind < 45 && n > 0) {
            t.Tokens[i] = Respelled(r, t.Tokens[i]);
        } else if (kind < 52 && n > 0) {
            t.Tokens[i] = CaseFlipped(r, t.Tokens[i]);
        } else if (kind < 64) {
            const std::size_t s = r.Below(t.Seps.size());
            const bool inner = s > 0 && s + 1 < t.Seps.size();
            // A separator between two tokens is never emptied here, since that would join them;
            // the first and the last may be.
            t.Seps[s] = inner || r.Percent(60) ? Blank(r) : "";
        } else if (kind < 69 && n > 0) {
            t.Tokens.erase(t.Tokens.begin() + i);
            // A separator leaves with its token. For an inner token it is the one that follows;
            // for the last token it may be either side: dropping b from "a b" and a final line
            // feed leaves a text that ends in the line feed or in the space.
            t.Seps.erase(t.Seps.begin() + i + (i + 1 < n || r.Percent(50) ? 1 : 0));
        } else if (kind < 74) {
            const std::size_t at = r.Below(n + 1);
            t.Tokens.insert(t.Tokens.begin() + at, Token(r, shape != EShape::Tokens));
            // The new blank goes after the new token, which keeps one separator more than tokens.
            t.Seps.insert(t.Seps.begin() + at + 1, Blank(r));
        } else if (kind < 78 && n > 1) {
            // The neighbour wraps round, so the last token trades places with the first.
            std::swap(t.Tokens[i], t.Tokens[(i + 1) % n]);
        } else if (kind < 82 && n > 0) {
            std::string& tok = t.Tokens[i];
            // The NUL may land at either end of the token too. It reaches the file because Render
            // and WriteFile go by sizes, not by terminators. NulInToken covers the differences it
            // causes under validate.
            tok.insert(r.Below(tok.size() + 1), 1, '\0');
        } else if (kind < 85) {
            t.Seps[0].insert(0, "\xef\xbb\xbf");
        } else if (kind < 89) {
            // Drops the final separator, or adds a line feed where there was none.
            t.Seps.back() = t.Seps.back().empty() ? "\n" : "";
        } else if (kind < 95 && n > 0) {
            t.Tokens[i] = r.Percent(25) ? OddNumber(r) : Token(r, shape != EShape::Tokens);
        } else if (n > 0) {
            t.Tokens[i] += r.Percent(50) ? Word(r) : NumberToken(r);
        }
    }
    return t;
}

/// A decimal of 700 to 6,000 digits, where the judges keep only the first
/// 800 significant ones: mostly zeros after a few digits (the kept ones end
/// in zeros, a dropped one is not), or digits throughout, now and then with an
/// exponent that brings a long integer part back to a small value.
std::string LongDecimal(TRandom& r) {
    const std::size_t length = 700 + r.Below(5301);
    std::string s = Sign(r);
    const std::size_t shape = r.Below(4);
    if (shape == 3) {
        s += Digits(r, length, true);
        return s + "e-" + std::to_string(length - 1 - r.Below(3));
    }
    s += r.Percent(20) ? "0" : Digits(r, 1 + r.Below(3), true);
    s += '.';
    if (shape == 0) return s + std::string(length, '0');
    if (shape == 1) return s + std::string(length - 1, '0') + Digits(r, 1, true);
    return s + Digits(r, length, false);
}

/// The answer's last token a long decimal, and the output's the same one, one
/// digit more or less, one changed near its end or near its start, or another;
/// either file ends right after it or with a line end. One: the answer holds
/// one number only, as rcmp reads it.
void LongNumberAtEnd(TRandom& r, TText& answer, TText& output, bool one) {
    const std::string a = LongDecimal(r);
    std::string o = a;
    switch (r.Below(6)) {
        case 0:
            break;
        case 1:
            o += r.Percent(50) ? "0" : Digits(r, 1 + r.Below(3), true);
            break;
        case 2:
            if (a.back() >= '0' && a.back() <= '9') o.pop_back();
            break;
        case 3:  // near the start, within the kept digits or just past them, or near the end
        case 4: {
            const std::size_t first = a.find_first_of("0123456789");
            const std::size_t end = std::min(a.find('e'), a.size());
            const std::size_t span = end - first;
            const std::size_t at = r.Percent(40)
                                       ? first + r.Below(std::min<std::size_t>(span, 820))
                                       : end - 1 - r.Below(std::min<std::size_t>(span, 40));
            if (o[at] >= '0' && o[at] <= '9')
                o[at] = static_cast<char>('0' + (o[at] - '0' + 1 + r.Below(9)) % 10);
            break;
        }
        default:
            o = LongDecimal(r);
            break;
    }
    // The answer's last token, or one more after it.
    auto place = [&](TText& t, const std::string& token, bool append) {
        if (t.Tokens.empty() || append) {
            if (!t.Tokens.empty() && t.Seps.back().empty()) t.Seps.back() = " ";
            t.Tokens.push_back(token);
            t.Seps.push_back("");
        } else {
            t.Tokens.back() = token;
        }
    };
    const bool append = !one && r.Percent(30);
    place(answer, a, append);
    // Mostly the answer but for that token, so that nothing else decides.
    if (r.Percent(70)) {
        output = answer;
        output.Tokens.back() = o;
    } else {
        place(output, o, append);
    }
    answer.Seps.back() = r.Percent(50) ? "" : "\n";
    output.Seps.back() = r.Percent(50) ? "" : "\n";
}

// ------------------------------------------------------------ a case

/// The tolerances of validate's flags, as written and as the nudges use them.
const char* kFlagValues[] = {"1e-6", "1e-9", "1e-4", "0.5", "1.5e-6", "0", "1e-12", "-1", "2"};

TCase RandomCase(TRandom& r, ECommand command) {
    TCase c;
    c.Command = command;
    EShape shape = EShape::Tokens;
    double tol = 1e-6;
    if (command == ECommand::Validate) {
        c.Peer = EPeer::DefaultValidator;
        std::vector<std::string> plain, floats;
        if (r.Percent(25)) plain.push_back("case_sensitive");
        if (r.Percent(15)) plain.push_back("space_change_sensitive");
        const std::size_t k = r.Below(100);
        auto tolerance = [&](const char* flag) {
            const char* value = r.Pick(kFlagValues);
            floats.push_back(flag);
            floats.push_back(value);
            if (std::atof(value) > 0) tol = std::atof(value);
        };
        if (k >= 35)
            tolerance(k < 60   ? "float_tolerance"
                      : k < 75 ? "float_absolute_tolerance"
                               : "float_relative_tolerance");
        if (k >= 90) tolerance(k < 95 ? "float_absolute_tolerance" : "float_relative_tolerance");
        // The flags' order does not matter, and a judge must not depend on it.
        if (plain.size() == 2 && r.Percent(50)) std::swap(plain[0], plain[1]);
        const bool floatsFirst = r.Percent(30);
        c.Flags = floatsFirst ? floats : plain;
        for (const std::string& f : floatsFirst ? plain : floats) c.Flags.push_back(f);
        if (!floats.empty() && r.Percent(40)) shape = EShape::Numbers;
    } else {
        const std::size_t k = r.Below(100);
        c.Peer = k < 40 ? EPeer::Wcmp : k < 55 ? EPeer::Rcmp : k < 78 ? EPeer::Rcmp6 : EPeer::Rcmp9;
        switch (c.Peer) {
            case EPeer::Rcmp:  // one number, an absolute tolerance alone
                c.Flags = {"--abs-tol", "1.5e-6"};
                shape = EShape::OneNumber;
                tol = 1.5e-6;
                break;
            case EPeer::Rcmp6:
                c.Flags = {"--abs-tol", "1e-6", "--rel-tol", "1e-6"};
                shape = EShape::Numbers;
                break;
            case EPeer::Rcmp9:
                c.Flags = {"--abs-tol", "1e-9", "--rel-tol", "1e-9"};
                shape = EShape::Numbers;
                tol = 1e-9;
                break;
            default:
                break;
        }
    }
    TText answer = RandomText(r, shape);
    // An answer token that is no number makes rcmp fail (a listed difference): its
    // VT and FF, bytes of testlib's tokens, only now and then.
    if (c.Command == ECommand::Testlib && IsRcmpPeer(c.Peer) && r.Percent(90))
        for (std::string& s : answer.Seps)
            for (char& ch : s)
                if (ch == '\v' || ch == '\f') ch = ' ';
    if (r.Percent(2)) answer.Seps[0].insert(0, "\xef\xbb\xbf");
    TText output = Mutated(r, answer, shape, tol);
    if (r.Percent(8)) LongNumberAtEnd(r, answer, output, shape == EShape::OneNumber);
    c.Answer = answer.Render();
    c.Output = output.Render();
    c.PeerAnswer = c.Answer;
    c.PeerOutput = c.Output;
    if (command == ECommand::Cms) {
        // cms's blanks include VT and FF, testlib's do not; testlib passes over
        // the output's byte-order mark, cms does not (a blank before it keeps it).
        for (std::string* s : {&c.PeerAnswer, &c.PeerOutput})
            for (char& ch : *s)
                if (ch == '\v' || ch == '\f') ch = ' ';
        if (c.PeerOutput.rfind("\xef\xbb\xbf", 0) == 0) c.PeerOutput.insert(0, " ");
    }
    return c;
}

// ------------------------------------------------------------ differences listed in docs/judges.md

/// The tokens of a text as the peer splits it: testlib keeps VT and FF in its
/// tokens (cms cases hand it these as spaces already).
std::vector<std::string> TokensOf(const std::string& text, EPeer peer) {
    const char* blanks = peer == EPeer::DefaultValidator ? " \t\n\v\f\r" : " \t\n\r";
    std::vector<std::string> tokens;
    std::string current;
    for (char ch : text) {
        // strchr also finds the terminator of blanks, so a NUL needs its own test; without it a
        // NUL would split the token that holds it.
        if (std::strchr(blanks, ch) != nullptr && ch != '\0') {
            if (!current.empty()) tokens.push_back(current);
            current.clear();
        } else {
            current += ch;
        }
    }
    // A text that ends without a blank still has its last token pending here.
    if (!current.empty()) tokens.push_back(current);
    return tokens;
}

template <class F>
bool AnyToken(const TCase& c, F f) {
    for (const std::string* text : {&c.PeerAnswer, &c.PeerOutput})
        for (const std::string& t : TokensOf(*text, c.Peer))
            if (f(t)) return true;
    return false;
}

/// Whether testlib's readDouble takes a token: its characters, then scanf's %lf
/// with nothing after it (scanf, never the checker's code).
bool TestlibReadsDouble(const std::string& token) {
    // sscanf stops at a NUL and would take a 1 followed by a NUL as 1, so such a token is refused
    // up front.
    if (token.find('\0') != std::string::npos) return false;
    int digits = 0, minus = 0, plus = 0, points = 0, es = 0;
    for (char ch : token) {
        if (ch >= '0' && ch <= '9')
            ++digits;
        else if (ch == '-')
            ++minus;
        else if (ch == '+')
            ++plus;
        else if (ch == '.')
            ++points;
        else if (ch == 'e' || ch == 'E')
            ++es;
        else
            return false;
    }
    // Two signs of a kind allow one for the number and one for the exponent, as in -1e-5. A
    // misplaced one, as in 1-2, passes here and fails at the scan, which finds -2 left over.
    if (digits == 0 || minus > 2 || plus > 2 || points > 1 || es > 1) return false;
    double v = 0;
    // Has room for the whole token and a terminator, so %s cannot write past its end.
    std::vector<char> rest(token.size() + 1, '\0');
    const int n = std::sscanf(token.c_str(), "%lf%s", &v, rest.data());
    return n == 1 || (n == 2 && rest[0] == '\0');
}

/// "`validate float_tolerance 1e-6`, answer `16`, output `0x10`": sscanf reads
/// hexadecimal, a judge does not: the peer accepts more, never less.
bool Hexadecimal(const TCase& c, EVerdict ours, EVerdict peer) {
    return c.Command == ECommand::Validate && ours == EVerdict::Wrong && peer == EVerdict::Accept &&
           AnyToken(c, [](const std::string& t) {
               // s skips one sign, so -0X1.8P1 is tested at its 0 and X. The size test comes first
               // to keep s + 1 in range.
               const std::size_t s = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
               return t.size() > s + 1 && t[s] == '0' && (t[s + 1] | 0x20) == 'x';
           });
}

/// "`validate`, answer `1`, output `1<NUL>`": the default validator compares C
/// strings, which end at a NUL: the peer accepts more, never less.
bool NulInToken(const TCase& c, EVerdict ours, EVerdict peer) {
    // Searches the whole texts, not single tokens: one NUL anywhere in the answer or the output is
    // enough.
    return c.Command == ECommand::Validate && ours == EVerdict::Wrong && peer == EVerdict::Accept &&
           (c.Answer.find('\0') != std::string::npos || c.Output.find('\0') != std::string::npos);
}

/// "answer `1`, output `1e`": glibc's scanf reads a bare trailing exponent mark
/// (`1e`, `1e+`, `1.e`) as the number before it; a judge reads text, of the
/// answer as of the output, whatever verdict follows from that. testlib's
/// peers, as the judge, pass over a byte-order mark that opens the output:
/// the token after it is the one read (`\xef\xbb\xbf-44e`).
bool BareExponent(const TCase& c, EVerdict ours, EVerdict peer) {
    bool tolerance = IsRcmpPeer(c.Peer);
    for (const std::string& f : c.Flags) tolerance = tolerance || f.rfind("float_", 0) == 0;
    const auto bare = [](const std::string& t) {
        std::size_t i = t.size();
        if (i > 0 && (t[i - 1] == '+' || t[i - 1] == '-')) --i;
        if (i < 2 || (t[i - 1] | 0x20) != 'e') return false;
        const std::string mantissa = t.substr(0, i - 1);
        double v = 0;
        return FiniteNumber(mantissa, v) && mantissa.find_first_of("eE") == std::string::npos;
    };
    const std::string_view bom = "\xEF\xBB\xBF";
    std::vector<std::string> marked;
    if (IsRcmpPeer(c.Peer) && c.PeerOutput.starts_with(bom))
        marked = TokensOf(c.PeerOutput.substr(bom.size()), c.Peer);
    return tolerance && ours != EVerdict::Error && peer != EVerdict::Error &&
           (AnyToken(c, bare) || (!marked.empty() && bare(marked.front())));
}

/// "`testlib --abs-tol 1e-6 --rel-tol 1e-6`, answer `1e301`, output `2e301`":
/// testlib takes everything beyond 1e300 for infinite, in each rcmp.
bool RcmpInfinity(const TCase& c, EVerdict, EVerdict) {
    // Neither verdict is looked at, so one number this large covers whatever difference the case
    // shows. 1e300 itself is not above the bound; 1e301 is, and so is 1e400, for which strtod
    // returns infinity.
    return IsRcmpPeer(c.Peer) && AnyToken(c, [](const std::string& t) {
               if (!TestlibReadsDouble(t)) return false;
               return std::fabs(std::strtod(t.c_str(), nullptr)) > 1e300;
           });
}

/// "`testlib --abs-tol 1e-6 --rel-tol 1e-6`, answer `abc 1`": rcmp fails on an
/// answer token that is no number, a judge compares it as text.
bool AnswerTokenNoNumber(const TCase& c, EVerdict, EVerdict peer) {
    // Tied to the peer's fail verdict and to the answer: a token in the output that is no number
    // does not match here.
    if (!IsRcmpPeer(c.Peer) || peer != EVerdict::Fail) return false;
    for (const std::string& t : TokensOf(c.PeerAnswer, c.Peer))
        if (!TestlibReadsDouble(t)) return true;
    return false;
}

/// For an unlisted difference, a first guess at its kind: the first pair of
/// tokens (in the peer's split) that differ, and what they are as doubles.
std::string Hint(const TCase& c) {
    const std::vector<std::string> a = TokensOf(c.PeerAnswer, c.Peer);
    const std::vector<std::string> o = TokensOf(c.PeerOutput, c.Peer);
    // Unlike FiniteNumber this lets an overflow through, so that 1e400 gets its own message below
    // instead of being called no number.
    auto number = [](const std::string& t, double& v) {
        if (t.empty() || t.find_first_of("xXnNiI") != std::string::npos) return false;
        char* end = nullptr;
        v = std::strtod(t.c_str(), &end);
        return end == t.c_str() + t.size();
    };
    // Pairs are compared up to the end of the shorter list. If all of them match, only the counts
    // can still differ, which the last line reports.
    for (std::size_t i = 0; i < a.size() && i < o.size(); ++i) {
        if (a[i] == o[i]) continue;
        double x = 0, y = 0;
        const std::string which = "token " + std::to_string(i + 1) + ": ";
        if (!number(a[i], x) || !number(o[i], y)) return which + "not two decimal numbers";
        if (std::isinf(x) || std::isinf(y)) return which + "beyond the range of a double";
        if (x == y) return which + "the same double";
        char text[96];
        // x is the answer's value; when it is 0 the relative distance is given as infinity instead
        // of dividing by zero.
        std::snprintf(text, sizeof text, "doubles %.3g apart, %.3g of the answer's",
                      std::fabs(x - y), x == 0 ? INFINITY : std::fabs((x - y) / x));
        return which + text;
    }
    return a.size() == o.size() ? "the same tokens" : "another count of tokens";
}

struct TListed {
    const char* Name;
    bool (*Covers)(const TCase&, EVerdict ours, EVerdict peer);
};

// main takes the first entry that covers a case and counts it there, so the order decides where a
// case goes that fits two, for example one with both a hexadecimal token and a NUL. A new
// predicate has no effect until it is added here.
const TListed kListed[] = {
    {"Hexadecimal", Hexadecimal},
    {"NulInToken", NulInToken},
    {"BareExponent", BareExponent},
    {"RcmpInfinity", RcmpInfinity},
    {"AnswerTokenNoNumber", AnswerTokenNoNumber},
};

// ------------------------------------------------------------ running

std::string Quoted(const std::string& s) {
    // Inside single quotes the shell takes every character literally except the quote itself, so a
    // quote has to close the string, stand escaped and open it again: it's becomes 'it'\''s'.
    std::string q = "'";
    for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

std::string Escaped(const std::string& s) {
    std::string e;
    // Unsigned, so that the byte 0xff prints as two digits; a negative char would be widened to an
    // int and print as ffffffff.
    for (unsigned char ch : s) {
        if (ch == '\\')
            e += "\\\\";
        else if (ch == '\n')
            e += "\\n";
        else if (ch >= 0x20 && ch < 0x7f)
            e += static_cast<char>(ch);
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", ch);
            e += hex;
        }
    }
    return e;
}

void WriteFile(const std::string& path, const std::string& content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(2);
    }
    // write may take only part of the content, so the loop goes on from done. An interrupted call
    // is repeated; a result of 0 counts as a failure, since retrying it could go on without end.
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::perror(path.c_str());
            std::exit(2);
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

std::string ReadFile(const std::string& path) {
    std::string s;
    // A file that cannot be opened reads as empty, and Run turns an empty score into an Error, not
    // into a verdict.
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[256];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) s.append(buffer, n);
        std::fclose(f);
    }
    return s;
}

struct TCall {
    std::vector<std::string> Args;  // the program first
    std::string Stdin;              // a file, or /dev/null
    std::string Stdout;             // a file, or /dev/null
};

/// A child still running after this long hangs: it is killed and counts as an error.
constexpr std::chrono::seconds kTimeout{20};

pid_t Spawn(const TCall& call) {
    TSpawn spawn;
    spawn.Args = call.Args;
    spawn.In = TStream::File(call.Stdin);
    spawn.Out = TStream::File(call.Stdout);
    spawn.Err = TStream::File("/dev/null");
    try {
        return StartChild(spawn);
    } catch (const ESpawnError& e) {
        std::fprintf(stderr, "shodovac-difffuzz: %s\n", e.what());
        std::exit(2);
    }
}

/// The exit status, or 128 + the signal.
int Wait(pid_t pid) {
    try {
        return WaitChild(pid, kTimeout).Code();
    } catch (const ESpawnError&) {
        return -1;
    }
}

struct TPaths {
    std::string Judge, Peers, Work;
};

struct TCalls {
    TCall Ours, Peer;
};

/// Both calls as each judging system makes them, on the files in `dir`
/// (input, answer, output, peer-answer, peer-output, fb-ours/, fb-peer/).
TCalls CallsOf(const TCase& c, const TPaths& p, const std::string& dir) {
    // Run passes the work folder and Keep a dot, so a kept script names its files relative to its
    // own folder.
    const std::string input = dir + "/input", answer = dir + "/answer", output = dir + "/output";
    const std::string peer = p.Peers + "/" + NameOf(c.Peer);
    TCalls calls;
    calls.Ours.Stdin = calls.Peer.Stdin = "/dev/null";
    calls.Ours.Stdout = calls.Peer.Stdout = "/dev/null";
    switch (c.Command) {
        case ECommand::Validate:
            calls.Ours.Args = {p.Judge, "validate", input, answer, dir + "/fb-ours"};
            // Each program has its own feedback folder, since both run at the same time.
            calls.Peer.Args = {peer, input, answer, dir + "/fb-peer"};
            for (const std::string& f : c.Flags) {
                calls.Ours.Args.push_back(f);
                calls.Peer.Args.push_back(f);
            }
            // Under validate the output arrives on standard input; the other two commands name it
            // as an argument.
            calls.Ours.Stdin = calls.Peer.Stdin = output;
            break;
        case ECommand::Testlib:
            calls.Ours.Args = {p.Judge, "testlib", input, output, answer};
            calls.Ours.Args.insert(calls.Ours.Args.end(), c.Flags.begin(), c.Flags.end());
            calls.Peer.Args = {peer, input, output, answer};
            break;
        case ECommand::Cms:
            // cms takes the answer before the output, while the peer below takes the output first.
            // Both are plain texts, so a swap would still run and only shift verdicts.
            calls.Ours.Args = {p.Judge, "cms", input, answer, output};
            calls.Ours.Args.insert(calls.Ours.Args.end(), c.Flags.begin(), c.Flags.end());
            calls.Ours.Stdout = dir + "/score";
            calls.Peer.Args = {peer, input, dir + "/peer-output", dir + "/peer-answer"};
            break;
    }
    return calls;
}

EVerdict TestlibVerdict(int status) {
    switch (status) {
        case 0:
            return EVerdict::Accept;
        case 1:
            return EVerdict::Wrong;
        case 2:
            return EVerdict::Format;
        case 3:
            return EVerdict::Fail;
        default:
            return EVerdict::Error;
    }
}

struct TOutcome {
    EVerdict Ours, Peer;
    int OursStatus, PeerStatus;
};

TOutcome Run(const TCase& c, const TPaths& p) {
    const std::string& dir = p.Work;
    WriteFile(dir + "/answer", c.Answer);
    WriteFile(dir + "/output", c.Output);
    // The peer's own files are written for cms only; for the other commands CallsOf hands both
    // programs the same ones.
    if (c.Command == ECommand::Cms) {
        WriteFile(dir + "/peer-answer", c.PeerAnswer);
        WriteFile(dir + "/peer-output", c.PeerOutput);
    }
    const TCalls calls = CallsOf(c, p, dir);
    // Both at once: the machine's cores wait on process starts, not on compares.
    const pid_t ours = Spawn(calls.Ours), peer = Spawn(calls.Peer);
    TOutcome o{};
    // Both children must end before anything is read or returned: the score has to be complete,
    // and the next Run overwrites the same files.
    o.OursStatus = Wait(ours);
    o.PeerStatus = Wait(peer);
    switch (c.Command) {
        case ECommand::Validate: {
            auto verdict = [](int s) {
                // 42 means accept and 43 wrong answer, so a validator that ends with 0 counts as
                // an Error.
                return s == 42 ? EVerdict::Accept : s == 43 ? EVerdict::Wrong : EVerdict::Error;
            };
            o.Ours = verdict(o.OursStatus);
            o.Peer = verdict(o.PeerStatus);
            break;
        }
        case ECommand::Testlib:
            // Wrong and Format stay distinct for testlib, so the two programs must also agree on
            // which of them it is.
            o.Ours = TestlibVerdict(o.OursStatus);
            o.Peer = TestlibVerdict(o.PeerStatus);
            break;
        case ECommand::Cms: {
            const std::string score = ReadFile(dir + "/score");
            // The score counts only after an exit status of 0 and must match to the byte, line
            // feed included: 1 or 1.00 would be an Error.
            o.Ours = o.OursStatus != 0  ? EVerdict::Error
                     : score == "1.0\n" ? EVerdict::Accept
                     : score == "0.0\n" ? EVerdict::Wrong
                                        : EVerdict::Error;
            // A checker's wrong answer and presentation error both score 0.
            o.Peer = TestlibVerdict(o.PeerStatus);
            if (o.Peer == EVerdict::Format) o.Peer = EVerdict::Wrong;
            break;
        }
    }
    return o;
}

/// The pair, the files and both command lines of a difference, to run by hand.
void Keep(const TCase& c, const TOutcome& o, const TPaths& p, const std::string& dir,
          std::uint64_t seed, std::uint64_t index) {
    ::mkdir(dir.c_str(), 0755);
    WriteFile(dir + "/input", "");
    WriteFile(dir + "/answer", c.Answer);
    WriteFile(dir + "/output", c.Output);
    WriteFile(dir + "/peer-answer", c.PeerAnswer);
    WriteFile(dir + "/peer-output", c.PeerOutput);
    const TCalls calls = CallsOf(c, p, ".");
    auto line = [](const TCall& call) {
        std::string s;
        for (const std::string& a : call.Args) s += (s.empty() ? "" : " ") + Quoted(a);
        // Only standard input is redirected. Standard output stays on the terminal, so the score
        // of a cms case shows when the script is run.
        if (call.Stdin != "/dev/null") s += " < " + Quoted(call.Stdin);
        return s + "; echo \"exit status $?\"\n";
    };
    std::string script = "#!/bin/sh\n# SPDX-License-Identifier: MIT\n";
    script += "# shodovac-difffuzz --seed " + std::to_string(seed) + " --from " +
              std::to_string(index) + " --cases 1\n";
    script += std::string("# shodovac-judge: ") + NameOf(o.Ours) + " (" +
              std::to_string(o.OursStatus) + "), " + NameOf(c.Peer) + ": " + NameOf(o.Peer) + " (" +
              std::to_string(o.PeerStatus) + ")\n";
    script += "# " + Hint(c) + "\n";
    // The paths in the commands begin with a dot, so the script has to enter its own folder first.
    // It also creates the feedback folders that validate's command lines name.
    script += "cd \"$(dirname \"$0\")\" && mkdir -p fb-ours fb-peer\n";
    script += line(calls.Ours) + line(calls.Peer);
    WriteFile(dir + "/commands.sh", script);
    ::chmod((dir + "/commands.sh").c_str(), 0755);
}

// ------------------------------------------------------------ the driver

struct TCount {
    // Each case raises Cases and then exactly one of Same, Unlisted or an entry of Listed, so
    // these add up to Cases.
    std::uint64_t Cases = 0, Same = 0, Unlisted = 0;
    std::map<std::string, std::uint64_t> Listed;
};

const char* Usage() {
    return "Usage: shodovac-difffuzz --judge SHODOVAC_JUDGE --peers DIR [--seed N] [--seconds N]\n"
           "         [--cases N] [--from I] [--command validate|testlib|cms] [--out DIR]\n"
           "         [--tmp DIR] [--keep-going]\n"
           "Runs generated answer/output pairs through shodovac-judge and through the peers in\n"
           "DIR (default_validator, wcmp, rcmp, rcmp6, rcmp9) as the judging systems call them.\n"
           "A verdict difference that docs/judges.md does not list is kept in --out (default\n"
           "difffuzz-failures) with its command lines; the run then stops (--keep-going: goes\n"
           "on) and exits with 1. Case I of seed N is always the same pair: --from I --cases 1\n"
           "runs it again. Without --seconds and --cases, 1000 cases.\n";
}

std::string TempRoot() {
    struct stat st{};
    // Prefers /dev/shm, a memory file system on Linux, as every case rewrites its files. Without a
    // writable one TMPDIR is used, then /tmp.
    if (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

}  // namespace

int main(int argc, char** argv) {
    TPaths paths;
    std::uint64_t seed = 1, from = 0, cases = 0;
    double seconds = 0;
    std::string out = "difffuzz-failures", tmp;
    bool keepGoing = false;
    std::vector<ECommand> commands = {ECommand::Validate, ECommand::Testlib, ECommand::Cms};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on to the value, so that the loop does not read it as an option. An option at
        // the very end has no value and ends the run with status 2.
        auto value = [&]() -> std::string {
            if (i + 1 == argc) {
                std::fprintf(stderr, "shodovac-difffuzz: %s needs a value\n%s", a.c_str(), Usage());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--judge")
            paths.Judge = value();
        else if (a == "--peers")
            paths.Peers = value();
        else if (a == "--seed")
            seed = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--seconds")
            seconds = std::atof(value().c_str());
        else if (a == "--cases")
            cases = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--from")
            from = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--out")
            out = value();
        else if (a == "--tmp")
            tmp = value();
        else if (a == "--keep-going")
            keepGoing = true;
        else if (a == "--command") {
            const std::string v = value();
            commands.clear();
            for (ECommand c : {ECommand::Validate, ECommand::Testlib, ECommand::Cms})
                if (v == NameOf(c)) commands.push_back(c);
            // The loop draws its command from this list, so an unknown name, which leaves it
            // empty, has to be refused here.
            if (commands.empty()) {
                std::fprintf(stderr, "shodovac-difffuzz: no command '%s'\n%s", v.c_str(), Usage());
                return 2;
            }
        } else if (a == "--help" || a == "-h") {
            std::fputs(Usage(), stdout);
            return 0;
        } else {
            std::fprintf(stderr, "shodovac-difffuzz: unknown argument '%s'\n%s", a.c_str(),
                         Usage());
            return 2;
        }
    }
    if (paths.Judge.empty() || paths.Peers.empty()) {
        std::fputs(Usage(), stderr);
        return 2;
    }
    // commands.sh runs in the folder of its case.
    for (std::string* path : {&paths.Judge, &paths.Peers}) {
        // With a null buffer realpath returns memory from malloc, hence the free below. It fails
        // for a path that does not exist, which ends the run before the first case.
        char* absolute = ::realpath(path->c_str(), nullptr);
        if (absolute == nullptr) {
            std::perror(path->c_str());
            return 2;
        }
        *path = absolute;
        std::free(absolute);
    }
    // A 0 means no limit for either option, so with neither given the loop below would end only at
    // an unlisted difference.
    if (seconds <= 0 && cases == 0) cases = 1000;

    std::string work = (tmp.empty() ? TempRoot() : tmp) + "/shodovac-difffuzz-XXXXXX";
    // mkdtemp replaces the six X in place, so paths.Work can be set only after it.
    if (::mkdtemp(work.data()) == nullptr) {
        std::perror(work.c_str());
        return 2;
    }
    paths.Work = work;
    // No case changes the input, so it is written once for the whole run.
    WriteFile(work + "/input", "");
    ::mkdir((work + "/fb-ours").c_str(), 0755);
    ::mkdir((work + "/fb-peer").c_str(), 0755);

    std::map<std::string, TCount> counts;  // "command peer"
    std::uint64_t unlisted = 0, kept = 0;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::uint64_t index = from, done = 0;
    for (;; ++index, ++done) {
        // Both limits may be set, and the one reached first ends the run. The time is checked
        // between cases, so a case that has begun is finished.
        if (cases != 0 && done >= cases) break;
        if (seconds > 0 && elapsed() >= seconds) break;
        // Each case from the seed and its index alone, so that one can be run again.
        TRandom r(seed * 0x2545f4914f6cdd1du ^ (index + 1) * 0x9e3779b97f4a7c15u);
        const TCase c = RandomCase(r, commands[r.Below(commands.size())]);
        const TOutcome o = Run(c, paths);
        TCount& count = counts[std::string(NameOf(c.Command)) + " " + NameOf(c.Peer)];
        ++count.Cases;
        if (o.Ours == o.Peer) {
            ++count.Same;
            continue;
        }
        const TListed* listed = nullptr;
        for (const TListed& l : kListed)
            if (l.Covers(c, o.Ours, o.Peer)) {
                listed = &l;
                break;
            }
        if (listed != nullptr) {
            ++count.Listed[listed->Name];
            continue;
        }
        ++count.Unlisted;
        ++unlisted;
        std::string flags;
        for (const std::string& f : c.Flags) flags += " " + f;
        // At most 200 differences are printed and 50 kept, but unlisted goes on counting, so the
        // table and the exit status cover the whole run.
        if (unlisted <= 200)
            std::fprintf(stderr,
                         "unlisted: case %llu: %s%s vs %s: answer \"%s\" output \"%s\": ours %s, "
                         "peer %s (%s)\n",
                         static_cast<unsigned long long>(index), NameOf(c.Command), flags.c_str(),
                         NameOf(c.Peer), Escaped(c.Answer).c_str(), Escaped(c.Output).c_str(),
                         NameOf(o.Ours), NameOf(o.Peer), Hint(c).c_str());
        if (kept < 50) {
            ::mkdir(out.c_str(), 0755);
            Keep(c, o, paths, out + "/" + std::to_string(seed) + "-" + std::to_string(index), seed,
                 index);
            ++kept;
        }
        if (!keepGoing) {
            // The break skips the loop's own increment, and this case still has to count as done.
            ++done;
            break;
        }
    }
    const double time = elapsed();

    // rmdir removes only empty folders, so the files in them have to be named here. For a name
    // that does not exist unlink fails, which is ignored.
    for (const char* f :
         {"input", "answer", "output", "peer-answer", "peer-output", "score",
          "fb-ours/judgemessage.txt", "fb-peer/judgemessage.txt", "fb-peer/diffposition.txt"})
        ::unlink((work + "/" + f).c_str());
    ::rmdir((work + "/fb-ours").c_str());
    ::rmdir((work + "/fb-peer").c_str());
    ::rmdir(work.c_str());

    // The last index is from + done - 1: five cases from 10 on are 10 to 14. With no case done it
    // stays at from instead of dropping below it.
    std::printf("shodovac-difffuzz: seed %llu, cases %llu to %llu (--from %llu --cases %llu)\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(from),
                static_cast<unsigned long long>(from + done - (done > 0 ? 1 : 0)),
                static_cast<unsigned long long>(from), static_cast<unsigned long long>(done));
    std::printf("%-28s %8s %8s %8s %8s\n", "command / peer", "cases", "same", "listed", "unlisted");
    for (const auto& [name, count] : counts) {
        // The sum over all kinds fills the listed column; the kinds themselves follow by name at
        // the end of the row.
        std::uint64_t listed = 0;
        std::string which;
        for (const auto& [l, n] : count.Listed) {
            listed += n;
            which += " " + l + " " + std::to_string(n);
        }
        std::printf("%-28s %8llu %8llu %8llu %8llu%s\n", name.c_str(),
                    static_cast<unsigned long long>(count.Cases),
                    static_cast<unsigned long long>(count.Same),
                    static_cast<unsigned long long>(listed),
                    static_cast<unsigned long long>(count.Unlisted), which.c_str());
    }
    std::printf("%llu cases in %.1f s: %.0f cases/s\n", static_cast<unsigned long long>(done), time,
                time > 0 ? static_cast<double>(done) / time : 0.0);
    // Listed differences leave the status at 0 and unlisted ones give 1; 2 is kept for bad
    // arguments and failed system calls.
    if (unlisted != 0) {
        std::printf("%llu unlisted differences; the first %llu kept in %s\n",
                    static_cast<unsigned long long>(unlisted),
                    static_cast<unsigned long long>(kept), out.c_str());
        return 1;
    }
    return 0;
}
