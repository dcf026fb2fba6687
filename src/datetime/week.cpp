// WEEK: the week of the year, 1 to 54. Weeks run Sunday to Saturday and week 1
// is the one holding January 1, however few of its days fall in the year.
#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"

SQA_EXPORT void p_f_sqa_fweek(const sqa_date* date, int32_t* result, const sqa_ind* date_ind,
                              sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "WEEK");
    if (call.any_null(date_ind)) return;
    sqafn::civil_date d;
    if (!sqafn::read_date(date, d)) return call.invalid_argument(1);
    int january_first = sqafn::weekday_of_ordinal(d.year, 1);
    *result = (january_first + sqafn::day_of_year(d.month, d.day, d.year) - 1) / 7 + 1;
}
