// RTRIMS on national data: s without its trailing national blanks, compared
// back from the end in units of the blank's length as the host reports it.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_frtrims_n(const sqa_string* s, sqa_string* result, const sqa_ind* s_ind,
                                  sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::rtrims<sqafn::national>(s, result, s_ind, ind, state, message);
}
