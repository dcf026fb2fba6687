// REPLACE on single-byte data: every occurrence of from, tried at every byte,
// is replaced by to, left to right without overlap.
#include "string/replacement.hpp"

SQA_EXPORT void p_f_sqa_freplace_c(const sqa_string* s, const sqa_varchar* from,
                                   const sqa_varchar* to, sqa_string* result, const sqa_ind* s_ind,
                                   const sqa_ind* from_ind, const sqa_ind* to_ind, sqa_ind* ind,
                                   char* state, void*, void*, sqa_message* message)
{
    sqafn::replace<sqafn::single_byte, sqafn::column_result>(s, from, to, result, s_ind, from_ind,
                                                             to_ind, ind, state, message);
}
