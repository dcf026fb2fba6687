// PostgreSQL's date (days since 2000-01-01 in the proleptic Gregorian
// calendar) to and from year, month and day, by Howard Hinnant's
// days_from_civil and civil_from_days: a few integer operations, where
// PostgreSQL's j2date and date2j take more. Both are linear in the day, like
// date2j, so a day past the end of its month counts on into the next.
#pragma once

#include <cstdint>
#include <cstring>

#include "pg_numeric.hpp"

namespace sqafn_pg {

// Days from 1970-01-01 to 2000-01-01.
inline constexpr int32_t unix_to_pg_days = 10957;

inline constexpr int32_t date_from_fields(int y, int m, int d)
{
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);                                 // [0, 399]
    const unsigned doy = (153 * unsigned(m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1; // [0, 365]
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;                   // [0, 146096]
    return era * 146097 + int32_t(doe) - 719468 - unix_to_pg_days;
}

inline constexpr void fields_from_date(int32_t date, int& y, int& m, int& d)
{
    const int32_t z = date + unix_to_pg_days + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);                            // [0, 146096]
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // [0, 399]
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);               // [0, 365]
    const unsigned mp = (5 * doy + 2) / 153;                                    // [0, 11]
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe) + era * 400 + (m <= 2);
}

// The fast conversions below count days from a day so far before year 0 that
// every date they take is a positive number of days after it (82 periods of
// 400 years before the civil epoch 0000-03-01), so that they work in unsigned
// arithmetic and every division is by a constant. They follow Neri and
// Schneider's Euclidean affine forms of the Gregorian calendar.
namespace fast_calendar {
inline constexpr uint32_t periods = 82, shift = 719468 + 146097 * periods;
inline constexpr uint32_t centuries = 4 * periods; // of the shift
} // namespace fast_calendar

// The packed month and day bytes of every day of a year counted from March 1
// (day 0) to the last of February (day 365), in memory order.
struct march_day_table {
    unsigned char month_day[366][2];
    constexpr march_day_table() : month_day()
    {
        constexpr int lengths[12] = {31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 29};
        int n = 0;
        for (int k = 0; k < 12; ++k)
            for (int d = 1; d <= lengths[k]; ++d, ++n) {
                const int month = k < 10 ? k + 3 : k - 9;
                month_day[n][0] = static_cast<unsigned char>(bcd4.of[month]);
                month_day[n][1] = static_cast<unsigned char>(bcd4.of[d]);
            }
    }
};
inline constexpr march_day_table march_days{};

// A date of the years 0..9999 straight to the library's packed YYYYMMDD, as
// sqa_date_from_fields writes it from the fields: the year's four digits, and
// month and day as one table entry of the day of the year from March.
inline void packed_date_from_date(int32_t date, unsigned char* out)
{
    using namespace fast_calendar;
    const uint32_t n = uint32_t(date + unix_to_pg_days) + shift;
    const uint32_t n1 = 4 * n + 3, century = n1 / 146097, n2 = n1 % 146097 | 3;
    const uint64_t p2 = uint64_t(2939745) * n2;
    // Year of the century and day of the year, both counted from March;
    // January and February belong to the next year.
    const uint32_t z = uint32_t(p2 >> 32), day_of_year = uint32_t(p2) / 2939745 / 4;
    const uint32_t year = (century - centuries) * 100 + z + (day_of_year >= 306);
    // The year's digits, most significant byte first. The four bytes go out
    // in one store, from which the entry point's loads of the date, narrow
    // or wide, can be forwarded.
    const uint16_t digits = bcd4.of[year];
    unsigned char bytes[4] = {static_cast<unsigned char>(digits >> 8),
                              static_cast<unsigned char>(digits), 0, 0};
    std::memcpy(bytes + 2, march_days.month_day[day_of_year], 2);
    std::memcpy(out, bytes, 4);
}

// The date of a packed YYYYMMDD, as date_from_fields of the fields that
// sqa_date_to_fields reads; false when a nibble is above 9. A month of 1 to 12
// takes the fast form (linear in the day, as date_from_fields is, so a day
// past its month's end counts on), any other the general one.
inline bool date_from_packed(const unsigned char* p, int32_t& date)
{
    const uint32_t x = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    // Adding 6 to every nibble carries out of those above 9, and only of those.
    const uint64_t carries = (uint64_t(x) + 0x66666666u) ^ x ^ 0x66666666u;
    if (carries & 0x111111110ull) return false;
    const unsigned char* v = packed_pairs.value;
    const uint32_t year = v[p[0]] * 100u + v[p[1]], month = v[p[2]], day = v[p[3]];
    if (month - 1 > 11) {
        date = date_from_fields(int(year), int(month), int(day));
        return true;
    }
    using namespace fast_calendar;
    const bool early = month <= 2; // counted with the year before, from March
    const uint32_t y = year + 400 * periods - early, m = early ? month + 12 : month;
    const uint32_t c = y / 100;
    const uint32_t n = 1461 * y / 4 - c + c / 4 + (979 * m - 2919) / 32 + day - 1;
    date = int32_t(n - shift) - unix_to_pg_days;
    return true;
}

} // namespace sqafn_pg
