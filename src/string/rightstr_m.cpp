// RIGHTSTR on multibyte (server character set) and UTF-16 data: the bytes of
// the last n characters as the host measures them, all of s when it has fewer.
#include "string/substring.hpp"

SQA_EXPORT void p_f_sqa_frightstr_m(const sqa_string* s, const int32_t* n, sqa_string* result,
                                    const sqa_ind* s_ind, const sqa_ind* n_ind, sqa_ind* ind,
                                    char* state, void*, void*, sqa_message* message)
{
    sqafn::with_multibyte(
        [&]<class V>() { sqafn::rightstr<V>(s, n, result, s_ind, n_ind, ind, state, message); });
}

SQA_EXPORT void p_f_sqa_frightstr_c_utf16(const sqa_string* s, const int32_t* n, sqa_string* result,
                                          const sqa_ind* s_ind, const sqa_ind* n_ind, sqa_ind* ind,
                                          char* state, void*, void*, sqa_message* message)
{
    sqafn::with_utf16(
        [&]<class V>() { sqafn::rightstr<V>(s, n, result, s_ind, n_ind, ind, state, message); });
}
