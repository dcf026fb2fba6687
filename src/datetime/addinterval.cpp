// ADD_INTERVAL: an ASCII timestamp text "YYYY-MM-DD hh:mm:ss" moved by a signed
// interval of years, months, days, hours, minutes and seconds.
#include "datetime/timestamp_interval.hpp"

SQA_EXPORT void p_f_sqa_faddinterval(const sqa_varchar* timestamp, const sqa_interval* interval,
                                     char* result, const sqa_ind* timestamp_ind,
                                     const sqa_ind* interval_ind, sqa_ind* ind, char* state, void*,
                                     void*, sqa_message* message)
{
    sqafn::add_interval<sqafn::ascii_codes>(timestamp, interval, result, timestamp_ind,
                                            interval_ind, ind, state, message);
}
