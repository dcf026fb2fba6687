// STRTONUM to INTEGER on EBCDIK text: digits only, checked on the EBCDIK
// bytes, then sign and body converted into the server's code by the host and
// read from there.
#include "frame/call_frame.hpp"
#include "numtext/strtonum_text.hpp"

SQA_EXPORT void p_f_sqa_fstrtonum_i_ebcdik(const sqa_varchar* text, const void*, int32_t* result,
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
    if (!read_integer_text<sqafn::ebcdik_codes>(sqafn::varchar_value(text), t) ||
        !convert_to_server(t, converted, length))
        return call.invalid_argument(1, integer_name);
    if (!integer_from_double(leading_float(converted, converted + length), *result))
        return call.overflow(true);
}
