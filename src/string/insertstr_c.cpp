// INSERTSTR on single-byte data: replaces the n characters from position start
// with t; a start beyond the end of the value pads it with blanks first.
#include "string/insertion.hpp"

SQA_EXPORT void p_f_sqa_finsertstr_c(const sqa_string* s, const int32_t* start, const int32_t* n,
                                     const sqa_varchar* t, sqa_string* result, const sqa_ind* s_ind,
                                     const sqa_ind* start_ind, const sqa_ind* n_ind,
                                     const sqa_ind* t_ind, sqa_ind* ind, char* state, void*, void*,
                                     sqa_message* message)
{
    sqafn::insertstr<sqafn::single_byte, sqafn::column_result>(
        s, start, n, t, result, s_ind, start_ind, n_ind, t_ind, ind, state, message);
}
