// POSSTR(s, t) on multibyte (server character set) and UTF-16 data: the
// character position of the first occurrence of t that begins at a character
// start of s; 0 when there is none, 1 for an empty t.
#include "string/position_scan.hpp"

SQA_EXPORT void p_f_sqa_fposstr_m(const sqa_string* s, const sqa_varchar* t, int32_t* result,
                                  const sqa_ind* s_ind, const sqa_ind* t_ind, sqa_ind* ind,
                                  char* state, void*, void*, sqa_message* message)
{
    sqafn::with_multibyte(
        [&]<class V>() { sqafn::posstr<V>(s, t, result, s_ind, t_ind, ind, state, message); });
}

SQA_EXPORT void p_f_sqa_fposstr_c_utf16(const sqa_string* s, const sqa_varchar* t, int32_t* result,
                                        const sqa_ind* s_ind, const sqa_ind* t_ind, sqa_ind* ind,
                                        char* state, void*, void*, sqa_message* message)
{
    sqafn::with_utf16(
        [&]<class V>() { sqafn::posstr<V>(s, t, result, s_ind, t_ind, ind, state, message); });
}
