// TRANSL on single-byte data: every byte of the value that occurs in from
// becomes the byte at the same place of to, or a blank beyond the end of to.
#include "string/translation.hpp"

SQA_EXPORT void p_f_sqa_ftransl_c(const sqa_string* s, const sqa_varchar* from,
                                  const sqa_varchar* to, sqa_string* result, const sqa_ind* s_ind,
                                  const sqa_ind* from_ind, const sqa_ind* to_ind, sqa_ind* ind,
                                  char* state, void*, void*, sqa_message* message)
{
    sqafn::transl<sqafn::single_byte, sqafn::column_result>(s, from, to, result, s_ind, from_ind,
                                                            to_ind, ind, state, message);
}
