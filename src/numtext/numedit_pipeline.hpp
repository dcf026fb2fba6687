// The steps of every NUMEDIT call, whatever the value type: the call frame,
// the pattern's length and code, its head, then either its exponent part or
// its alignment, body and sections. A digit source supplies what is the
// type's own:
//   value_type, and a constructor from a pointer to the value;
//   negative(): whether the sign slot shows "-";
//   exponent_form(call, head, exponent, code, result): the exponent form;
//   check_body(body, length): the body's fraction positions and point, with
//     positions < 0 for a pattern fault found before rendering;
//   fixed_digits(positions, st): the digit texts for that many fraction digits;
//   fraction_first: whether the fraction section is rendered before the
//     integer section, so that a fault in it wins over an overflow.
#pragma once

#include "frame/call_frame.hpp"
#include "numtext/edit_pattern.hpp"
#include "numtext/numedit_render.hpp"

namespace sqafn::numedit {

template <class Source>
void edit(const typename Source::value_type* value, const sqa_varchar* pattern, sqa_varchar* result,
          const sqa_ind* value_ind, const sqa_ind* pattern_ind, sqa_ind* ind, char* state,
          sqa_message* message, text_code code) noexcept
{
    call_frame call(ind, state, message, "NUMEDIT");
    if (call.any_null(value_ind, pattern_ind)) return;
    pattern_text pat;
    if (!load_pattern(pattern, code, pat)) return call.invalid_argument(2);

    Source source(value);
    edit_head head;
    if (!read_head(pat, source.negative(), head)) return call.invalid_argument(2);

    if (is_exponent_form(pat, head)) {
        exponent_pattern ep;
        if (!read_exponent_pattern(pat, head.pos, ep)) return call.invalid_argument(2);
        return source.exponent_form(call, head, ep, code, result);
    }

    edit_state st;
    read_alignment(pat, head, st);
    const char* body = pat.data + head.pos;
    const int body_len = pat.len - head.pos;
    if (body_len <= 0) return call.invalid_argument(2);
    const fraction_count f = Source::check_body(body, body_len);
    if (f.positions < 0) return call.invalid_argument(2);
    const body_split sections = split_body(body, body_len, f.point);
    source.fixed_digits(f.positions, st);
    render_fixed(Source::fraction_first, call, head, sections, st, code, result);
}

} // namespace sqafn::numedit
