// DATE_TIME: a DATE and a TIME joined into the 19-character timestamp text
// "YYYY-MM-DD hh:mm:ss" in ASCII; a leap second is written as 60 or 61.
#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"

namespace {
// Joins two packed values into fixed-width text. Null indicators are checked first, then the date,
// then the time, and the digits are written only after these pass, so a rejected argument leaves
// no partial text. Each field is written as two digits with a leading zero, 7 as "07", which needs
// values from 0 to 99.
void put_two_digits(char* at, int value) noexcept
{
    at[0] = static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
}
} // namespace

SQA_EXPORT void p_f_sqa_fdatetime(const sqa_date* date, const sqa_time* time, char* result,
                                  const sqa_ind* date_ind, const sqa_ind* time_ind, sqa_ind* ind,
                                  char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "DATE_TIME");
    if (call.any_null(date_ind, time_ind)) return;
    sqafn::civil_date d;
    if (!sqafn::read_date(date, d)) return call.invalid_argument(1);
    sqafn::clock_time t;
    if (!sqafn::read_time(time, t)) return call.invalid_argument(2);
    // The year goes out in two halves: 987 gives "09" and "87".
    put_two_digits(result, d.year / 100);
    put_two_digits(result + 2, d.year % 100);
    result[4] = '-';
    put_two_digits(result + 5, d.month);
    result[7] = '-';
    put_two_digits(result + 8, d.day);
    result[10] = ' ';
    put_two_digits(result + 11, t.hour);
    result[13] = ':';
    put_two_digits(result + 14, t.minute);
    result[16] = ':';
    put_two_digits(result + 17, t.second);
}
