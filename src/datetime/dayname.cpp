// DAYNAME: the English name of a date's weekday ("Sunday" to "Saturday"),
// independent of any locale.
#include <cstring>
#include <string_view>

#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"
#include "frame/text_views.hpp"

namespace {
constexpr std::string_view day_names[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
}

SQA_EXPORT void p_f_sqa_fdayname(const sqa_date* date, sqa_varchar* result, const sqa_ind* date_ind,
                                 sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "DAYNAME");
    if (call.any_null(date_ind)) return;
    // The weekday straight from the packed bytes: the sum of the century's,
    // the year's and the month's terms and the day, modulo 7.
    namespace packed_date = sqafn::packed_date;
    const uint8_t* b = date->bytes;
    packed_date::year_entry year = packed_date::year_of(b);
    packed_date::month_entry month = packed_date::month_of(year, b[2]);
    int day = packed_date::table.day[b[3]];
    if (year.none || !packed_date::day_in_month(day, month.length)) [[unlikely]]
        return call.invalid_argument(1);
    std::string_view name = day_names[(year.term + month.term + day) % 7];
    sqafn::set_varchar_length(result, static_cast<int>(name.size()));
    // Every name has 6 to 9 letters: its first five and its last five cover it.
    std::memcpy(result->data, name.data(), 5);
    std::memcpy(result->data + name.size() - 5, name.data() + name.size() - 5, 5);
}
