// RIGHTSTR on national data: the last 2n bytes of s, all of s when it is
// shorter; n may reach half the defined length.
#include "string/char_units.hpp"

SQA_EXPORT void p_f_sqa_frightstr_n(const sqa_string* s, const int32_t* n, sqa_string* result,
                                    const sqa_ind* s_ind, const sqa_ind* n_ind, sqa_ind* ind,
                                    char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "RIGHTSTR");
    if (call.any_null(s_ind, n_ind)) return;
    if (*n < 0 || *n > sqafn::national_unit{}.bound(sqafn::defined_length(s)))
        return call.invalid_argument(2);
    auto v = sqafn::string_value(s);
    int bytes = 2 * *n < v.length ? 2 * *n : v.length;
    sqafn::copy_result(call, result, v.end() - bytes, bytes);
}
