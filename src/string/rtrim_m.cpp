// RTRIM on multibyte (server character set) and UTF-16 data: s without its
// trailing characters that occur in the trim set, characters measured by the
// host. The set may hold 30 bytes in the server's set and 60 in UTF-16.
#include "string/trim.hpp"

// Characters can only be found walking forwards, so the walk covers all of s
// and keeps it up to the end of the last character outside the set.
static void rtrim_cs(const sqa_string* s, const sqa_varchar* set, sqa_string* result,
                     const sqa_ind* s_ind, const sqa_ind* set_ind, sqa_ind* ind, char* state, void*,
                     void*, sqa_message* message, int32_t charset)
{
    sqafn::call_frame call(ind, state, message, "RTRIM");
    if (call.any_null(s_ind, set_ind)) return;
    auto chars = sqafn::varchar_value(set);
    if (chars.length > sqafn::trim::set_limit(charset)) return call.invalid_argument(2);
    auto v = sqafn::string_value(s);
    const char* e =
        sqafn::trim::keep_until_trailing(v.begin(), v.end(), charset, [&](const char* c, int n) {
            return sqafn::trim::host_set_contains(chars, c, n, charset);
        });
    sqafn::copy_result(call, result, v.data, static_cast<int>(e - v.data));
}

SQA_EXPORT void p_f_sqa_frtrim_m(const sqa_string* s, const sqa_varchar* set, sqa_string* result,
                                 const sqa_ind* s_ind, const sqa_ind* set_ind, sqa_ind* ind,
                                 char* state, void* r1, void* r2, sqa_message* message)
{
    rtrim_cs(s, set, result, s_ind, set_ind, ind, state, r1, r2, message, CS_SERVER);
}

SQA_EXPORT void p_f_sqa_frtrim_c_utf16(const sqa_string* s, const sqa_varchar* set,
                                       sqa_string* result, const sqa_ind* s_ind,
                                       const sqa_ind* set_ind, sqa_ind* ind, char* state, void* r1,
                                       void* r2, sqa_message* message)
{
    rtrim_cs(s, set, result, s_ind, set_ind, ind, state, r1, r2, message, CS_UTF16);
}
