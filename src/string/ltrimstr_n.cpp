// LTRIMSTR on national data: s without the repetitions of t at its start,
// compared as bytes. A cut is made only at an even offset, so that no national
// character is split; where a match would end inside one, trimming stops.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_fltrimstr_n(const sqa_string* s, const sqa_varchar* t, sqa_string* result,
                                    const sqa_ind* s_ind, const sqa_ind* t_ind, sqa_ind* ind,
                                    char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "LTRIMSTR");
    if (call.any_null(s_ind, t_ind)) return;
    auto v = sqafn::string_value(s);
    int cut = sqafn::trim::leading_repeats(v, sqafn::varchar_value(t),
                                           [](int, int to) { return to % 2 == 0; });
    sqafn::copy_result(call, result, v.data + cut, v.length - cut);
}
