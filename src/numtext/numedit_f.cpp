// NUMEDIT on FLOAT: the double's correctly rounded decimal text laid out by an
// edit pattern.
#include <charconv>
#include <cmath>

#include "frame/call_frame.hpp"
#include "numtext/numedit_entry.hpp"
#include "numtext/numedit_render.hpp"

namespace sqafn::numedit {

namespace {

// Fixed-point text of any double with up to 250 fraction digits: 309 integer
// digits, the point and the fraction.
struct float_digits {
    char text[320 + max_pattern_length];
};

// Counts the fraction positions F of the body and fills the digit texts from
// |x| written with F fraction digits. The conversion is the standard
// library's locale-independent one, which rounds exactly as printf "%.*f"
// does in the C locale (the server's locale must not turn the point into a
// comma). Returns 1, digit texts left empty, when the count meets an
// unclosed literal or a second "."; the fraction section reports it later.
// An infinite or NaN value has no digits and fits no integer section.
int format_fixed_digits(double x, const char* body, int body_len, float_digits& store,
                        edit_state& st) noexcept
{
    st.int_len = st.frac_len = 0;
    const int f = count_fraction_positions(body, body_len);
    if (f < 0) return 1;
    if (!std::isfinite(x)) {
        st.fits_no_section = true;
        return 0;
    }
    char* const begin = store.text;
    const auto [end, ec] = std::to_chars(begin, begin + sizeof store.text, std::fabs(x),
                                         std::chars_format::fixed, f);
    if (ec != std::errc()) {
        st.fits_no_section = true;
        return 0;
    }
    const int len = static_cast<int>(end - begin);
    if (f == 0) {
        // A magnitude below 0.5 keeps its one integer digit "0".
        st.int_digits = begin;
        st.int_len = len;
        return 0;
    }
    const int int_len = len - f - 1;
    st.int_digits = begin;
    st.int_len = (int_len == 1 && begin[0] == '0') ? 0 : int_len;
    st.frac_digits = begin + int_len + 1;
    st.frac_len = f;
    return 0;
}

} // namespace

// An unclosed literal or a second "." anywhere in the body is reported as a
// pattern fault (the digit texts stay empty, so nothing can overflow); any
// other fault in the fraction section is met only after the integer section,
// so a value that does not fit is reported as an overflow instead.
void numedit_float(const double* value, const sqa_varchar* pattern, sqa_varchar* result,
                   const sqa_ind* value_ind, const sqa_ind* pattern_ind, sqa_ind* ind,
                   char* state, sqa_message* message, text_code code) noexcept
{
    call_frame call(ind, state, message, "NUMEDIT");
    if (call.any_null(value_ind, pattern_ind)) return;
    pattern_text pat;
    if (!load_pattern(pattern, code, pat)) return call.invalid_argument(2);

    const double x = *value;
    edit_head head;
    if (!read_head(pat, x < 0.0, head)) return call.invalid_argument(2);
    text_area text;

    if (is_exponent_form(pat, head)) {
        exponent_pattern ep;
        if (!read_exponent_pattern(pat, head.pos, ep)) return call.invalid_argument(2);
        // No mantissa and exponent describe an infinity or a NaN.
        if (!std::isfinite(x)) return call.overflow();
        char number[48];
        const auto [end, ec] = std::to_chars(number, number + sizeof number, std::fabs(x),
                                             std::chars_format::scientific, ep.digits);
        if (ec != std::errc()) return call.overflow();
        text.put(head.text.data, head.text.len);
        for (const char* c = number; c < end; ++c) text.put(*c == 'e' && ep.upper ? 'E' : *c);
        text.put(ep.suffix.data, ep.suffix.len);
        return deliver(text, code, result);
    }

    edit_state st;
    read_alignment(pat, head, st);
    const char* body = pat.data + head.pos;
    const int body_len = pat.len - head.pos;
    if (body_len <= 0) return call.invalid_argument(2);
    const unquoted_match point = find_unquoted(body, body_len, '.');
    if (point.unbalanced) return call.invalid_argument(2);
    const body_split sections = split_body(body, body_len, point.position);
    float_digits digits;
    format_fixed_digits(x, body, body_len, digits, st);

    switch (render_section(sections.integer.data, sections.integer.len, +1, st)) {
    case section_end::pattern_fault: return call.invalid_argument(2);
    case section_end::digits_left: return call.overflow();
    case section_end::done: break;
    }
    char int_text[section_capacity];
    const int int_len = st.out_len;
    std::memcpy(int_text, st.out, static_cast<size_t>(int_len));
    st.clear_section();
    if (sections.has_fraction &&
        render_section(sections.fraction.data, sections.fraction.len, -1, st) != section_end::done)
        return call.invalid_argument(2);
    assemble_fixed(head, st, int_text, int_len, st.out, st.out_len, text);
    deliver(text, code, result);
}

} // namespace sqafn::numedit

// NUMEDIT(FLOAT, pattern): fixed or exponent form in the server code.
SQA_EXPORT void p_f_sqa_fnumedit_f(const double* value, const sqa_varchar* pattern,
                                   sqa_varchar* result, const sqa_ind* value_ind,
                                   const sqa_ind* pattern_ind, sqa_ind* ind, char* state, void*,
                                   void*, sqa_message* message)
{
    sqafn::numedit::numedit_float(value, pattern, result, value_ind, pattern_ind, ind, state,
                                  message, sqafn::numedit::text_code::server);
}
