// LTRIMS on single-byte data: s without its leading blanks (the byte 0x20).
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_fltrims_c(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                                  sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::ltrims<sqafn::single_byte>(s, result, s_ind, ind, state, message);
}
