// RTRIMSTR on multibyte data in the server's character set: s without the
// repetitions of t at its end, compared as bytes. A cut is made only on a
// character boundary of s; where a match would begin inside a character,
// trimming stops, so no character is split.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_frtrimstr_m(const sqa_string* s, const sqa_varchar* t, sqa_string* result,
                                    const sqa_ind* s_ind, const sqa_ind* t_ind, sqa_ind* ind,
                                    char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "RTRIMSTR");
    if (call.any_null(s_ind, t_ind)) return;
    auto v = sqafn::string_value(s);
    int keep = sqafn::trim::trailing_repeats_on_boundaries(v, sqafn::varchar_value(t), CS_SERVER);
    sqafn::copy_result(call, result, v.data, keep);
}
