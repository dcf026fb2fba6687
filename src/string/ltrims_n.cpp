// LTRIMS on national data: s without its leading national blanks, compared as
// 2-byte units with the first two bytes of the host's national blank.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_fltrims_n(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                                  sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::ltrims<sqafn::national>(s, result, s_ind, ind, state, message);
}
