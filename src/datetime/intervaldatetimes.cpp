// INTERVAL_DATETIMES: the signed interval from the second ASCII timestamp text
// to the first, as packed groups of years, months, days, hours, minutes and
// seconds with borrows between them.
#include "datetime/timestamp_interval.hpp"

SQA_EXPORT void p_f_sqa_fintervaldatetimes(const sqa_varchar* first, const sqa_varchar* second,
                                           sqa_interval* result, const sqa_ind* first_ind,
                                           const sqa_ind* second_ind, sqa_ind* ind, char* state,
                                           void*, void*, sqa_message* message)
{
    sqafn::interval_between<sqafn::ascii_codes>(first, second, result, first_ind, second_ind, ind,
                                                state, message);
}
