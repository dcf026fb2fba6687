// TRUNC on INTEGER with one argument: x cut toward zero to an integral value. It is the
// two-argument form at place 0, so its messages name the 2nd argument.
#include "sqafn.h"

SQA_EXPORT void p_f_sqa_ftrunc0_i(const int32_t* x, int32_t* result, const sqa_ind* x_ind,
                                  sqa_ind* ind, char* state, void* unread1, void* unread2,
                                  sqa_message* message)
{
    const int32_t units_place = 0;
    const sqa_ind units_place_ind = 0;
    p_f_sqa_ftrunc_i(x, &units_place, result, x_ind, &units_place_ind, ind, state, unread1, unread2,
                     message);
}
