// RTRIMS on multibyte data in the server's character set: s without its
// trailing blanks, the byte 0x20 and the full-width blank of that set.
#include "string/trim.hpp"

// A forward walk over all of s keeps it up to the end of its last non-blank.
SQA_EXPORT void p_f_sqa_frtrims_m(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                                  sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "RTRIMS");
    if (call.any_null(s_ind)) return;
    const sqafn::blank_pair blanks = sqafn::trims_blanks_m();
    auto v = sqafn::string_value(s);
    const char* e = sqafn::trim::keep_until_trailing(
        v.begin(), v.end(), CS_SERVER, [&](const char* c, int n) { return blanks.matches(c, n); });
    sqafn::copy_result(call, result, v.data, static_cast<int>(e - v.data));
}
