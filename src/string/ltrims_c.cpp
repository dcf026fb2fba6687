// LTRIMS on single-byte data: s without its leading blanks (the byte 0x20).
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_fltrims_c(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                                  sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "LTRIMS");
    if (call.any_null(s_ind)) return;
    constexpr char blank = sqafn::ascii_blank.bytes[0];
    auto v = sqafn::string_value(s);
    const char* p = sqafn::trim::skip_leading_byte(v.begin(), v.end(), blank);
    sqafn::copy_result(call, result, p, static_cast<int>(v.end() - p));
}
