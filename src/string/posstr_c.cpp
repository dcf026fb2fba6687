// POSSTR(s, t) on single-byte data: the byte position of the first occurrence
// of t in s, 0 when there is none, 1 for an empty t.
#include "string/position_scan.hpp"

SQA_EXPORT void p_f_sqa_fposstr_c(const sqa_string* s, const sqa_varchar* t, int32_t* result,
                                  const sqa_ind* s_ind, const sqa_ind* t_ind, sqa_ind* ind,
                                  char* state, void*, void*, sqa_message* message)
{
    sqafn::posstr<sqafn::single_byte>(s, t, result, s_ind, t_ind, ind, state, message);
}
