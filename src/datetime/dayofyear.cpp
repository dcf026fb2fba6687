// DAYOFYEAR: the day of the year of a date, 1 to 366.
#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"

// Null and invalid dates return before the result is written. The count includes the date itself,
// so 1 March is 60, or 61 in a leap year.
SQA_EXPORT void p_f_sqa_fdayofyear(const sqa_date* date, int32_t* result, const sqa_ind* date_ind,
                                   sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "DAYOFYEAR");
    if (call.any_null(date_ind)) return;
    sqafn::civil_date d;
    if (!sqafn::read_date(date, d)) return call.invalid_argument(1);
    *result = sqafn::day_of_year(d.month, d.day, d.year);
}
