// RTRIMSTR on single-byte data: s without the repetitions of t at its end,
// compared as bytes. An empty t, or one longer than s, leaves s unchanged.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_frtrimstr_c(const sqa_string* s, const sqa_varchar* t, sqa_string* result,
                                    const sqa_ind* s_ind, const sqa_ind* t_ind, sqa_ind* ind,
                                    char* state, void*, void*, sqa_message* message)
{
    sqafn::rtrimstr<sqafn::single_byte>(s, t, result, s_ind, t_ind, ind, state, message);
}
