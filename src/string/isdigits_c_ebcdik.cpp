// ISDIGITS on EBCDIK data: 1 when it holds only the digits 0xF0 to 0xF9,
// 0 for an empty value; more than 60 bytes are refused.
#include "string/char_tests.hpp"

SQA_EXPORT void p_f_sqa_fisdigits_c_ebcdik(const sqa_varchar* s, int32_t* result,
                                           const sqa_ind* s_ind, sqa_ind* ind, char* state, void*,
                                           void*, sqa_message* message)
{
    sqafn::isdigits<sqafn::ebcdik>(s, result, s_ind, ind, state, message);
}
