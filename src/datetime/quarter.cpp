// QUARTER: the quarter of the calendar year a date falls in, 1 to 4.
#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"

SQA_EXPORT void p_f_sqa_fquarter(const sqa_date* date, int32_t* result, const sqa_ind* date_ind,
                                 sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "QUARTER");
    if (call.any_null(date_ind)) return;
    sqafn::civil_date d;
    if (!sqafn::read_date(date, d)) return call.invalid_argument(1);
    *result = (d.month - 1) / 3 + 1;
}
