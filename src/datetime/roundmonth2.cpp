// ROUNDMONTH with a threshold day k (1 to 32): days before k round down to the
// first of the month, the others up to the first of the next month; k = 32
// always rounds down and k = 1 always up.
#include "datetime/month_rounding.hpp"

SQA_EXPORT void p_f_sqa_froundmonth2(const sqa_date* date, const int32_t* threshold,
                                     sqa_date* result, const sqa_ind* date_ind,
                                     const sqa_ind* threshold_ind, sqa_ind* ind, char* state, void*,
                                     void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "ROUNDMONTH");
    if (call.any_null(date_ind, threshold_ind)) return;
    sqafn::civil_date d;
    if (!sqafn::read_date(date, d)) return call.invalid_argument(1);
    if (*threshold < 1 || *threshold > 32) return call.invalid_argument(2);
    sqafn::round_to_month(call, d, *threshold, result);
}
