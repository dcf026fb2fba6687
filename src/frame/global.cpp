// Shared routines for ASCII data, the calendar rules and the character and
// DECIMAL comparisons.
#include "frame/global.hpp"

#include <cstring>

#include "frame/packed_decimal.hpp"
#include "frame/text_codes.hpp"

namespace sqafn {

int check_timestamp_digits(const char* text) noexcept
{
    return text_rules::check_timestamp_digits<ascii_codes>(text);
}

int check_timestamp_separators(const char* text) noexcept
{
    return text_rules::check_timestamp_separators<ascii_codes>(text);
}

int skip_leading_blanks(const char*& start, const char* end) noexcept
{
    return text_rules::skip_leading_blanks<ascii_codes>(start, end);
}

int skip_trailing_blanks(const char* start, const char*& end) noexcept
{
    return text_rules::skip_trailing_blanks<ascii_codes>(start, end);
}

int check_numeric_text(const char* start, const char* end, int mode) noexcept
{
    return text_rules::check_numeric_text<ascii_codes>(start, end, mode);
}

int compare_chars(const char* a, int16_t alen, const char* b, int16_t blen) noexcept
{
    int la = alen < 0 ? 0 : alen, lb = blen < 0 ? 0 : blen;
    int c = std::memcmp(a, b, static_cast<size_t>(la < lb ? la : lb));
    if (c != 0) return c > 0 ? 1 : 2;
    return la > lb ? 1 : 2;
}

int compare_decimal_magnitude(const uint8_t* a, int ap, int as, const uint8_t* b, int bp,
                              int bs) noexcept
{
    // A scale above the precision is read as the precision, so every nibble
    // looked at lies within the precision / 2 + 1 bytes of each value.
    if (as > ap) as = ap;
    if (bs > bp) bs = bp;
    if (ap == bp && as == bs)
        return std::memcmp(a, b, static_cast<size_t>(packed_length(ap))) > 0 ? 1 : 0;

    const_packed_digits x(a, ap), y(b, bp);
    // Integer parts as nibble runs from the first byte, filler nibble included.
    int xi = 2 * (ap / 2) - as + 1, yi = 2 * (bp / 2) - bs + 1;
    int xs = 0, ys = 0;
    while (xs < xi && x.nibble(xs) == 0) ++xs;
    while (ys < yi && y.nibble(ys) == 0) ++ys;
    if (xi - xs != yi - ys) return xi - xs > yi - ys ? 1 : 0;
    for (; xs < xi; ++xs, ++ys)
        if (x.nibble(xs) != y.nibble(ys)) return x.nibble(xs) > y.nibble(ys) ? 1 : 0;
    int f = as < bs ? as : bs;
    for (int j = 0; j < f; ++j)
        if (x.nibble(xi + j) != y.nibble(yi + j))
            return x.nibble(xi + j) > y.nibble(yi + j) ? 1 : 0;
    return as > bs ? 1 : 0;
}

void copy_decimal_rescaled(sqa_decimal* result, const uint8_t* src, int sp, int ss) noexcept
{
    decimal_view r(result);
    const_packed_digits s(src, sp);
    std::memset(r.bytes(), 0, static_cast<size_t>(r.byte_length()));
    r.set_sign(s.sign());
    // The source's last digit goes (rs - ss) digits before the result's last
    // digit. A digit without a place in the result is dropped rather than
    // written outside it; callers size the result so that this never happens.
    int shift = r.scale() - (ss > sp ? sp : ss);
    for (int j = 0; j < s.precision(); ++j) {
        int rd = r.precision() - 1 - shift - j;
        if (rd >= 0 && rd < r.precision()) r.set_digit(rd, s.digit(s.precision() - 1 - j));
    }
}

void clear_fraction_digits(sqa_decimal* value, int k) noexcept
{
    decimal_view v(value);
    if (k > v.precision()) k = v.precision(); // never more digits than the value has
    if (k <= 0) return;
    clear_fraction_digits(static_cast<packed_digits>(v), k);
}

} // namespace sqafn
