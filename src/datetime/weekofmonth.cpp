// WEEKOFMONTH: the week of the month, 1 to 6. Weeks run Sunday to Saturday and
// week 1 is the one holding the first of the month.
#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"

SQA_EXPORT void p_f_sqa_fweekofmonth(const sqa_date* date, int32_t* result, const sqa_ind* date_ind,
                                     sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "WEEKOFMONTH");
    if (call.any_null(date_ind)) return;
    sqafn::civil_date d;
    if (!sqafn::read_date(date, d)) return call.invalid_argument(1);
    int first_of_month = sqafn::weekday_number({d.year, d.month, 1});
    *result = (d.day - 1 + first_of_month) / 7 + 1;
}
