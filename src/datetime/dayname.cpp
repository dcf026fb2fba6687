// DAYNAME: the English name of a date's weekday ("Sunday" to "Saturday"),
// independent of any locale.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"
#include "frame/text_views.hpp"

namespace {
constexpr std::string_view day_names[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};

// The name of every sum of a date's weekday terms (at most 12 + 6 + 31), its
// letters in place: one load reaches them, with no division by 7.
struct named_day {
    char text[15] = {};
    uint8_t length = 0;
};
struct name_table {
    named_day of_sum[64];
    constexpr name_table() : of_sum()
    {
        for (int k = 0; k < 64; ++k) {
            std::string_view name = day_names[k % 7];
            for (size_t i = 0; i < name.size(); ++i) of_sum[k].text[i] = name[i];
            of_sum[k].length = static_cast<uint8_t>(name.size());
        }
    }
};
constexpr name_table names{};
} // namespace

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
    // Each term is at least 0 and the day 1 to 31: the sum is below 64.
    const named_day& name = names.of_sum[year.term + month.term + day];
    const int n = name.length;
    sqafn::set_varchar_length(result, n);
    // Every name has 6 to 9 letters: its first five and its last five cover it.
    std::memcpy(result->data, name.text, 5);
    std::memcpy(result->data + n - 5, name.text + n - 5, 5);
}
