// The span between two dates as MONTHS_BETWEEN and YEARS_BETWEEN measure it:
// the dates ordered, whole periods from the earlier date, and the elapsed
// share of the period that holds the later date.
#pragma once

#include <algorithm>

#include "datetime/calendar.hpp"

namespace sqafn {

// The later and the earlier of two dates; negative when the first argument is
// the earlier one, so that the span counts backwards.
struct date_span {
    civil_date later, earlier;
    bool negative;
};

constexpr date_span span_of(const civil_date& first, const civil_date& second) noexcept
{
    bool negative = is_before(first, second);
    return {negative ? second : first, negative ? first : second, negative};
}

// The date with the given day, clamped to the end of its month.
constexpr civil_date with_day(civil_date d, int day) noexcept
{
    d.day = std::min(day, days_in_month(d.month, d.year));
    return d;
}

// Whole periods plus the elapsed share of the period [start, end) that holds
// the later date, with the span's sign.
inline double signed_periods(const date_span& s, int whole, const civil_date& start,
                             const civil_date& end) noexcept
{
    double elapsed = day_number(s.later) - day_number(start);
    double period = day_number(end) - day_number(start);
    double periods = elapsed / period + whole;
    return s.negative ? -periods : periods;
}

} // namespace sqafn
