// The exact reading of a short decimal text: digits with an optional point
// and an optional exponent, whose digits make an integer m below 2^64 and
// whose decimal exponent q lies within 27 either way. Then 10^|q| is 5^|q|
// times a power of two with 5^|q| below 2^63, and the value m * 10^q is
// rounded once, correctly: by one operation on exact doubles where m is at
// most 2^53 and |q| at most 22, else in integers. Any other text is left to
// the general reader.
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

// 5^0 to 5^27, the powers of five below 2^63.
inline constexpr uint64_t powers_of_five[28] = {1,
                                                5,
                                                25,
                                                125,
                                                625,
                                                3125,
                                                15625,
                                                78125,
                                                390625,
                                                1953125,
                                                9765625,
                                                48828125,
                                                244140625,
                                                1220703125,
                                                6103515625,
                                                30517578125,
                                                152587890625,
                                                762939453125,
                                                3814697265625,
                                                19073486328125,
                                                95367431640625,
                                                476837158203125,
                                                2384185791015625,
                                                11920928955078125,
                                                59604644775390625,
                                                298023223876953125,
                                                1490116119384765625,
                                                7450580596923828125};

// The double nearest to (x + d) * 2^e2, ties to even, for x > 0 below 2^127
// and 0 <= d < 1, where sticky says whether d > 0; the result is a normal
// double of the range the callers reach. The bits of x beyond the 53 kept
// decide: above half up, below it down, at half the sticky bit or the even.
inline double rounded_to_double(unsigned __int128 x, bool sticky, int e2) noexcept
{
    const auto high = static_cast<uint64_t>(x >> 64);
    const int length =
        high ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<uint64_t>(x));
    uint64_t mantissa;
    if (length <= 53) {
        mantissa = static_cast<uint64_t>(x) << (53 - length);
        e2 -= 53 - length;
    } else {
        const int dropped = length - 53;
        mantissa = static_cast<uint64_t>(x >> dropped);
        const unsigned __int128 rest = x & ((static_cast<unsigned __int128>(1) << dropped) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (dropped - 1);
        mantissa += rest > half || (rest == half && (sticky || (mantissa & 1)));
        e2 += dropped;
        if (mantissa >> 53) {
            mantissa >>= 1;
            ++e2;
        }
    }
    // mantissa holds 53 bits: the leading one is implied.
    const uint64_t biased = static_cast<uint64_t>(e2 + 52 + 1023);
    return std::bit_cast<double>(biased << 52 | (mantissa & ((uint64_t{1} << 52) - 1)));
}

// The reciprocals of the powers of five moved up to bit 63, d = 5^k <<
// countl_zero(5^k): floor((2^128 - 1) / d) - 2^64, by which a division by d
// is two multiplications and at most two corrections (Moller and Granlund,
// "Improved division by invariant integers").
inline constexpr auto five_reciprocals = [] {
    struct table {
        uint64_t v[28];
    } t{};
    for (int k = 0; k < 28; ++k) {
        const uint64_t d = powers_of_five[k] << std::countl_zero(powers_of_five[k]);
        t.v[k] = static_cast<uint64_t>(~static_cast<unsigned __int128>(0) / d);
    }
    return t;
}();

// The quotient of (high * 2^64 + low) by 5^k moved up to bit 63 (d), for high
// below d, and whether there is a remainder.
inline uint64_t divide_by_five_power(uint64_t high, uint64_t low, int k, bool& remainder) noexcept
{
    const uint64_t d = powers_of_five[k] << std::countl_zero(powers_of_five[k]);
    const unsigned __int128 p = static_cast<unsigned __int128>(five_reciprocals.v[k]) * high +
                                (static_cast<unsigned __int128>(high) << 64 | low);
    uint64_t q = static_cast<uint64_t>(p >> 64) + 1;
    uint64_t r = low - q * d;
    if (r > static_cast<uint64_t>(p)) {
        --q;
        r += d;
    }
    if (r >= d) {
        ++q;
        r -= d;
    }
    remainder = r != 0;
    return q;
}

// exact_scaled's integer part, out of line: a long text is rare enough.
[[gnu::noinline]] inline bool scaled_in_integers(uint64_t m, int q, double& out) noexcept
{
    if (q < -27 || q > 27) return false;
    if (m == 0) {
        out = 0.0;
        return true;
    }
    if (q >= 0) {
        out = rounded_to_double(static_cast<unsigned __int128>(m) * powers_of_five[q], false, q);
        return true;
    }
    // top * 2^63 / (5^-q moved up to bit 63) is top * 2^shift / 5^-q, with
    // 2^shift <= 5^-q: a quotient of 63 or 64 bits.
    const int up = std::countl_zero(m);
    const uint64_t top = m << up;
    const int shift = 63 - std::countl_zero(powers_of_five[-q]);
    bool remainder;
    const uint64_t quotient = divide_by_five_power(top >> 1, top << 63, -q, remainder);
    out = rounded_to_double(quotient, remainder, q - up - shift);
    return true;
}

