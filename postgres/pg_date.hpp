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

// The fast reading of a packed date below counts days from a day so far
// before year 0 that every date it takes is a positive number of days after
// it (82 periods of 400 years before the civil epoch 0000-03-01), so that it
// works in unsigned arithmetic and every division is by a constant. It
// follows Neri and Schneider's Euclidean affine forms of the Gregorian
// calendar.
namespace fast_calendar {
inline constexpr uint32_t periods = 82, shift = 719468 + 146097 * periods;
} // namespace fast_calendar

// The first day of every year 0 to 10000, counted from 0000-01-01 (day 0),
// times 512, plus where the year's row of the month table below starts (366
// for a leap year): one entry gives both the day of the year and the entry of
// its month and day.
struct year_start_table {
    uint32_t of[10001];
    constexpr year_start_table() : of()
    {
        uint32_t first = 0;
        for (int y = 0; y <= 10000; ++y) {
            const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
            of[y] = first << 9 | (leap ? 366 : 0);
            first += leap ? 366 : 365;
        }
    }
    static constexpr uint32_t first_day(uint32_t entry) { return entry >> 9; }
    static constexpr uint32_t row(uint32_t entry) { return entry & 511; }
};
inline constexpr year_start_table year_starts{};

// ((n + 1) * year_estimate) >> 32 is the year of day n counted from
// 0000-01-01, or the year after it on the last days of a year: the
// conversion below takes the year before when n lies before the estimate's
// first day. The test checks this over every day of the years 0 to 9999.
inline constexpr uint64_t year_estimate = 11759221;

// The days of the months 1 to 12 of a common year (0 for no month).
inline constexpr int common_month_lengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The packed month and day bytes of every day of a common year (entries 0 to
// 364) and of a leap year (from 366), counted from January 1, in memory order.
struct year_day_table {
    unsigned char month_day[2 * 366][2];
    constexpr year_day_table() : month_day()
    {
        for (int leap = 0; leap < 2; ++leap) {
            int n = 0;
            for (int m = 1; m <= 12; ++m)
                for (int d = 1; d <= common_month_lengths[m] + (leap && m == 2); ++d, ++n) {
                    month_day[366 * leap + n][0] = static_cast<unsigned char>(bcd4.of[m]);
                    month_day[366 * leap + n][1] = static_cast<unsigned char>(bcd4.of[d]);
                }
        }
    }
};
inline constexpr year_day_table year_days{};

// A date of the years 0..9999 straight to the library's packed YYYYMMDD, as
// sqa_date_from_fields writes it from the fields: the year from one multiply
// and the table of the years' first days, month and day as one table entry
// of the day of the year.
inline void packed_date_from_date(int32_t date, unsigned char* out)
{
    const uint32_t n = uint32_t(date - date_from_fields(0, 1, 1));
    uint32_t year = uint32_t((uint64_t(n) + 1) * year_estimate >> 32);
    uint32_t entry = year_starts.of[year];
    if (n < year_start_table::first_day(entry)) [[unlikely]]
        entry = year_starts.of[--year];
    const uint32_t day = n - year_start_table::first_day(entry) + year_start_table::row(entry);
    // The year's digits, most significant byte first. The four bytes go out
    // in one store, from which the entry point's loads of the date, narrow
    // or wide, can be forwarded.
    const uint16_t digits = bcd4.of[year];
    unsigned char bytes[4] = {static_cast<unsigned char>(digits >> 8),
                              static_cast<unsigned char>(digits), 0, 0};
    std::memcpy(bytes + 2, year_days.month_day[day], 2);
    std::memcpy(out, bytes, 4);
}

// Per packed month byte, the byte of the month after it within the year and
// the month's length, for the months whose length does not depend on the
// year: 01 and 03 to 11. Any other byte has next 0x100, which no byte equals.
struct month_step_table {
    uint16_t next[256];
    uint8_t length[256];
    constexpr month_step_table() : next(), length()
    {
        for (int b = 0; b < 256; ++b) next[b] = 0x100;
        for (int m = 1; m <= 11; ++m) {
            if (m == 2) continue;
            const int b = bcd4.of[m];
            next[b] = bcd4.of[m + 1];
            length[b] = static_cast<uint8_t>(common_month_lengths[m]);
        }
    }
};
inline constexpr month_step_table month_steps{};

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

// The date of a packed result in the month of `arg`, the packed form of
// `arg_date`, or in the month after it within the year (February and December
// aside), as date_from_packed reads it: `arg_date` moved by the difference of
// the days, and by the length of the argument's month. False for any other
// result, which date_from_packed reads.
[[gnu::always_inline]] inline bool date_near_packed(const unsigned char* arg, int32_t arg_date,
                                                    const unsigned char* result, int32_t& date)
{
    // The day's digits by arithmetic rather than a table, since the answer
    // waits on them.
    const unsigned day = result[3];
    if ((day & 0x0F) > 9 || day >> 4 > 9) return false;
    const int32_t moved =
        arg_date - packed_pairs.value[arg[3]] + int32_t(day >> 4) * 10 + int32_t(day & 0x0F);
    if (std::memcmp(result, arg, 3) == 0) {
        date = moved;
        return true;
    }
    if (std::memcmp(result, arg, 2) != 0 || result[2] != month_steps.next[arg[2]]) return false;
    date = moved + month_steps.length[arg[2]];
    return true;
}

} // namespace sqafn_pg
