// NUMEDIT on INTEGER: the value's decimal digits laid out by an edit pattern.
#include <charconv>
#include <cstdint>

#include "frame/call_frame.hpp"
#include "numtext/numedit_entry.hpp"
#include "numtext/numedit_render.hpp"

namespace sqafn::numedit {

// An INTEGER has no fraction digits, and every fault in the fraction section
// is met only after the integer section: a value that does not fit is then
// reported as an overflow rather than as a pattern fault.
void numedit_integer(const int32_t* value, const sqa_varchar* pattern, sqa_varchar* result,
                     const sqa_ind* value_ind, const sqa_ind* pattern_ind, sqa_ind* ind,
                     char* state, sqa_message* message, text_code code) noexcept
{
    call_frame call(ind, state, message, "NUMEDIT");
    if (call.any_null(value_ind, pattern_ind)) return;
    pattern_text pat;
    if (!load_pattern(pattern, code, pat)) return call.invalid_argument(2);

    const int32_t v = *value;
    // The magnitude is taken unsigned, so that -2147483648 has one.
    const uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    edit_head head;
    if (!read_head(pat, v < 0, head)) return call.invalid_argument(2);

    if (is_exponent_form(pat, head)) {
        exponent_pattern ep;
        if (!read_exponent_pattern(pat, head.pos, ep)) return call.invalid_argument(2);
        // Every 32-bit integer is exact as a double.
        return deliver_scientific(static_cast<double>(magnitude), head, ep, code, result);
    }

    edit_state st;
    read_alignment(pat, head, st);
    const char* body = pat.data + head.pos;
    const int body_len = pat.len - head.pos;
    if (body_len <= 0) return call.invalid_argument(2);
    const unquoted_match point = find_unquoted(body, body_len, '.');
    if (point.unbalanced) return call.invalid_argument(2);
    const body_split sections = split_body(body, body_len, point.position);

    // Zero keeps its one digit "0", which needs a digit position.
    char digits[16];
    st.int_digits = digits;
    st.int_len =
        static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);

    render_integer_then_fraction(call, head, sections, st, code, result);
}

} // namespace sqafn::numedit

// NUMEDIT(INTEGER, pattern): fixed or exponent form in the server code.
SQA_EXPORT void p_f_sqa_fnumedit_i(const int32_t* value, const sqa_varchar* pattern,
                                   sqa_varchar* result, const sqa_ind* value_ind,
                                   const sqa_ind* pattern_ind, sqa_ind* ind, char* state, void*,
                                   void*, sqa_message* message)
{
    sqafn::numedit::numedit_integer(value, pattern, result, value_ind, pattern_ind, ind, state,
                                    message, sqafn::numedit::text_code::server);
}
