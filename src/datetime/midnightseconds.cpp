// MIDNIGHTSECONDS: the seconds from midnight to a time, 0 to 86399, or up to
// 86401 for a leap second where the host allows them.
#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"

SQA_EXPORT void p_f_sqa_fmidnightseconds(const sqa_time* time, int32_t* result,
                                         const sqa_ind* time_ind, sqa_ind* ind, char* state, void*,
                                         void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "MIDNIGHTSECONDS");
    if (call.any_null(time_ind)) return;
    sqafn::clock_time t;
    if (!sqafn::read_time(time, t)) return call.invalid_argument(1);
    *result = (t.hour * 60 + t.minute) * 60 + t.second;
}
