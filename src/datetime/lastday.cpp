// LAST_DAY: the last day of a date's month. The year and month bytes are kept
// as they are; only the day byte is rewritten.
#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"

SQA_EXPORT void p_f_sqa_flastday(const sqa_date* date, sqa_date* result, const sqa_ind* date_ind,
                                 sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "LAST_DAY");
    if (call.any_null(date_ind)) return;
    sqafn::date_fields d;
    if (!sqafn::read_date_fields(date, d)) return call.invalid_argument(1);
    result->bytes[0] = date->bytes[0];
    result->bytes[1] = date->bytes[1];
    result->bytes[2] = date->bytes[2];
    result->bytes[3] = sqafn::packed::bytes.byte[d.month_length];
}
