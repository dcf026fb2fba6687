// Rounding of a date to the first day of its month or of the next one, shared
// by the one- and two-argument ROUNDMONTH.
#pragma once

#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"

namespace sqafn {

// Days before the threshold day round down to the first of the month, the
// others up to the first of the next month. Past 9999-12 is an overflow,
// which as an error also makes the result null.
inline void round_to_month(call_frame& call, civil_date d, int threshold, sqa_date* result) noexcept
{
    if (d.day >= threshold) {
        if (d.month == 12 && d.year == 9999) return call.overflow(true);
        d = next_month(d);
    }
    d.day = 1;
    encode_date(*result, d);
}

} // namespace sqafn
