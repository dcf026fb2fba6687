// NUMEDIT on FLOAT: the double's correctly rounded decimal text laid out by an
// edit pattern.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "frame/powers_of_ten.hpp"
#include "numtext/numedit_entry.hpp"
#include "numtext/numedit_pipeline.hpp"

namespace sqafn::numedit {

namespace {

// Fixed-point text of any double with up to 250 fraction digits: 309 integer
// digits, the point and the fraction.
struct float_digits {
    char text[320 + max_pattern_length];
};

// Exact "%.*f" digits of a finite |x| for up to 19 fraction digits when the
// rounded, scaled value fits 64 bits: x = m * 2^e, so x * 10^f = m * 10^f / 2^-e
// is divided exactly in 128 bits and rounded half to even, as the standard
// conversion rounds in the default rounding mode. Returns the text length, or
// -1 to leave the value to the general conversion.
int exact_fixed(double ax, int f, char* out) noexcept
{
    if (f > 19) return -1;
    uint64_t bits;
    std::memcpy(&bits, &ax, sizeof bits);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const uint64_t m = biased ? fraction | uint64_t{1} << 52 : fraction;
    const int e = biased ? biased - 1075 : -1074;
    using u128 = unsigned __int128;
    const u128 scaled = static_cast<u128>(m) * ten_to_u64[f]; // below 2^117
    u128 q;
    if (e >= 0) {
        if (e > 10) return -1;
        q = scaled << e;
    } else if (-e >= 118) {
        q = 0; // below half a unit of the last place
    } else {
        const int k = -e;
        q = scaled >> k;
        const u128 rest = scaled & ((u128{1} << k) - 1), half = u128{1} << (k - 1);
        if (rest > half || (rest == half && (q & 1))) ++q;
    }
    if (q >> 64) return -1;
    uint64_t whole = static_cast<uint64_t>(q) / ten_to_u64[f];
    uint64_t part = static_cast<uint64_t>(q) % ten_to_u64[f];
    char* p = std::to_chars(out, out + 24, whole).ptr;
    if (f > 0) {
        *p++ = '.';
        for (int i = f - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + part % 10);
            part /= 10;
        }
        p += f;
    }
    return static_cast<int>(p - out);
}

// Fills the digit texts from |x| written with f fraction digits. The
// conversion rounds exactly as printf "%.*f" does, but independently of the
// locale (the server's locale must not turn the point into a comma). With
// f = 0 a magnitude below 0.5 keeps its one integer digit "0"; with f > 0 an
// integer part "0" gives no integer digits. An infinite or NaN value has no
// digits and fits no integer section.
void format_fixed_digits(double x, int f, float_digits& store, edit_state& st) noexcept
{
    st.int_len = st.frac_len = 0;
    if (!std::isfinite(x)) {
        st.fits_no_section = true;
        return;
    }
    char* const begin = store.text;
    int len = exact_fixed(std::fabs(x), f, begin);
    if (len < 0) {
        const auto [end, ec] = std::to_chars(begin, begin + sizeof store.text, std::fabs(x),
                                             std::chars_format::fixed, f);
        if (ec != std::errc()) {
            st.fits_no_section = true;
            return;
        }
        len = static_cast<int>(end - begin);
    }
    st.int_digits = begin;
    if (f == 0) {
        st.int_len = len;
        return;
    }
    const int int_len = len - f - 1;
    st.int_len = (int_len == 1 && begin[0] == '0') ? 0 : int_len;
    st.frac_digits = begin + int_len + 1;
    st.frac_len = f;
}

// The FLOAT digit source: the double's fixed-point text. An unclosed literal
// or a second "." anywhere in the body is a pattern fault that wins: without
// the fraction count there are no digit texts, so nothing can overflow before
// rendering meets the fault. Any other fault in the fraction section is met
// only after the integer section, so a value that does not fit is reported as
// an overflow instead.
struct float_source {
    using value_type = double;
    const double x;
    float_digits digits;

    explicit float_source(const double* value) noexcept : x(*value) {}
    bool negative() const noexcept { return x < 0.0; }

    void exponent_form(call_frame& call, const edit_head& head, const exponent_pattern& ep,
                       text_code code, sqa_varchar* result) const noexcept
    {
        // No mantissa and exponent describe an infinity or a NaN.
        if (!std::isfinite(x)) return call.overflow();
        deliver_scientific(std::fabs(x), head, ep, code, result);
    }

    static fraction_count check_body(const char* body, int length) noexcept
    {
        return count_fraction_positions(body, length);
    }

    void fixed_digits(int fraction_positions, edit_state& st) noexcept
    {
        format_fixed_digits(x, fraction_positions, digits, st);
    }

    static constexpr bool fraction_first = false;
};

} // namespace

void numedit_float(const double* value, const sqa_varchar* pattern, sqa_varchar* result,
                   const sqa_ind* value_ind, const sqa_ind* pattern_ind, sqa_ind* ind, char* state,
                   sqa_message* message, text_code code) noexcept
{
    edit<float_source>(value, pattern, result, value_ind, pattern_ind, ind, state, message, code);
}

} // namespace sqafn::numedit