// The correctly rounded double of m * 10^q; false, with out untouched, for q
// beyond 27 either way. Where m is at most 2^53 and |q| at most 22, m and
// 10^|q| are exact doubles and one multiplication or division rounds the
// value. Otherwise 10^q is 5^q * 2^q: m * 5^q is an exact 128-bit product;
// m / 5^-q is taken with m moved up to bit 63 and a shift by 5^-q's own
// length, so the quotient has 63 or 64 bits, and a nonzero remainder marks a
// value past the quotient for the rounding.
[[gnu::always_inline]] inline bool exact_scaled(uint64_t m, int q, double& out) noexcept
{
    if (m <= uint64_t{1} << 53 && q >= -22 && q <= 22) {
        const double v = static_cast<double>(m);
        out = q < 0 ? v / exact_powers_of_ten[-q] : v * exact_powers_of_ten[q];
        return true;
    }
    return scaled_in_integers(m, q, out);
}

// The magnitude of [p, end) when the whole range is such a text; false, with
// out untouched, for anything else (other bytes, no digit before the exponent,
// no exponent digit, more than 19 significant digits, an exponent out of
// reach). A walk byte by byte; exact_short_decimal takes the common texts
// without an exponent faster.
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
    // At most 19 digits: m is below 10^19, so below 2^64.
    return exact_scaled(m, q, out);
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

// The n bytes at p (1 to 16) at the top of 16 bytes behind zeros, put together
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
        high = byte(n - 1) << 56 | byte(n / 2) << (8 * (8 - n + n / 2)) | byte(0) << (8 * (8 - n));
    }
    return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
}

// 0xFF from place `from` (0 to 16) on and zeros before it, as a load from a
// row of zeros and ones: a broadcast of `from` takes SSE2 four steps.
inline constexpr unsigned char places_from_row[32] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

inline __m128i places_from(int from) noexcept
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(places_from_row + 16 - from));
}

// The bits of the places of v that do not hold a digit. A digit less '0' is
// 0 to 9; shifted by 0x80 that is a signed byte below -118.
inline unsigned non_digits(__m128i v) noexcept
{
    const __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(0x50)), _mm_set1_epi8(-118));
    return ~static_cast<unsigned>(_mm_movemask_epi8(digit)) & 0xFFFFu;
}

// The digits of v once its one point, if any, is taken out: others are the
// bits of v's places that are not digits, which must be none or that point.
// The places up to the point move up by one over it, so the place before the
// first one read must be zero; fraction is the count of places after it.
inline bool without_point(__m128i& v, unsigned others, int& fraction) noexcept
{
    fraction = 0;
    if (!others) return true;
    const auto points =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('.'))));
    if ((others & (others - 1)) != 0 || (others & points) == 0) return false;
    const int point = std::countr_zero(others);
    const __m128i kept = places_from(point + 1);
    v = _mm_or_si128(_mm_and_si128(kept, v), _mm_andnot_si128(kept, _mm_slli_si128(v, 1)));
    fraction = 15 - point;
    return true;
}

// 10^0 to 10^16.
inline constexpr uint64_t powers_of_ten_below_2_64[17] = {1,
                                                          10,
                                                          100,
                                                          1000,
                                                          10000,
                                                          100000,
                                                          1000000,
                                                          10000000,
                                                          100000000,
                                                          1000000000,
                                                          10000000000,
                                                          100000000000,
                                                          1000000000000,
                                                          10000000000000,
                                                          100000000000000,
                                                          1000000000000000,
                                                          10000000000000000};
#endif

// What the vector reading made of a text.
enum class plain_reading {
    taken,        // the value is out
    other_bytes,  // bytes besides digits, one point (and a leading sign): the walk may read it
    out_of_reach, // digits of 2^64 or more, or more than 27 after the point
};

