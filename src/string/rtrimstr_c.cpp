// RTRIMSTR on single-byte data: s without the repetitions of t at its end,
// compared as bytes. An empty t, or one longer than s, leaves s unchanged.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_frtrimstr_c(const sqa_string* s, const sqa_varchar* t, sqa_string* result,
                                    const sqa_ind* s_ind, const sqa_ind* t_ind, sqa_ind* ind,
                                    char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "RTRIMSTR");
    if (call.any_null(s_ind, t_ind)) return;
    auto v = sqafn::string_value(s);
    int keep = sqafn::trim::trailing_repeats(v, sqafn::varchar_value(t));
    sqafn::copy_result(call, result, v.data, keep);
}
