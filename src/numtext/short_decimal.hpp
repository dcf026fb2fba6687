// The exact reading of a short unsigned decimal text: digits with an optional
// point and an optional exponent, with at most 19 significant digits whose
// value m is at most 2^53 and a decimal exponent q of at most 22 either way.
// Then m and 10^|q| are exact doubles, so m * 10^q (or m / 10^-q) is a single
// correctly rounded operation and equals the correctly rounded value of the
// text. Any other text is left to the general reader.
#pragma once

#include <cstdint>

namespace sqafn::strtonum {

inline constexpr double exact_powers_of_ten[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The magnitude of [p, end) when the whole range is such a text; false, with
// out untouched, for anything else (other bytes, no digit before the exponent,
// no exponent digit, too many digits, a value or exponent out of reach).
inline bool exact_short_decimal(const char* p, const char* end, double& out) noexcept
{
    auto digit = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c) - '0'); };
    // m may wrap while the digits run; the count of significant digits, taken
    // once the runs end, rejects every text where it could have.
    uint64_t m = 0;
    unsigned d;
    const char* const first = p;
    while (p < end && *p == '0') ++p; // leading zeros add nothing to m
    const char* significant = p;
    for (; p < end && (d = digit(*p)) <= 9; ++p) m = m * 10 + d;
    long digits = p - significant;
    long mantissa_digits = p - first;
    int q = 0;
    if (p < end && *p == '.') {
        const char* const fraction = ++p;
        if (m == 0) {
            while (p < end && *p == '0') ++p;
            significant = p;
        }
        for (; p < end && (d = digit(*p)) <= 9; ++p) m = m * 10 + d;
        digits += p - significant;
        mantissa_digits += p - fraction;
        if (p - fraction > 1000) return false;
        q = -static_cast<int>(p - fraction);
    }
    if (mantissa_digits == 0 || digits > 19) return false;
    if (p < end) {
        if (*p != 'e' && *p != 'E') return false;
        ++p;
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '+' || *p == '-')) ++p;
        if (p == end) return false;
        int e = 0;
        for (; p < end; ++p) {
            if ((d = digit(*p)) > 9 || e > 1000) return false;
            e = e * 10 + static_cast<int>(d);
        }
        q += negative ? -e : e;
    }
    if (m > uint64_t{1} << 53 || q < -22 || q > 22) return false;
    const double v = static_cast<double>(m);
    out = q < 0 ? v / exact_powers_of_ten[-q] : v * exact_powers_of_ten[q];
    return true;
}

} // namespace sqafn::strtonum
