// NEXT_DAY: the first date after the given one that falls on the given weekday
// (1 = Sunday to 7 = Saturday); the date's own weekday gives a week later.
// The date is checked and its weekday found through one table entry per byte.
// Within the month only the day byte changes; past its end the month, and
// after December the year, move on by one.
#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"

namespace {

using namespace sqafn;

// The step past the end of the month and the failures are out of line and
// reached by a jump, so that the common case in the month keeps everything in
// registers; for GCC also out of its interprocedural passes, which would pass
// the bytes of the date instead of its address and keep them in registers.
#if defined(__clang__)
#  define NEXT_DAY_OUT_OF_LINE [[gnu::noinline]]
#else
#  define NEXT_DAY_OUT_OF_LINE [[gnu::noipa]]
#endif

// The out-of-line paths take the frame's areas, which the entry point has
// already set to success; opening the frame again writes the same state.
call_frame reopened(sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    return call_frame(ind, state, message, "NEXT_DAY");
}

NEXT_DAY_OUT_OF_LINE void invalid_argument(int ordinal, sqa_ind* ind, char* state,
                                           sqa_message* message) noexcept
{
    reopened(ind, state, message).invalid_argument(ordinal);
}

// Day `day` of the month after the one of `date`, or an overflow after 9999-12.
NEXT_DAY_OUT_OF_LINE void into_next_month(const sqa_date* date, int day, sqa_date* result,
                                          sqa_ind* ind, char* state, sqa_message* message) noexcept
{
    const uint8_t* byte = packed::bytes.byte;
    const uint8_t* value = packed::bytes.value;
    uint8_t out[4] = {date->bytes[0], date->bytes[1], 0, byte[day]};
    int month = value[date->bytes[2]];
    if (month < 12) {
        out[2] = byte[month + 1];
    } else {
        int century = value[out[0]], year = value[out[1]];
        if (century == 99 && year == 99) return reopened(ind, state, message).overflow();
        out[2] = byte[1];
        if (year < 99) {
            out[1] = byte[year + 1];
        } else {
            out[0] = byte[century + 1];
            out[1] = byte[0];
        }
    }
    std::memcpy(result->bytes, out, 4);
}

} // namespace

SQA_EXPORT void p_f_sqa_fnextday(const sqa_date* date, const int32_t* weekday, sqa_date* result,
                                 const sqa_ind* date_ind, const sqa_ind* weekday_ind, sqa_ind* ind,
                                 char* state, void*, void*, sqa_message* message)
{
    call_frame call(ind, state, message, "NEXT_DAY");
    if (call.any_null(date_ind, weekday_ind)) return;
    // The weekday is checked before the date.
    int wanted = *weekday;
    if (wanted < 1 || wanted > 7) [[unlikely]]
        return invalid_argument(2, ind, state, message);
    const uint8_t* b = date->bytes;
    packed_date::year_entry year = packed_date::year_of(b);
    packed_date::month_entry month = packed_date::month_of(year, b[2]);
    int day = packed_date::table.day[b[3]];
    if (year.none || !packed_date::day_in_month(day, month.length)) [[unlikely]]
        return invalid_argument(1, ind, state, message);

    // The weekday, 0 to 6, is the sum of the terms and the day modulo 7; the
    // days to the wanted one (1 to 7) follow from the sum directly, 54 keeping
    // the index positive, and so does the day byte they lead to.
    int index = wanted + 54 - day - month.term - year.term;
    int later = day + packed_date::table.step[index];
    if (later > month.length) [[unlikely]]
        return into_next_month(date, later - month.length, result, ind, state, message);
    packed_date::write_with_day(date, packed_date::table.stepped_day_byte[index][day], result);
}
