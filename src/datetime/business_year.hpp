// Business years that begin on a given month and day: which arguments name a
// valid start, and how many whole months of such a year have passed on a date.
// HALF, QUARTER and TRUNCYEAR share these rules.
#pragma once

#include <cstdint>

#include "datetime/calendar.hpp"

namespace sqafn {

constexpr bool is_start_month(int32_t month) noexcept { return month >= 1 && month <= 12; }

// A start day must exist in its month in a leap year, so that 29 February is a
// valid start. The month must already have passed is_start_month.
constexpr bool is_start_day(int32_t month, int32_t day) noexcept
{
    return day >= 1 && day <= days_in_month(month, 2000);
}

// Whole months, 0 to 11, from the start of the business year (day start_day of
// month start_month) to the date; each month of it runs from day start_day of
// one calendar month to the day before day start_day of the next.
constexpr int months_into_business_year(const civil_date& d, int start_month,
                                        int start_day) noexcept
{
    int k = d.month - start_month - (d.day < start_day ? 1 : 0);
    return k < 0 ? k + 12 : k;
}

} // namespace sqafn
