// PostgreSQL's date (days since 2000-01-01 in the proleptic Gregorian
// calendar) to and from year, month and day, by Howard Hinnant's
// days_from_civil and civil_from_days: a few integer operations, where
// PostgreSQL's j2date and date2j take more. Both are linear in the day, like
// date2j, so a day past the end of its month counts on into the next.
#pragma once

#include <cstdint>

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

// A date of the years 0..9999 straight to the library's packed YYYYMMDD, as
// sqa_date_from_fields writes it from the fields: the year is four BCD digits
// of one table look-up, month and day two each.
inline void packed_date_from_date(int32_t date, unsigned char* out)
{
    int y, m, d;
    fields_from_date(date, y, m, d);
    const uint16_t year = bcd4.of[y];
    out[0] = static_cast<unsigned char>(year >> 8);
    out[1] = static_cast<unsigned char>(year);
    out[2] = static_cast<unsigned char>(bcd4.of[m]);
    out[3] = static_cast<unsigned char>(bcd4.of[d]);
}

// The date of a packed YYYYMMDD, as date_from_fields of the fields that
// sqa_date_to_fields reads; false when a nibble is above 9.
inline bool date_from_packed(const unsigned char* p, int32_t& date)
{
    const uint32_t x = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    // Adding 6 to every nibble carries out of those above 9, and only of those.
    const uint64_t carries = (uint64_t(x) + 0x66666666u) ^ x ^ 0x66666666u;
    if (carries & 0x111111110ull) return false;
    const unsigned char* v = packed_pairs.value;
    date = date_from_fields(v[p[0]] * 100 + v[p[1]], v[p[2]], v[p[3]]);
    return true;
}

} // namespace sqafn_pg
