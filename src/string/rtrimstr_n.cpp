// RTRIMSTR on national data: s without the repetitions of t at its end,
// compared as bytes. A cut is made only at an even offset, so that no national
// character is split; where a match would begin inside one, trimming stops.
#include "string/trim.hpp"

SQA_EXPORT void p_f_sqa_frtrimstr_n(const sqa_string* s, const sqa_varchar* t, sqa_string* result,
                                    const sqa_ind* s_ind, const sqa_ind* t_ind, sqa_ind* ind,
                                    char* state, void*, void*, sqa_message* message)
{
    sqafn::rtrimstr<sqafn::national>(s, t, result, s_ind, t_ind, ind, state, message);
}
