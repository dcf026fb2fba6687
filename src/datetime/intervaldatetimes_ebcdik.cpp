// INTERVAL_DATETIMES on EBCDIK timestamp texts: the same steps as the ASCII
// form, reading the EBCDIK digits and separators.
#include "datetime/timestamp_interval.hpp"

SQA_EXPORT void p_f_sqa_fintervaldatetimes_ebcdik(const sqa_varchar* first,
                                                  const sqa_varchar* second, sqa_interval* result,
                                                  const sqa_ind* first_ind,
                                                  const sqa_ind* second_ind, sqa_ind* ind,
                                                  char* state, void*, void*, sqa_message* message)
{
    sqafn::interval_between<sqafn::ebcdik_codes>(first, second, result, first_ind, second_ind, ind,
                                                 state, message);
}
