// The exact reading of a short unsigned decimal text: digits with an optional
// point and an optional exponent, with at most 19 significant digits whose
// value m is at most 2^53 and a decimal exponent q of at most 22 either way.
// Then m and 10^|q| are exact doubles, so m * 10^q (or m / 10^-q) is a single
// correctly rounded operation and equals the correctly rounded value of the
// text. Any other text is left to the general reader.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#  include <emmintrin.h>
#endif

namespace sqafn::strtonum {

inline constexpr double exact_powers_of_ten[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The magnitude of [p, end) when the whole range is such a text; false, with
// out untouched, for anything else (other bytes, no digit before the exponent,
// no exponent digit, too many digits, a value or exponent out of reach). A walk
// byte by byte; exact_short_decimal takes the common short texts faster.
[[gnu::noinline]] inline bool exact_decimal_walk(const char* p, const char* end,
                                                 double& out) noexcept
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

#if defined(__SSE2__)
// The number of the 16 digits in d, byte 0 the first: pairs, groups of four
// and of eight are formed by multiply-adds of 16-bit lanes, and the two groups
// of eight joined in scalar.
inline uint64_t sixteen_digits(__m128i d) noexcept
{
    d = _mm_and_si128(d, _mm_set1_epi8(0x0F));
    const __m128i pairs =
        _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(d, _mm_set1_epi16(0x00FF)), _mm_set1_epi16(10)),
                      _mm_srli_epi16(d, 8));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_set_epi16(1, 100, 1, 100, 1, 100, 1, 100));
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours),
                                          _mm_set_epi16(1, 10000, 1, 10000, 1, 10000, 1, 10000));
    const auto high = static_cast<uint32_t>(_mm_cvtsi128_si32(eights));
    const auto low = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
    return uint64_t{high} * 100000000 + low;
}

// The n bytes at p (2 to 16) at the top of 16 bytes behind zeros, put together
// in registers from overlapping loads: a vector stored from smaller pieces and
// loaded back whole would stall on the way through memory.
inline __m128i right_aligned(const char* p, int n) noexcept
{
    uint64_t low = 0, high;
    if (n >= 8) {
        uint64_t first;
        std::memcpy(&first, p, 8);
        std::memcpy(&high, p + n - 8, 8);
        // The bytes before the last eight end the low half; none when n is 8.
        if (n > 8) low = first << (8 * (16 - n));
    } else if (n >= 4) {
        uint32_t first, last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        high = uint64_t{last} << 32 | uint64_t{first} << (8 * (8 - n));
    } else {
        auto byte = [p](int i) { return uint64_t{static_cast<unsigned char>(p[i])}; };
        high = byte(n - 1) << 56 | byte(n - 2) << 48 | byte(0) << (8 * (8 - n));
    }
    return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
}
#endif

// exact_decimal_walk's answer, found without a loop for a text of 2 to 16
// bytes that is digits with at most one point: the text is placed at the end
// of 16 bytes behind zeros, the non-digits are found by one vector compare,
// the digits before the point move up over it, and the 16 places are read as
// one number. The digits and their count after the point are the walk's, and
// the value is formed the same way; any other text is left to the walk.
[[gnu::always_inline]] inline bool exact_short_decimal(const char* p, const char* end,
                                                       double& out) noexcept
{
#if defined(__SSE2__)
    if constexpr (std::endian::native == std::endian::little) {
        const int n = static_cast<int>(end - p);
        if (n >= 2 && n <= 16) {
            __m128i v = right_aligned(p, n);
            // A digit less '0' is 0 to 9; shifted by 0x80 that is a signed
            // byte below -118. The bits of the non-digits among the n bytes:
            const __m128i digit =
                _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(0x50)), _mm_set1_epi8(-118));
            const unsigned others =
                ~static_cast<unsigned>(_mm_movemask_epi8(digit)) & (0xFFFFu << (16 - n)) & 0xFFFFu;
            int fraction = 0;
            if (others) {
                // One point and no other non-digit; the bytes up to it, led
                // by a zero since n <= 16, move up by one over it.
                const auto points =
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('.'))));
                if ((others & (others - 1)) != 0 || (others & points) == 0)
                    return exact_decimal_walk(p, end, out);
                const int point = std::countr_zero(others);
                const __m128i kept = _mm_cmpgt_epi8(
                    _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                    _mm_set1_epi8(static_cast<char>(point)));
                v = _mm_or_si128(_mm_and_si128(kept, v),
                                 _mm_andnot_si128(kept, _mm_slli_si128(v, 1)));
                fraction = 15 - point;
            }
            const uint64_t m = sixteen_digits(v);
            if (m > uint64_t{1} << 53) return false;
            const double value = static_cast<double>(m);
            out = fraction ? value / exact_powers_of_ten[fraction] : value;
            return true;
        }
    }
#endif
    return exact_decimal_walk(p, end, out);
}

} // namespace sqafn::strtonum
