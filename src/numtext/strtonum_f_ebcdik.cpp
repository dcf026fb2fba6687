// STRTONUM to FLOAT on EBCDIK text: the syntax is checked on the EBCDIK bytes
// (exponent letters 0xC5 and 0x65), then sign and body are converted into the
// server's code by the host and read as a double from there.
#include "frame/call_frame.hpp"
#include "numtext/strtonum_text.hpp"

SQA_EXPORT void p_f_sqa_fstrtonum_f_ebcdik(const sqa_varchar* text, const void*, double* result,
                                           const sqa_ind* text_ind, const sqa_ind* type_ind,
                                           sqa_ind* ind, char* state, void*, void*,
                                           sqa_message* message)
{
    using namespace sqafn::strtonum;
    sqafn::call_frame call(ind, state, message, "STRTONUM");
    if (call.any_null(text_ind, type_ind)) return;
    signed_text t;
    char converted[work_area_size];
    int length = 0;
    // Sign and body must fit the conversion's work area.
    if (!read_float_text<sqafn::ebcdik_codes>(sqafn::varchar_value(text), t) ||
        !convert_to_server(t, converted, length))
        return call.invalid_argument(1, float_name);
    *result = leading_float(converted, converted + length);
    if (vfm_isinf(*result)) return call.overflow(true);
}
