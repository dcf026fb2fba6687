// RTRIM on national data: s without its trailing 2-byte units that occur in the
// trim set; a set of more than 60 bytes is refused. Units are counted back from
// the end; a lone first byte of an odd value stays.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_frtrim_n(const sqa_string* s, const sqa_varchar* set, sqa_string* result,
                                 const sqa_ind* s_ind, const sqa_ind* set_ind, sqa_ind* ind,
                                 char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "RTRIM");
    if (call.any_null(s_ind, set_ind)) return;
    auto chars = sqafn::varchar_value(set);
    if (chars.length > sqafn::trim::two_byte_set_limit) return call.invalid_argument(2);
    auto v = sqafn::string_value(s);
    const char* e = v.end();
    while (e - v.begin() >= 2 && sqafn::trim::national_set_contains(chars, e - 2)) e -= 2;
    sqafn::copy_result(call, result, v.data, static_cast<int>(e - v.data));
}
