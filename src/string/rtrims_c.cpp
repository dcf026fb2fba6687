// RTRIMS on single-byte data: s without its trailing blanks (the byte 0x20).
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_frtrims_c(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                                  sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "RTRIMS");
    if (call.any_null(s_ind)) return;
    constexpr char blank = sqafn::ascii_blank.bytes[0];
    auto v = sqafn::string_value(s);
    const char* e = sqafn::trim::strip_trailing_byte(v.begin(), v.end(), blank);
    sqafn::copy_result(call, result, v.data, static_cast<int>(e - v.data));
}
