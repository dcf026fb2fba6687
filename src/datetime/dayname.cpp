// DAYNAME: the English name of a date's weekday ("Sunday" to "Saturday"),
// independent of any locale.
#include <cstring>
#include <string_view>

#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"
#include "frame/text_views.hpp"

namespace {
// Finds a valid date's weekday number and copies the matching name out as variable-length text.
// The table must start at Sunday, because weekday_number counts from 0 for Sunday.
constexpr std::string_view day_names[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
}

SQA_EXPORT void p_f_sqa_fdayname(const sqa_date* date, sqa_varchar* result, const sqa_ind* date_ind,
                                 sqa_ind* ind, char* state, void*, void*, sqa_message* message)
{
    sqafn::call_frame call(ind, state, message, "DAYNAME");
    if (call.any_null(date_ind)) return;
    sqafn::civil_date d;
    if (!sqafn::read_date(date, d)) return call.invalid_argument(1);
    // For 2024-03-09, day 69 of its year, the sum is 2582, which modulo 7 is 6: Saturday.
    std::string_view name = day_names[sqafn::weekday_number(d)];
    sqafn::set_varchar_length(result, static_cast<int>(name.size()));
    std::memcpy(result->data, name.data(), name.size());
}
