// TRUNCYEAR with a start month and day: the first day of the business year,
// beginning on that day of that month, that holds the date. A 29 February
// start falls on 1 March in common years.
#include "datetime/business_year.hpp"
#include "frame/call_frame.hpp"

SQA_EXPORT void p_f_sqa_ftruncyear3(const sqa_date* date, const int32_t* start_month,
                                    const int32_t* start_day, sqa_date* result,
                                    const sqa_ind* date_ind, const sqa_ind* month_ind,
                                    const sqa_ind* day_ind, sqa_ind* ind, char* state, void*, void*,
                                    sqa_message* message)
{
    using namespace sqafn;
    call_frame call(ind, state, message, "TRUNCYEAR");
    if (call.any_null(date_ind, month_ind, day_ind)) return;
    civil_date d;
    if (!read_date(date, d)) return call.invalid_argument(1);
    if (!is_start_month(*start_month)) return call.invalid_argument(2);
    if (!is_start_day(*start_month, *start_day)) return call.invalid_argument(3);

    civil_date start{d.year, *start_month, *start_day};
    if (is_before(d, start)) {
        // As an error the overflow also makes the result null.
        if (--start.year < 1) return call.overflow(true);
    }
    if (start.month == 2 && start.day == 29 && !is_leap_year(start.year))
        start = {start.year, 3, 1};
    encode_date(*result, start);
}
