// YEARS_BETWEEN: the signed number of years from the second date to the first,
// with the elapsed share of the last, incomplete year as a fraction. A year
// runs from one anniversary of the earlier date to the next; an anniversary on
// 29 February falls on 28 February in other years.
#include "datetime/date_span.hpp"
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

    date_span s = span_of(a, b);

    bool before_anniversary = s.earlier.month > s.later.month ||
                              (s.earlier.month == s.later.month && s.earlier.day > s.later.day);
    int whole = s.later.year - s.earlier.year - (before_anniversary ? 1 : 0);

    // The last anniversary not after the later date, and the one after it
    // (which may lie in the year 10000).
    civil_date last = with_day({s.earlier.year + whole, s.earlier.month, 0}, s.earlier.day);
    civil_date next = with_day({last.year + 1, s.earlier.month, 0}, s.earlier.day);
    *result = signed_periods(s, whole, last, next);
}
