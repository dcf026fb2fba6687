// MONTHS_BETWEEN: the signed number of months from the second date to the
// first, with the elapsed share of the last, incomplete month as a fraction. A
// month runs from the earlier date's day in one month to that day in the next,
// the day clamped to the end of shorter months.
#include <algorithm>

#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"

SQA_EXPORT void p_f_sqa_fmonthsbetween(const sqa_date* first, const sqa_date* second,
                                       double* result, const sqa_ind* first_ind,
                                       const sqa_ind* second_ind, sqa_ind* ind, char* state, void*,
                                       void*, sqa_message* message)
{
    using namespace sqafn;
    call_frame call(ind, state, message, "MONTHS_BETWEEN");
    if (call.any_null(first_ind, second_ind)) return;
    civil_date a, b;
    if (!read_date(first, a)) return call.invalid_argument(1);
    if (!read_date(second, b)) return call.invalid_argument(2);

    bool negative = is_before(a, b);
    const civil_date& later = negative ? b : a;
    const civil_date& earlier = negative ? a : b;

    // The period holding the later date starts in the anchor month and ends
    // in the month after it; the clamped days may lie in the year 10000.
    civil_date anchor = earlier.day <= later.day ? later : previous_month(later);
    civil_date next = next_month(anchor);
    anchor.day = std::min(earlier.day, days_in_month(anchor.month, anchor.year));
    next.day = std::min(earlier.day, days_in_month(next.month, next.year));

    int whole = (anchor.year - earlier.year) * 12 + anchor.month - earlier.month;
    double elapsed = day_number(later) - day_number(anchor);
    double period = day_number(next) - day_number(anchor);
    double months = elapsed / period + whole;
    *result = negative ? -months : months;
}
