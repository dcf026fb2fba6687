// NUMEDIT on DECIMAL: the value's packed digits laid out by an edit pattern.
#include <cstring>

#include "frame/packed_decimal.hpp"
#include "numtext/numedit_entry.hpp"
#include "numtext/numedit_pipeline.hpp"

namespace sqafn::numedit {

namespace {

// Digit texts of a DECIMAL of any precision a head can state (up to 255): the
// characters of all 256 nibbles of the packed bytes, one spare place in front
// for a rounding carry.
struct decimal_digits {
    char store[1 + 256];
};

// The P digit nibbles as characters: the first P - S are the integer digits,
// without their leading zeros; the last S, trailing zeros kept, the fraction.
void unpack_decimal(const const_decimal_view& v, decimal_digits& digits, edit_state& st) noexcept
{
    const int p = v.precision(), s = v.scale();
    // Every nibble of the p / 2 + 1 bytes in turn; digit k is nibble k, or
    // k + 1 after the filler nibble of an even precision. The sign nibble's
    // character lands after the last digit and is never read.
    char* nibbles = digits.store + 1;
    const uint8_t* bytes = v.bytes();
    for (int i = 0; i < v.byte_length(); ++i) {
        nibbles[2 * i] = static_cast<char>('0' + (bytes[i] >> 4));
        nibbles[2 * i + 1] = static_cast<char>('0' + (bytes[i] & 0x0F));
    }
    char* first = nibbles + v.nibble_of(0);
    // Leading zeros, eight at a time while they last.
    static constexpr uint64_t eight_zeros = 0x3030303030303030ull;
    int k = 0;
    for (uint64_t w; k + 8 <= p - s && (std::memcpy(&w, first + k, 8), w == eight_zeros);) k += 8;
    while (k < p - s && first[k] == '0') ++k;
    st.int_digits = first + k;
    st.int_len = p - s - k;
    st.frac_digits = first + (p - s);
    st.frac_len = s;
}

// Rounds the digit texts to f fraction digits, half up on the magnitude: only
// the first dropped digit decides. A carry out of the first integer digit (or
// into a value without integer digits) puts a "1" in front.
void round_fraction(int f, edit_state& st) noexcept
{
    if (f >= st.frac_len || st.frac_digits[f] < '5') return;
    for (int i = f - 1; i >= 0; --i) {
        if (st.frac_digits[i] != '9') {
            ++st.frac_digits[i];
            return;
        }
        st.frac_digits[i] = '0';
    }
    for (int i = st.int_len - 1; i >= 0; --i) {
        if (st.int_digits[i] != '9') {
            ++st.int_digits[i];
            return;
        }
        st.int_digits[i] = '0';
    }
    *--st.int_digits = '1';
    ++st.int_len;
}

// The DECIMAL digit source: the packed digits unpacked as characters, and
// the fraction section rendered first, so that every pattern fault wins over
// an overflow (a second "." and an unclosed literal are found by the count).
struct decimal_source {
    using value_type = sqa_decimal;
    const const_decimal_view v;
    decimal_digits digits;

    explicit decimal_source(const sqa_decimal* value) noexcept : v(value) {}
    bool negative() const noexcept { return v.negative(); }

    void exponent_form(call_frame&, const edit_head& head, const exponent_pattern& ep,
                       text_code code, sqa_varchar* result) noexcept
    {
        edit_state st;
        unpack_decimal(v, digits, st);
        render_exponent(ep.digits, ep.upper, st);
        text_area text;
        text.put(head.text.data, head.text.len);
        text.put(st.out, st.out_len);
        text.put(ep.suffix.data, ep.suffix.len);
        deliver(text, code, result);
    }

    static fraction_count check_body(const char* body, int length) noexcept
    {
        return count_fraction_positions(body, length);
    }

    void fixed_digits(int fraction_positions, edit_state& st) noexcept
    {
        unpack_decimal(v, digits, st);
        round_fraction(fraction_positions, st);
    }

    static constexpr bool fraction_first = true;
};

} // namespace

void numedit_decimal(const sqa_decimal* value, const sqa_varchar* pattern, sqa_varchar* result,
                     const sqa_ind* value_ind, const sqa_ind* pattern_ind, sqa_ind* ind,
                     char* state, sqa_message* message, text_code code) noexcept
{
    edit<decimal_source>(value, pattern, result, value_ind, pattern_ind, ind, state, message, code);
}

} // namespace sqafn::numedit
