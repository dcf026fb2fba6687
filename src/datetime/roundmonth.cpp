// ROUNDMONTH: a date rounded to the first of its month (days 1 to 15) or of
// the next month (day 16 on).
#include "datetime/month_rounding.hpp"

SQA_EXPORT void p_f_sqa_froundmonth(const sqa_date* date, sqa_date* result, const sqa_ind* date_ind,
                                    sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "ROUNDMONTH");
    if (call.any_null(date_ind)) return;
    sqafn::civil_date d;
    if (!sqafn::read_date(date, d)) return call.invalid_argument(1);
    sqafn::round_to_month(call, d, 16, result);
}
