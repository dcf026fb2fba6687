// POSSTR(s, t) on multibyte (server character set) and UTF-16 data: the
// character position of the first occurrence of t that begins at a character
// start of s; 0 when there is none, 1 for an empty t.
#include "string/position_scan.hpp"

static void posstr_cs(const sqa_string* s, const sqa_varchar* t, int32_t* result,
                      const sqa_ind* s_ind, const sqa_ind* t_ind, sqa_ind* ind, char* state, void*,
                      void*, sqa_message* message, int32_t charset)
{
    sqafn::call_frame call(ind, state, message, "POSSTR");
    if (call.any_null(s_ind, t_ind)) return;
    auto v = sqafn::string_value(s);
    auto w = sqafn::varchar_value(t);
    if (w.length == 0) {
        *result = 1;
        return;
    }
    *result = sqafn::find_by_chars(charset, v.data, v.length, w.data, w.length, 1, 1);
}

SQA_EXPORT void p_f_sqa_fposstr_m(const sqa_string* s, const sqa_varchar* t, int32_t* result,
                                  const sqa_ind* s_ind, const sqa_ind* t_ind, sqa_ind* ind,
                                  char* state, void* r1, void* r2, sqa_message* message)
{
    posstr_cs(s, t, result, s_ind, t_ind, ind, state, r1, r2, message, CS_SERVER);
}

SQA_EXPORT void p_f_sqa_fposstr_c_utf16(const sqa_string* s, const sqa_varchar* t, int32_t* result,
                                        const sqa_ind* s_ind, const sqa_ind* t_ind, sqa_ind* ind,
                                        char* state, void* r1, void* r2, sqa_message* message)
{
    posstr_cs(s, t, result, s_ind, t_ind, ind, state, r1, r2, message, CS_UTF16);
}
