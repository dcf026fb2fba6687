// LEAST of three TIME values: the smallest, compared as packed bytes; of equal times the earlier
// argument wins. Never touches the SQLSTATE or the message.
#include "numeric/greatest_least.hpp"

using namespace sqafn;

SQA_EXPORT void p_f_sqa_fleast2_t(const sqa_time* a, const sqa_time* b, const sqa_time* c,
                                  sqa_time* result, const sqa_ind* a_ind, const sqa_ind* b_ind,
                                  const sqa_ind* c_ind, sqa_ind* ind, char*, void*, void*,
                                  sqa_message*)
{
    greatest_least::pick_quiet<greatest_least::order::least>({a, b, c}, result,
                                                             {a_ind, b_ind, c_ind}, ind);
}
