// QUARTER with a start month: the quarter, 1 to 4, of a business year that
// begins on the first day of the start month (1 to 12).
#include "datetime/business_year.hpp"
#include "frame/call_frame.hpp"

SQA_EXPORT void p_f_sqa_fquarter2(const sqa_date* date, const int32_t* start_month, int32_t* result,
                                  const sqa_ind* date_ind, const sqa_ind* month_ind, sqa_ind* ind,
                                  char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "QUARTER");
    if (call.any_null(date_ind, month_ind)) return;
    sqafn::civil_date d;
    if (!sqafn::read_date(date, d)) return call.invalid_argument(1);
    if (!sqafn::is_start_month(*start_month)) return call.invalid_argument(2);
    *result = sqafn::months_into_business_year(d, *start_month, 1) / 3 + 1;
}
