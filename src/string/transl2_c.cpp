// Four-argument TRANSL on single-byte data: as TRANSL, with the to-string
// padded by the given pad byte instead of blanks.
#include "string/translation.hpp"

SQA_EXPORT void p_f_sqa_ftransl2_c(const sqa_string* s, const sqa_varchar* from,
                                   const sqa_varchar* to, const sqa_varchar* pad,
                                   sqa_string* result, const sqa_ind* s_ind,
                                   const sqa_ind* from_ind, const sqa_ind* to_ind,
                                   const sqa_ind* pad_ind, sqa_ind* ind, char* state, void*, void*,
                                   sqa_message* message)
{
    sqafn::transl2<sqafn::single_byte, sqafn::column_result>(
        s, from, to, pad, result, s_ind, from_ind, to_ind, pad_ind, ind, state, message);
}
