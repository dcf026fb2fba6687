// REPLACE on national data (two bytes a character): every occurrence of from, tried at every second
// byte, is replaced by to, left to right without overlap.
#include "string/replacement.hpp"

SQA_EXPORT void p_f_sqa_freplace_n(const sqa_string* s, const sqa_varchar* from,
                                   const sqa_varchar* to, sqa_string* result, const sqa_ind* s_ind,
                                   const sqa_ind* from_ind, const sqa_ind* to_ind, sqa_ind* ind,
                                   char* state, void*, void*, sqa_message* message)
{
    sqafn::replace<sqafn::national, sqafn::column_result>(s, from, to, result, s_ind, from_ind,
                                                          to_ind, ind, state, message);
}
