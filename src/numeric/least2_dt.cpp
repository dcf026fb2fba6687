// LEAST of three DATE values: the smallest, compared as packed bytes; of equal dates the earlier
// argument wins. Never touches the SQLSTATE or the message.
#include "numeric/greatest_least.hpp"

using namespace sqafn;

SQA_EXPORT void p_f_sqa_fleast2_dt(const sqa_date* a, const sqa_date* b, const sqa_date* c,
                                   sqa_date* result, const sqa_ind* a_ind, const sqa_ind* b_ind,
                                   const sqa_ind* c_ind, sqa_ind* ind, char*, void*, void*,
                                   sqa_message*)
{
    greatest_least::pick_quiet<greatest_least::order::least>({a, b, c}, result,
                                                             {a_ind, b_ind, c_ind}, ind);
}
