// RIGHTSTR on multibyte (server character set) and UTF-16 data: the bytes of
// the last n characters as the host measures them, all of s when it has fewer.
#include "string/char_units.hpp"

// A lead pointer runs n characters ahead; then lead and tail step together
// until lead reaches the end, and tail marks the start of the last n.
static void rightstr_cs(const sqa_string* s, const int32_t* n, sqa_string* result,
                        const sqa_ind* s_ind, const sqa_ind* n_ind, sqa_ind* ind, char* state,
                        void*, void*, sqa_message* message, int32_t charset)
{
    sqafn::call_frame call(ind, state, message, "RIGHTSTR");
    if (call.any_null(s_ind, n_ind)) return;
    if (*n < 0 || *n > sqafn::char_bound(charset, sqafn::defined_length(s)))
        return call.invalid_argument(2);
    auto v = sqafn::string_value(s);
    const sqafn::host_unit unit{charset};
    const char* lead = sqafn::skip_chars(unit, v.begin(), v.end(), *n);
    const char* tail = v.begin();
    while (lead < v.end()) {
        lead += unit.length(lead, v.end());
        tail += unit.length(tail, v.end());
    }
    sqafn::copy_result(call, result, tail, static_cast<int>(v.end() - tail));
}

SQA_EXPORT void p_f_sqa_frightstr_m(const sqa_string* s, const int32_t* n, sqa_string* result,
                                    const sqa_ind* s_ind, const sqa_ind* n_ind, sqa_ind* ind,
                                    char* state, void* r1, void* r2, sqa_message* message)
{
    rightstr_cs(s, n, result, s_ind, n_ind, ind, state, r1, r2, message, CS_SERVER);
}

SQA_EXPORT void p_f_sqa_frightstr_c_utf16(const sqa_string* s, const int32_t* n, sqa_string* result,
                                          const sqa_ind* s_ind, const sqa_ind* n_ind, sqa_ind* ind,
                                          char* state, void* r1, void* r2, sqa_message* message)
{
    rightstr_cs(s, n, result, s_ind, n_ind, ind, state, r1, r2, message, CS_UTF16);
}
