// MONTHS_BETWEEN: the signed number of months from the second date to the
// first, with the elapsed share of the last, incomplete month as a fraction. A
// month runs from the earlier date's day in one month to that day in the next,
// the day clamped to the end of shorter months.
#include "datetime/date_span.hpp"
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

    date_span s = span_of(a, b);

    // The period holding the later date starts in the anchor month and ends
    // in the month after it; the clamped days may lie in the year 10000.
    civil_date month = s.earlier.day <= s.later.day ? s.later : previous_month(s.later);
    civil_date anchor = with_day(month, s.earlier.day);
    civil_date next = with_day(next_month(month), s.earlier.day);

    int whole = (anchor.year - s.earlier.year) * 12 + anchor.month - s.earlier.month;
    *result = signed_periods(s, whole, anchor, next);
}
