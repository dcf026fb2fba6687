// STRTONUM to INTEGER: an ASCII text of digits, blanks and an optional sign
// around it, in the 32-bit range. The body is read in place, so a text of any
// length (leading zeros, say) is accepted.
#include "frame/call_frame.hpp"
#include "numtext/strtonum_text.hpp"

SQA_EXPORT void p_f_sqa_fstrtonum_i(const sqa_varchar* text, const void*, int32_t* result,
                                    const sqa_ind* text_ind, const sqa_ind* type_ind, sqa_ind* ind,
                                    char* state, void*, void*, sqa_message* message)
{
    using namespace sqafn::strtonum;
    sqafn::call_frame call(ind, state, message, "STRTONUM");
    if (call.any_null(text_ind, type_ind)) return;
    signed_text t;
    if (!read_integer_text<sqafn::ascii_codes>(sqafn::varchar_value(text), t))
        return call.invalid_argument(1, integer_name);
    double v = leading_magnitude(t.body, t.end);
    if (!integer_from_double(t.negative_sign(sqafn::ascii_codes) ? -v : v, *result))
        return call.overflow(true);
}
