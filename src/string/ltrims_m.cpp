// LTRIMS on multibyte data in the server's character set: s without its leading
// blanks, the byte 0x20 and the full-width blank of that set, in any mixture.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_fltrims_m(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                                  sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "LTRIMS");
    if (call.any_null(s_ind)) return;
    const sqafn::blank_pair blanks = sqafn::trims_blanks_m();
    auto v = sqafn::string_value(s);
    const char* p = sqafn::trim::skip_leading(
        v.begin(), v.end(), CS_SERVER, [&](const char* c, int n) { return blanks.matches(c, n); });
    sqafn::copy_result(call, result, p, static_cast<int>(v.end() - p));
}
