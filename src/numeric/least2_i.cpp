// LEAST of three INTEGER values: the smallest, by signed comparison. Never touches the SQLSTATE or
// the message.
#include "numeric/greatest_least.hpp"

using namespace sqafn;

SQA_EXPORT void p_f_sqa_fleast2_i(const int32_t* a, const int32_t* b, const int32_t* c,
                                  int32_t* result, const sqa_ind* a_ind, const sqa_ind* b_ind,
                                  const sqa_ind* c_ind, sqa_ind* ind, char*, void*, void*,
                                  sqa_message*)
{
    greatest_least::pick_quiet<greatest_least::order::least>({a, b, c}, result,
                                                             {a_ind, b_ind, c_ind}, ind);
}
