// NEXT_DAY: the first date after the given one that falls on the given weekday
// (1 = Sunday to 7 = Saturday); the date's own weekday gives a week later.
#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"

SQA_EXPORT void p_f_sqa_fnextday(const sqa_date* date, const int32_t* weekday, sqa_date* result,
                                 const sqa_ind* date_ind, const sqa_ind* weekday_ind, sqa_ind* ind,
                                 char* state, void*, void*, sqa_message* message)
{
    using namespace sqafn;
    call_frame call(ind, state, message, "NEXT_DAY");
    if (call.any_null(date_ind, weekday_ind)) return;
    // The weekday is checked before the date.
    if (*weekday < 1 || *weekday > 7) return call.invalid_argument(2);
    civil_date d;
    if (!read_date(date, d)) return call.invalid_argument(1);

    int current = weekday_number(d) + 1;
    int delta = current < *weekday ? *weekday - current : *weekday - current + 7;
    d.day += delta;
    int length = days_in_month(d.month, d.year);
    if (d.day > length) {
        d.day -= length;
        if (d.month == 12 && d.year == 9999) return call.overflow();
        d = next_month(d);
    }
    encode_date(*result, d);
}
