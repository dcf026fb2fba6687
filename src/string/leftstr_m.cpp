// LEFTSTR on multibyte (server character set) and UTF-16 data: the bytes of
// the first n characters as the host measures them, all of s when it has fewer.
#include "string/char_units.hpp"

// The count is bounded by the most characters the defined length can hold.
static void leftstr_cs(const sqa_string* s, const int32_t* n, sqa_string* result,
                       const sqa_ind* s_ind, const sqa_ind* n_ind, sqa_ind* ind, char* state, void*,
                       void*, sqa_message* message, int32_t charset)
{
    sqafn::call_frame call(ind, state, message, "LEFTSTR");
    if (call.any_null(s_ind, n_ind)) return;
    if (*n < 0 || *n > sqafn::char_bound(charset, sqafn::defined_length(s)))
        return call.invalid_argument(2);
    auto v = sqafn::string_value(s);
    const char* cut = sqafn::skip_chars(sqafn::host_unit{charset}, v.begin(), v.end(), *n);
    sqafn::copy_result(call, result, v.data, static_cast<int>(cut - v.data));
}

SQA_EXPORT void p_f_sqa_fleftstr_m(const sqa_string* s, const int32_t* n, sqa_string* result,
                                   const sqa_ind* s_ind, const sqa_ind* n_ind, sqa_ind* ind,
                                   char* state, void* r1, void* r2, sqa_message* message)
{
    leftstr_cs(s, n, result, s_ind, n_ind, ind, state, r1, r2, message, CS_SERVER);
}

SQA_EXPORT void p_f_sqa_fleftstr_c_utf16(const sqa_string* s, const int32_t* n, sqa_string* result,
                                         const sqa_ind* s_ind, const sqa_ind* n_ind, sqa_ind* ind,
                                         char* state, void* r1, void* r2, sqa_message* message)
{
    leftstr_cs(s, n, result, s_ind, n_ind, ind, state, r1, r2, message, CS_UTF16);
}
