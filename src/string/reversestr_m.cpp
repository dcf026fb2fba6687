// REVERSESTR on multibyte (server character set) and UTF-16 data: the
// characters of s in reverse order, each with its bytes in their order.
#include "string/substring.hpp"

SQA_EXPORT void p_f_sqa_freversestr_m(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                                      sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::with_multibyte(
        [&]<class V>() { sqafn::reversestr<V>(s, result, s_ind, ind, state, message); });
}

SQA_EXPORT void p_f_sqa_freversestr_c_utf16(const sqa_string* s, sqa_string* result,
                                            const sqa_ind* s_ind, sqa_ind* ind, char* state, void*,
                                            void*, sqa_message* message)
{
    sqafn::with_utf16(
        [&]<class V>() { sqafn::reversestr<V>(s, result, s_ind, ind, state, message); });
}
