// RTRIMS on UTF-16 data: s without its trailing blanks, the host's UTF-16 blank
// and the ideographic space 30 00.
#include "string/trim.hpp"

// A forward walk over all of s keeps it up to the end of its last non-blank,
// so a surrogate pair is never split.
SQA_EXPORT void p_f_sqa_frtrims_c_utf16(const sqa_string* s, sqa_string* result,
                                        const sqa_ind* s_ind, sqa_ind* ind, char* state, void*,
                                        void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "RTRIMS");
    if (call.any_null(s_ind)) return;
    const sqafn::blank_pair blanks = sqafn::trims_blanks_utf16();
    auto v = sqafn::string_value(s);
    const char* e = sqafn::trim::keep_until_trailing(
        v.begin(), v.end(), CS_UTF16, [&](const char* c, int n) { return blanks.matches(c, n); });
    sqafn::copy_result(call, result, v.data, static_cast<int>(e - v.data));
}
