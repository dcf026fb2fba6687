// NEXT_DAY: the first date after the given one that falls on the given weekday
// (1 = Sunday to 7 = Saturday); the date's own weekday gives a week later.
// Within the month only the day byte changes; past its end the month, and
// after December the year, move on by one.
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
    date_fields d;
    if (!read_date_fields(date, d)) return call.invalid_argument(1);

    int current = weekday_of(d) + 1;
    int day = d.day + (current < *weekday ? *weekday - current : *weekday - current + 7);
    int century = d.century, year = d.year_of_century, month = d.month;
    if (day > d.month_length) {
        day -= d.month_length;
        if (++month > 12) {
            if (century == 99 && year == 99) return call.overflow();
            month = 1;
            if (++year > 99) {
                year = 0;
                ++century;
            }
        }
    }
    const uint8_t* byte = packed::bytes.byte;
    result->bytes[0] = byte[century];
    result->bytes[1] = byte[year];
    result->bytes[2] = byte[month];
    result->bytes[3] = byte[day];
}
