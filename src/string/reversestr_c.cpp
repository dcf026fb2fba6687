// REVERSESTR on single-byte data: the bytes of s in reverse order.
#include "string/substring.hpp"

SQA_EXPORT void p_f_sqa_freversestr_c(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                                      sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::reversestr<sqafn::single_byte>(s, result, s_ind, ind, state, message);
}
