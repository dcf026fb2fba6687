// LEFTSTR on single-byte data: the first n bytes of s, all of s when it is
// shorter; n may reach the defined length.
#include "string/substring.hpp"

SQA_EXPORT void p_f_sqa_fleftstr_c(const sqa_string* s, const int32_t* n, sqa_string* result,
                                   const sqa_ind* s_ind, const sqa_ind* n_ind, sqa_ind* ind,
                                   char* state, void*, void*, sqa_message* message)
{
    sqafn::leftstr<sqafn::single_byte>(s, n, result, s_ind, n_ind, ind, state, message);
}
