// RTRIM on single-byte data: s without its trailing bytes that occur in the
// trim set; a set of more than 30 bytes is refused.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_frtrim_c(const sqa_string* s, const sqa_varchar* set, sqa_string* result,
                                 const sqa_ind* s_ind, const sqa_ind* set_ind, sqa_ind* ind,
                                 char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "RTRIM");
    if (call.any_null(s_ind, set_ind)) return;
    auto chars = sqafn::varchar_value(set);
    if (chars.length > sqafn::trim::single_byte_set_limit) return call.invalid_argument(2);
    auto v = sqafn::string_value(s);
    sqafn::trim::byte_set members(chars);
    const char* e = v.end();
    while (e > v.begin() && members.contains(e[-1])) --e;
    sqafn::copy_result(call, result, v.data, static_cast<int>(e - v.data));
}