// The digits m of a text of 2 to 32 bytes that is digits with at most one
// point (point says whether there is one), and with Signed also a leading
// "+" or "-", and the count of digits after the point. Up to 16 bytes stand
// at the top of one vector behind zeros; 17 to 32 are two vectors, the first
// 16 bytes and the rest behind zeros, and m is the first's digits times a
// power of ten plus the second's. No load crosses from the first 16 bytes of
// the text into the next, so a text the front ends copied in whole 16-byte
// pieces comes straight from their stores.
template <bool Signed>
[[gnu::always_inline]] inline plain_reading plain_digits(const char* p, int n, uint64_t& m,
                                                         int& fraction, bool& point) noexcept
{
#if defined(__SSE2__)
    if constexpr (std::endian::native == std::endian::little) {
        const int lead = Signed && (p[0] == '+' || p[0] == '-') ? 1 : 0;
        if (n <= 16) {
            __m128i v = right_aligned(p, n);
            const int first = 16 - n + lead;
            if (Signed) v = _mm_and_si128(v, places_from(first));
            const unsigned others = non_digits(v) & (0xFFFFu << first);
            if (!without_point(v, others, fraction)) return plain_reading::other_bytes;
            point = others != 0;
            m = sixteen_digits(v);
        } else {
            __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i low = right_aligned(p + 16, n - 16);
            if (Signed) high = _mm_and_si128(high, places_from(lead));
            const unsigned high_others = non_digits(high) & (0xFFFFu << lead);
            const unsigned low_others = non_digits(low) & (0xFFFFu << (32 - n));
            int high_fraction, low_fraction;
            if ((high_others && low_others) || !without_point(high, high_others, high_fraction) ||
                !without_point(low, low_others, low_fraction))
                return plain_reading::other_bytes;
            // low holds n - 16 digits, one fewer where its point was taken out.
            const int low_digits = n - 16 - (low_others ? 1 : 0);
            const unsigned __int128 wide = static_cast<unsigned __int128>(sixteen_digits(high)) *
                                               powers_of_ten_below_2_64[low_digits] +
                                           sixteen_digits(low);
            if (wide >> 64) return plain_reading::out_of_reach;
            m = static_cast<uint64_t>(wide);
            point = (high_others | low_others) != 0;
            fraction = high_others ? high_fraction + n - 16 : low_fraction;
        }
        // A sign and a point make no number on their own.
        if (n == lead + point) return plain_reading::other_bytes;
        return plain_reading::taken;
    }
#endif
    return plain_reading::other_bytes;
}

// The sign bit of a leading "-" set without a branch, as likely set as not.
template <bool Signed>
inline double with_sign(const char* p, double v) noexcept
{
    if constexpr (!Signed) return v;
    const uint64_t negative = uint64_t{p[0] == '-'} << 63;
    return std::bit_cast<double>(std::bit_cast<uint64_t>(v) ^ negative);
}

// The value of a text of 2 to 32 bytes that plain_digits reads, its sign
// applied: m / 10^fraction, where a division by 1 for no fraction is exact.
template <bool Signed>
[[gnu::always_inline]] inline plain_reading read_plain_text(const char* p, int n,
                                                            double& out) noexcept
{
    uint64_t m;
    int fraction;
    bool point;
    const plain_reading r = plain_digits<Signed>(p, n, m, fraction, point);
    if (r != plain_reading::taken) return r;
    double v;
    if (m <= uint64_t{1} << 53 && fraction <= 22)
        v = static_cast<double>(m) / exact_powers_of_ten[fraction];
    else if (!scaled_in_integers(m, -fraction, v))
        return plain_reading::out_of_reach;
    out = with_sign<Signed>(p, v);
    return plain_reading::taken;
}

// exact_decimal_walk's answer, found without a loop for a text of 2 to 32
// bytes that is digits with at most one point (read_plain_text); any other
// text is left to the walk.
[[gnu::always_inline]] inline bool exact_short_decimal(const char* p, const char* end,
                                                       double& out) noexcept
{
    const long n = end - p;
    if (n >= 2 && n <= 32) {
        const plain_reading r = read_plain_text<false>(p, static_cast<int>(n), out);
        if (r != plain_reading::other_bytes) return r == plain_reading::taken;
    }
    return exact_decimal_walk(p, end, out);
}

// The value of a whole text of 2 to 32 bytes that is an optional sign and
// digits with at most one point; false for any other text.
[[gnu::always_inline]] inline bool exact_signed_decimal(const char* p, const char* end,
                                                        double& out) noexcept
{
    const long n = end - p;
    return n >= 2 && n <= 32 &&
           read_plain_text<true>(p, static_cast<int>(n), out) == plain_reading::taken;
}

// The same for a text of 2 to 16 bytes whose digits make at most 2^53, in
// the few steps that need no call; false for any other text, which
// exact_signed_decimal may still take.
[[gnu::always_inline]] inline bool short_signed_decimal(const char* p, int n, double& out) noexcept
{
    uint64_t m;
    int fraction;
    bool point;
    if (plain_digits<true>(p, n, m, fraction, point) != plain_reading::taken || m > uint64_t{1}
                                                                                        << 53)
        return false;
    out = with_sign<true>(p, static_cast<double>(m) / exact_powers_of_ten[fraction]);
    return true;
}

} // namespace sqafn::strtonum
