// LTRIM on national data: s without its leading 2-byte units that occur in the
// trim set; a set of more than 60 bytes is refused. A lone last byte of an odd
// value is no unit of the set and stays.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_fltrim_n(const sqa_string* s, const sqa_varchar* set, sqa_string* result,
                                 const sqa_ind* s_ind, const sqa_ind* set_ind, sqa_ind* ind,
                                 char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "LTRIM");
    if (call.any_null(s_ind, set_ind)) return;
    auto chars = sqafn::varchar_value(set);
    if (chars.length > sqafn::trim::two_byte_set_limit) return call.invalid_argument(2);
    auto v = sqafn::string_value(s);
    const char* p = v.begin();
    while (v.end() - p >= 2 && sqafn::trim::national_set_contains(chars, p)) p += 2;
    sqafn::copy_result(call, result, p, static_cast<int>(v.end() - p));
}
