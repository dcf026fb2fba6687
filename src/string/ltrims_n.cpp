// LTRIMS on national data: s without its leading national blanks, compared as
// 2-byte units with the first two bytes of the host's national blank.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_fltrims_n(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                                  sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "LTRIMS");
    if (call.any_null(s_ind)) return;
    const sqafn::blank_char blank = sqafn::national_blank();
    auto v = sqafn::string_value(s);
    const char* p = v.begin();
    while (v.end() - p >= 2 && p[0] == blank.bytes[0] && p[1] == blank.bytes[1]) p += 2;
    sqafn::copy_result(call, result, p, static_cast<int>(v.end() - p));
}
