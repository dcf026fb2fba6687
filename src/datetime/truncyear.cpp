// TRUNCYEAR: January 1 of a date's year. The year bytes are kept as they are.
#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"

SQA_EXPORT void p_f_sqa_ftruncyear(const sqa_date* date, sqa_date* result, const sqa_ind* date_ind,
                                   sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "TRUNCYEAR");
    if (call.any_null(date_ind)) return;
    sqafn::civil_date d;
    if (!sqafn::read_date(date, d)) return call.invalid_argument(1);
    result->bytes[0] = date->bytes[0];
    result->bytes[1] = date->bytes[1];
    result->bytes[2] = 0x01;
    result->bytes[3] = 0x01;
}
