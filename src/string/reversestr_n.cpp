// REVERSESTR on national data: the two-byte characters of s in reverse order,
// each with its bytes in their order.
#include "string/substring.hpp"

SQA_EXPORT void p_f_sqa_freversestr_n(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                                      sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::reversestr<sqafn::national>(s, result, s_ind, ind, state, message);
}
