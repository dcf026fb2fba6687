// STRTONUM written once over the code values of ASCII or EBCDIK: blanks and
// an optional sign around a body, the DECIMAL packer that rounds half up to
// the result's scale, the FLOAT and INTEGER syntax, the conversion of an
// EBCDIK text into the server's code, and the three calls built from them.
#pragma once

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>

#include "frame/call_frame.hpp"
#include "frame/packed_decimal.hpp"
#include "frame/text_codes.hpp"
#include "frame/text_views.hpp"
#include "numtext/short_decimal.hpp"
#include "sqafn_host.h"

namespace sqafn::strtonum {

// STRTONUM names its target type in its invalid-text message.
inline constexpr std::string_view decimal_name = "STRTONUM with DECIMAL";
inline constexpr std::string_view float_name = "STRTONUM with FLOAT";
inline constexpr std::string_view integer_name = "STRTONUM with INTEGER";

enum class packed_status { done = 0, bad_text = 1, overflow = -1 };

template <const text_codes& C>
constexpr bool is_digit(char c) noexcept
{
    return text_rules::is_digit<C>(c);
}

constexpr bool is(char c, unsigned char code) noexcept
{
    return static_cast<unsigned char>(c) == code;
}

// Places the digits of a trimmed DECIMAL body [first, end), which holds at
// most one point, into digits at the given scale, rounding half up on the
// magnitude. The digits were cleared by the caller. Faults in the text are
// reported before an overflow, which is a value needing more than
// precision - scale integer digits.
template <const text_codes& C>
packed_status pack_decimal_text(const char* first, const char* end, packed_digits digits,
                                const char* point, int scale) noexcept
{
    const int precision = digits.precision();
    const int fraction = point ? static_cast<int>(end - point - 1) : 0;

    // Fraction bytes beyond the scale are dropped; the first of them rounds.
    const char* last = end;
    bool round_up = false;
    if (fraction > scale) {
        last = end - (fraction - scale);
        for (const char* q = last; q < end; ++q)
            if (!is_digit<C>(*q)) return packed_status::bad_text;
        round_up = static_cast<unsigned char>(*last) >= C.digit_zero + 5;
    }

    const int integer_bytes = static_cast<int>((point ? point : end) - first);
    if (integer_bytes + scale > precision) {
        for (const char* q = first; q < last; ++q)
            if (q != point && !is_digit<C>(*q)) return packed_status::bad_text;
        return packed_status::overflow;
    }

    // Position k counts digits from the right, 1 for the last fraction place;
    // the last kept byte stands at fraction place min(fraction, scale).
    int k = scale - (fraction < scale ? fraction : scale) + 1;
    unsigned carry = round_up ? 1 : 0;
    for (const char* q = last; q-- > first;) {
        if (q == point) continue;
        if (!is_digit<C>(*q)) return packed_status::bad_text;
        unsigned v = static_cast<unsigned>(static_cast<unsigned char>(*q) - C.digit_zero) + carry;
        carry = 0;
        if (v == 10) {
            if (k == precision) return packed_status::overflow;
            v = 0;
            carry = 1;
        }
        digits.set_digit(precision - k, v);
        ++k;
    }
    // A carry past the first byte of the body is a new leading 1; with no
    // place left for it (precision 0, or 0.5 at scale 0 with no integer
    // digit), the value does not fit.
    if (carry) {
        if (k > precision) return packed_status::overflow;
        digits.set_digit(precision - k, 1);
    }
    return packed_status::done;
}

// STRTONUM to DECIMAL: the text's value rounded half up to the result's scale
// and written into its packed digits, with the sign 0xC or, after a "-", 0xD
// (also for zero). Only the precision / 2 + 1 bytes of the result are written.
template <const text_codes& C>
packed_status decimal_from_text(byte_span text, sqa_decimal& result) noexcept
{
    const char* p = text.begin();
    const char* end = text.end();

    // One point at most, counted over the whole text, blanks included.
    const char* point = nullptr;
    if (const void* at = std::memchr(p, C.point, static_cast<size_t>(text.length))) {
        point = static_cast<const char*>(at);
        if (std::memchr(point + 1, C.point, static_cast<size_t>(end - point - 1)))
            return packed_status::bad_text;
    }
    if (!text_rules::skip_leading_blanks<C>(p, end)) return packed_status::bad_text;

    decimal_view digits(&result);
    std::memset(digits.bytes(), 0, static_cast<size_t>(digits.byte_length()));
    digits.set_sign(is(*p, C.hyphen) ? sign_negative : sign_positive);
    if (is(*p, C.plus) || is(*p, C.hyphen)) {
        ++p;
        if (!text_rules::skip_leading_blanks<C>(p, end)) return packed_status::bad_text;
    }
    text_rules::skip_trailing_blanks<C>(p, end);
    if (end - p == 1 && !is_digit<C>(*p)) return packed_status::bad_text;

    // Leading zeros never count, trailing fraction zeros neither; what is
    // left of a zero is nothing or the point alone.
    while (p < end && is(*p, C.digit_zero)) ++p;
    if (point)
        while (end > p && is(end[-1], C.digit_zero)) --end;
    if (p == end || (end - p == 1 && p == point)) return packed_status::done;

    return pack_decimal_text<C>(p, end, digits, point, digits.scale());
}

// The optional sign and the trimmed body of a FLOAT or INTEGER text.
struct signed_text {
    char sign; // the sign's byte as it stands in the text, 0 without one
    const char* body;
    const char* end;
    bool negative_sign(const text_codes& codes) const noexcept
    {
        return sign != 0 && static_cast<unsigned char>(sign) == codes.hyphen;
    }
};

// Blanks, an optional sign, blanks, the body, blanks. False when no body is
// left.
template <const text_codes& C>
bool split_signed_text(byte_span text, signed_text& out) noexcept
{
    const char* p = text.begin();
    const char* end = text.end();
    if (!text_rules::skip_leading_blanks<C>(p, end)) return false;
    // Taken without a branch: a number is as likely to have a sign as not,
    // and a branch on it would be mispredicted half the time.
    const bool signed_body =
        __builtin_expect_with_probability(is(*p, C.plus) || is(*p, C.hyphen), 1, 0.5);
    out.sign = static_cast<char>(*p & -static_cast<int>(signed_body));
    p += signed_body;
    // Only a sign can have left blanks or nothing at p.
    if ((p == end || is(*p, C.blank)) && !text_rules::skip_leading_blanks<C>(p, end)) return false;
    text_rules::skip_trailing_blanks<C>(p, end);
    out.body = p;
    out.end = end;
    return true;
}

// A FLOAT body: digits with at most one point and an optional exponent; it
// begins with a digit or a point followed by a digit; a lone point is no number.
template <const text_codes& C>
bool float_body(const signed_text& t) noexcept
{
    auto exponent_letter = [](char c) {
        return is(c, C.exponent_upper) || is(c, C.exponent_lower);
    };
    const char* b = t.body;
    const long n = t.end - b;
    if (n == 1 && is(b[0], C.point)) return false;
    if (exponent_letter(b[0])) return false;
    if (n >= 2 && is(b[0], C.point) && exponent_letter(b[1])) return false;
    return text_rules::check_numeric_text<C>(b, t.end, 2) != 0;
}

// An INTEGER text: digits only between the sign and the trailing blanks.
template <const text_codes& C>
bool read_integer_text(byte_span text, signed_text& out) noexcept
{
    return split_signed_text<C>(text, out) &&
           text_rules::check_numeric_text<C>(out.body, out.end, 1) != 0;
}

// from_chars leaves its value alone for a number beyond a double; the text
// [p, end), as from_chars matched it, then stands for infinity when its
// magnitude is large and for zero when it is tiny. The two cases lie some
// 600 decimal orders apart, so the decimal exponent of the first significant
// digit decides.
inline double beyond_double(const char* p, const char* end) noexcept
{
    long place = 0; // decimal exponent + 1 of the first significant digit
    bool significant = false, after_point = false;
    for (; p < end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            after_point = true;
        } else if (!significant && *p == '0') {
            if (after_point) --place;
        } else if (!significant) {
            significant = true;
            if (!after_point) ++place;
        } else if (!after_point) {
            ++place;
        }
    }
    long exponent = 0;
    if (p < end) {
        ++p;
        bool negative = p < end && *p == '-';
        if (p < end && (*p == '+' || *p == '-')) ++p;
        for (; p < end; ++p)
            if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
        if (negative) exponent = -exponent;
    }
    return place + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// The correctly rounded double of an unsigned ASCII number at the start of
// [p, end), as strtod reads it in the C locale: the longest prefix that forms
// a number counts, a text with none gives 0, a magnitude beyond a double
// gives infinity, one below the smallest subnormal 0.
inline double leading_magnitude(const char* p, const char* end) noexcept
{
    double v = 0.0;
    auto r = std::from_chars(p, end, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) return beyond_double(p, r.ptr);
    if (r.ec != std::errc{}) return 0.0;
    return v;
}

// strtod's reading of a converted text: an optional "+" or "-", then the
// number.
inline double leading_float(const char* p, const char* end) noexcept
{
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    double v = leading_magnitude(p, end);
    return negative ? -v : v;
}

// The INTEGER of a double read from an integer text; false when it lies
// outside the 32-bit range.
inline bool integer_from_double(double v, int32_t& out) noexcept
{
    if (!(v <= 2147483647.0 && v >= -2147483648.0)) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// The work area that an EBCDIK sign and body are converted into: the sign (if
// any), the body and a zero byte make the source, so sign and body may take
// 254 bytes at most.
inline constexpr int work_area_size = 255;

// Converts the sign and body of an EBCDIK text into the server's code through
// the host. The source is the sign and body, or the body and its zero byte,
// as long as the body plus one. False when they do not fit the work area.
// The host's answer is trusted only up to the capacity it was given.
inline bool convert_to_server(const signed_text& t, char (&out)[work_area_size],
                              int& length) noexcept
{
    const long body = t.end - t.body;
    if (body + (t.sign ? 1 : 0) > work_area_size - 1) return false;
    char source[work_area_size];
    int n = 0;
    if (t.sign) source[n++] = t.sign;
    std::memcpy(source + n, t.body, static_cast<size_t>(body));
    source[n + body] = 0;
    int32_t converted = work_area_size;
    p_f_sqa_pconv_charcode(source, static_cast<int32_t>(body + 1), CS_EBCDIK, out, &converted,
                           CS_SERVER);
    length = converted < 0 ? 0 : converted > work_area_size ? work_area_size : converted;
    return true;
}

// The value of a FLOAT or INTEGER text read in place when it is short enough
// to be exact (see short_decimal.hpp). Every body this accepts also passes the
// FLOAT and INTEGER checks, so the caller may skip them; false leaves the text
// to those checks and to signed_value.
template <const text_codes& C>
[[gnu::always_inline]] inline bool exact_value(const signed_text& t, double& value) noexcept
{
    if constexpr (C.read_in_place) {
        double v;
        if (!exact_short_decimal(t.body, t.end, v)) return false;
        // The sign bit set without a branch, as likely set as not.
        const uint64_t sign = uint64_t{t.negative_sign(C)} << 63;
        value = std::bit_cast<double>(std::bit_cast<uint64_t>(v) ^ sign);
        return true;
    } else {
        return false;
    }
}

// The value of a checked FLOAT or INTEGER text. A text that the number reader
// can take as it stands is read in place, so it may be of any length; any
// other is converted into the server's code first, and fails when its sign
// and body do not fit the work area.
template <const text_codes& C>
bool signed_value(const signed_text& t, double& value) noexcept
{
    if constexpr (C.read_in_place) {
        double v = leading_magnitude(t.body, t.end);
        value = t.negative_sign(C) ? -v : v;
    } else {
        char converted[work_area_size];
        int length = 0;
        if (!convert_to_server(t, converted, length)) return false;
        value = leading_float(converted, converted + length);
    }
    return true;
}

// STRTONUM to DECIMAL over text in the code values C.
template <const text_codes& C>
void to_decimal(const sqa_varchar* text, sqa_decimal* result, const sqa_ind* text_ind,
                const sqa_ind* type_ind, sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    call_frame call(ind, state, message, "STRTONUM");
    if (call.any_null(text_ind, type_ind)) return;
    switch (decimal_from_text<C>(varchar_value(text), *result)) {
    case packed_status::bad_text: return call.invalid_argument(1, decimal_name);
    case packed_status::overflow: return call.overflow(true);
    case packed_status::done: return;
    }
}

// STRTONUM to FLOAT of a text the exact reading did not take: the FLOAT
// check, the general conversion, and the overflow of an infinite value. Kept
// out of line, so the common call saves and restores few registers.
template <const text_codes& C>
[[gnu::noinline]] void general_float(call_frame& call, const signed_text& t,
                                     double* result) noexcept
{
    double v;
    if (!(float_body<C>(t) && signed_value<C>(t, v))) return call.invalid_argument(1, float_name);
    *result = v;
    // Only a value that is not finite can be infinite: the host is asked then.
    if (!std::isfinite(v) && vfm_isinf(*result)) return call.overflow(true);
}

// STRTONUM to FLOAT over text in the code values C, for any text. A value
// below the smallest subnormal is 0, no error; only infinity is. An exact
// value is finite.
template <const text_codes& C>
[[gnu::noinline]] void any_text_to_float(const sqa_varchar* text, double* result,
                                         const sqa_ind* text_ind, const sqa_ind* type_ind,
                                         sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    call_frame call(ind, state, message, "STRTONUM");
    if (call.any_null(text_ind, type_ind)) return;
    signed_text t;
    if (!split_signed_text<C>(varchar_value(text), t)) return call.invalid_argument(1, float_name);
    if (!exact_value<C>(t, *result)) general_float<C>(call, t, result);
}

// STRTONUM to FLOAT of a text of 17 to 32 bytes: read whole in one go where
// it is a sign and digits with a point, else the whole way.
template <const text_codes& C>
[[gnu::noinline]] void long_text_to_float(const sqa_varchar* text, double* result,
                                          const sqa_ind* text_ind, const sqa_ind* type_ind,
                                          sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    if (exact_signed_decimal(text->data, text->data + text->length, *result)) return;
    any_text_to_float<C>(text, result, text_ind, type_ind, ind, state, message);
}

// STRTONUM to FLOAT over text in the code values C. The common text, a sign
// and digits with a point and no blanks, is read whole in one go, after the
// success state the call frame would write: up to 16 bytes here without a
// call, up to 32 in long_text_to_float. Any other goes the whole way, which
// writes that state again.
template <const text_codes& C>
void to_float(const sqa_varchar* text, double* result, const sqa_ind* text_ind,
              const sqa_ind* type_ind, sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    if constexpr (C.read_in_place) {
        *ind = SQA_IND_VALUE;
        std::memcpy(state, "00000", 5);
        if (*text_ind >= 0 && *type_ind >= 0) {
            const int n = text->length;
            if (n >= 2 && n <= 16) {
                if (short_signed_decimal(text->data, n, *result)) return;
            } else if (n > 16 && n <= 32) {
                return long_text_to_float<C>(text, result, text_ind, type_ind, ind, state, message);
            }
        }
    }
    any_text_to_float<C>(text, result, text_ind, type_ind, ind, state, message);
}

// STRTONUM to INTEGER over text in the code values C: digits only, in the
// 32-bit range.
template <const text_codes& C>
void to_integer(const sqa_varchar* text, int32_t* result, const sqa_ind* text_ind,
                const sqa_ind* type_ind, sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    call_frame call(ind, state, message, "STRTONUM");
    if (call.any_null(text_ind, type_ind)) return;
    signed_text t;
    double v;
    if (!read_integer_text<C>(varchar_value(text), t) ||
        !(exact_value<C>(t, v) || signed_value<C>(t, v)))
        return call.invalid_argument(1, integer_name);
    if (!integer_from_double(v, *result)) return call.overflow(true);
}

} // namespace sqafn::strtonum
