// RTRIM on single-byte data: s without its trailing bytes that occur in the
// trim set; a set of more than 30 bytes is refused.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_frtrim_c(const sqa_string* s, const sqa_varchar* set, sqa_string* result,
                                 const sqa_ind* s_ind, const sqa_ind* set_ind, sqa_ind* ind,
                                 char* state, void*, void*, sqa_message* message)
{
    sqafn::rtrim<sqafn::single_byte>(s, set, result, s_ind, set_ind, ind, state, message);
}
