// YEARS_BETWEEN: the signed number of years from the second date to the first,
// with the elapsed share of the last, incomplete year as a fraction. A year
// runs from one anniversary of the earlier date to the next; an anniversary on
// 29 February falls on 28 February in other years.
#include <algorithm>

#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"

SQA_EXPORT void p_f_sqa_fyearsbetween(const sqa_date* first, const sqa_date* second, double* result,
                                      const sqa_ind* first_ind, const sqa_ind* second_ind,
                                      sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    using namespace sqafn;
    call_frame call(ind, state, message, "YEARS_BETWEEN");
    if (call.any_null(first_ind, second_ind)) return;
    civil_date a, b;
    if (!read_date(first, a)) return call.invalid_argument(1);
    if (!read_date(second, b)) return call.invalid_argument(2);

    bool negative = is_before(a, b);
    const civil_date& later = negative ? b : a;
    const civil_date& earlier = negative ? a : b;

    bool before_anniversary =
        earlier.month > later.month || (earlier.month == later.month && earlier.day > later.day);
    int whole = later.year - earlier.year - (before_anniversary ? 1 : 0);

    // The last anniversary not after the later date, and the one after it
    // (which may lie in the year 10000).
    civil_date last{earlier.year + whole, earlier.month, 0};
    civil_date next{last.year + 1, earlier.month, 0};
    last.day = std::min(earlier.day, days_in_month(last.month, last.year));
    next.day = std::min(earlier.day, days_in_month(next.month, next.year));

    double elapsed = day_number(later) - day_number(last);
    double period = day_number(next) - day_number(last);
    double years = elapsed / period + whole;
    *result = negative ? -years : years;
}
