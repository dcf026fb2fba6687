// RTRIMSTR on national data: s without the repetitions of t at its end,
// compared as bytes. A cut is made only at an even offset, so that no national
// character is split; where a match would begin inside one, trimming stops.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_frtrimstr_n(const sqa_string* s, const sqa_varchar* t, sqa_string* result,
                                    const sqa_ind* s_ind, const sqa_ind* t_ind, sqa_ind* ind,
                                    char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "RTRIMSTR");
    if (call.any_null(s_ind, t_ind)) return;
    auto v = sqafn::string_value(s);
    auto pattern = sqafn::varchar_value(t);
    // The cuts the bytes allow lie at keep, keep + T, ..., A - T; those from
    // the end are made while they fall on even offsets.
    int keep = sqafn::trim::trailing_repeats(v, pattern);
    int cut = v.length;
    while (cut > keep && (cut - pattern.length) % 2 == 0) cut -= pattern.length;
    sqafn::copy_result(call, result, v.data, cut);
}
