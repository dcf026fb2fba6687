// TRANSL on national data (two bytes a character): every character of the
// value that occurs in from becomes the character at the same place of to, or
// the host's national blank beyond the end of to.
#include "string/translation.hpp"

SQA_EXPORT void p_f_sqa_ftransl_n(const sqa_string* s, const sqa_varchar* from,
                                  const sqa_varchar* to, sqa_string* result, const sqa_ind* s_ind,
                                  const sqa_ind* from_ind, const sqa_ind* to_ind, sqa_ind* ind,
                                  char* state, void*, void*, sqa_message* message)
{
    sqafn::transl<sqafn::national, sqafn::column_result>(s, from, to, result, s_ind, from_ind,
                                                         to_ind, ind, state, message);
}
