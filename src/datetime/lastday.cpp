// LAST_DAY: the last day of a date's month. The year and month bytes are kept
// as they are; only the day byte is rewritten.
#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"

SQA_EXPORT void p_f_sqa_flastday(const sqa_date* date, sqa_date* result, const sqa_ind* date_ind,
                                 sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    using namespace sqafn;
    call_frame call(ind, state, message, "LAST_DAY");
    if (call.any_null(date_ind)) return;
    const uint8_t* b = date->bytes;
    packed_date::year_entry year = packed_date::year_of(b);
    packed_date::month_entry month = packed_date::month_of(year, b[2]);
    if (year.none || !packed_date::day_in_month(packed_date::table.day[b[3]], month.length))
        return call.invalid_argument(1);
    packed_date::write_with_day(date, packed_date::table.day_byte[month.length], result);
}
