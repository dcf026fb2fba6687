// CENTURY: the century of a date, 1 to 100. Centuries start at years ending in
// 01, so 2000 is century 20 and 2001 century 21.
#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"

SQA_EXPORT void p_f_sqa_fcentury(const sqa_date* date, int32_t* result, const sqa_ind* date_ind,
                                 sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "CENTURY");
    if (call.any_null(date_ind)) return;
    sqafn::civil_date d;
    if (!sqafn::read_date(date, d)) return call.invalid_argument(1);
    *result = (d.year + 99) / 100;
}
