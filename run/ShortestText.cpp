// SPDX-License-Identifier: MIT
#include "run/ShortestText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

/// V's shortest digits (no point, no trailing zeros) and the power of ten of
/// the first: V = d0.d1d2… × 10^Exponent. printf and strtod in the "C" way
/// are exact. At each length the correctly rounded digits are tried first,
/// then their neighbour on V's side: near a power of two the digits that read
/// back need not be the nearest ones.
struct TDigits {
    std::string Digits;
    int Exponent = 0;
};

TDigits ShortestDigits(double Magnitude) {
    for (int precision = 0;; ++precision) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.*e", precision, Magnitude);
        const std::string_view text(buf);
        const auto e = text.find('e');
        std::string digits;
        for (const char c : text.substr(0, e))
            if (c != '.') digits += c;
        const long long nearest = std::stoll(digits);
        const int scale = std::atoi(buf + e + 1) - precision;
        for (const long long mantissa : {nearest, nearest + 1, nearest - 1}) {
            const std::string m = std::to_string(mantissa);
            const std::string candidate = m + 'e' + std::to_string(scale);
            if (mantissa <= 0 || std::strtod(candidate.c_str(), nullptr) != Magnitude) continue;
            TDigits d{m, scale + static_cast<int>(m.size()) - 1};
            while (d.Digits.size() > 1 && d.Digits.back() == '0') d.Digits.pop_back();
            return d;
        }
    }
}

std::string Scientific(const TDigits& D) {
    std::string s(1, D.Digits[0]);
    if (D.Digits.size() > 1) s += '.' + D.Digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", D.Exponent < 0 ? '-' : '+',
                  std::abs(D.Exponent));
    return s + exponent;
}

/// An integer is written whole, every digit exact (as to_chars does), since
/// the zeros after its shortest digits would not be its value.
std::string Fixed(const TDigits& D, double Magnitude) {
    const auto n = static_cast<int>(D.Digits.size());
    if (D.Exponent < 0)
        return "0." + std::string(static_cast<std::size_t>(-D.Exponent - 1), '0') + D.Digits;
    if (n <= D.Exponent + 1) {
        char buf[320];
        std::snprintf(buf, sizeof buf, "%.0f", Magnitude);
        return buf;
    }
    return D.Digits.substr(0, static_cast<std::size_t>(D.Exponent) + 1) + '.' +
           D.Digits.substr(static_cast<std::size_t>(D.Exponent) + 1);
}

}  // namespace

std::string ShortestText(double V) {
    const std::string sign = std::signbit(V) ? "-" : "";
    if (std::isnan(V)) return sign + "nan";
    if (std::isinf(V)) return sign + "inf";
    if (V == 0) return sign + "0";
    const TDigits d = ShortestDigits(std::fabs(V));
    const std::string fixed = Fixed(d, std::fabs(V));
    const std::string scientific = Scientific(d);
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}
