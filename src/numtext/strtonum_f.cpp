// STRTONUM to FLOAT: an ASCII decimal text with an optional exponent, blanks
// and an optional sign around it, read as the correctly rounded double. The
// body is read in place, so a text of any length is accepted.
#include "frame/call_frame.hpp"
#include "numtext/strtonum_text.hpp"

SQA_EXPORT void p_f_sqa_fstrtonum_f(const sqa_varchar* text, const void*, double* result,
                                    const sqa_ind* text_ind, const sqa_ind* type_ind, sqa_ind* ind,
                                    char* state, void*, void*, sqa_message* message)
{
    using namespace sqafn::strtonum;
    sqafn::call_frame call(ind, state, message, "STRTONUM");
    if (call.any_null(text_ind, type_ind)) return;
    signed_text t;
    if (!read_float_text<sqafn::ascii_codes>(sqafn::varchar_value(text), t))
        return call.invalid_argument(1, float_name);
    double v = leading_magnitude(t.body, t.end);
    *result = t.negative_sign(sqafn::ascii_codes) ? -v : v;
    // A value below the smallest subnormal is 0, no error; only infinity is.
    if (vfm_isinf(*result)) return call.overflow(true);
}
