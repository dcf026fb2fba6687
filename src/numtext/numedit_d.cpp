// NUMEDIT on DECIMAL: the value's packed digits laid out by an edit pattern.
#include <cstring>

#include "frame/call_frame.hpp"
#include "frame/packed_decimal.hpp"
#include "numtext/numedit_entry.hpp"
#include "numtext/numedit_render.hpp"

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

} // namespace

// Every pattern fault wins over an overflow here: the body is checked for
// unclosed literals and a second "." first, and the fraction section is
// rendered before the integer section can report too many digits.
void numedit_decimal(const sqa_decimal* value, const sqa_varchar* pattern, sqa_varchar* result,
                     const sqa_ind* value_ind, const sqa_ind* pattern_ind, sqa_ind* ind,
                     char* state, sqa_message* message, text_code code) noexcept
{
    call_frame call(ind, state, message, "NUMEDIT");
    if (call.any_null(value_ind, pattern_ind)) return;
    pattern_text pat;
    if (!load_pattern(pattern, code, pat)) return call.invalid_argument(2);

    const const_decimal_view v(value);
    edit_head head;
    if (!read_head(pat, v.negative(), head)) return call.invalid_argument(2);
    edit_state st;
    decimal_digits digits;
    unpack_decimal(v, digits, st);

    if (is_exponent_form(pat, head)) {
        exponent_pattern ep;
        if (!read_exponent_pattern(pat, head.pos, ep)) return call.invalid_argument(2);
        render_exponent(ep.digits, ep.upper, st);
        text_area text;
        text.put(head.text.data, head.text.len);
        text.put(st.out, st.out_len);
        text.put(ep.suffix.data, ep.suffix.len);
        return deliver(text, code, result);
    }

    read_alignment(pat, head, st);
    const char* body = pat.data + head.pos;
    const int body_len = pat.len - head.pos;
    if (body_len <= 0) return call.invalid_argument(2);
    const fraction_count f = count_fraction_positions(body, body_len);
    if (f.positions < 0) return call.invalid_argument(2);
    round_fraction(f.positions, st);
    // The count has found the one "." outside literals and no unclosed
    // literal, which is all that a search for the point could report.
    const body_split sections = split_body(body, body_len, f.point);

    char frac_text[section_capacity];
    int frac_len = 0;
    if (sections.has_fraction) {
        if (render_section(sections.fraction.data, sections.fraction.len, -1, st) !=
            section_end::done)
            return call.invalid_argument(2);
        std::memcpy(frac_text, st.out, static_cast<size_t>(st.out_len));
        frac_len = st.out_len;
    }
    st.clear_section();
    switch (render_section(sections.integer.data, sections.integer.len, +1, st)) {
    case section_end::pattern_fault: return call.invalid_argument(2);
    case section_end::digits_left: return call.overflow();
    case section_end::done: break;
    }
    deliver_fixed(head, st, st.out, st.out_len, frac_text, frac_len, code, result);
}

} // namespace sqafn::numedit

// NUMEDIT(DECIMAL, pattern): fixed or exponent form in the server code.
SQA_EXPORT void p_f_sqa_fnumedit_d(const sqa_decimal* value, const sqa_varchar* pattern,
                                   sqa_varchar* result, const sqa_ind* value_ind,
                                   const sqa_ind* pattern_ind, sqa_ind* ind, char* state, void*,
                                   void*, sqa_message* message)
{
    sqafn::numedit::numedit_decimal(value, pattern, result, value_ind, pattern_ind, ind, state,
                                    message, sqafn::numedit::text_code::server);
}
