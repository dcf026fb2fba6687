// REVERSESTR on single-byte data: the bytes of s in reverse order.
#include "string/char_units.hpp"

SQA_EXPORT void p_f_sqa_freversestr_c(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                                      sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "REVERSESTR");
    if (call.any_null(s_ind)) return;
    auto v = sqafn::string_value(s);
    char* out = sqafn::result_area(result, v.length);
    if (!out) return call.too_long();
    for (int i = 0; i < v.length; ++i) out[i] = v.data[v.length - 1 - i];
    result->actual_length = static_cast<int16_t>(v.length);
}
