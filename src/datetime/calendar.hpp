// Packed DATE and TIME values decoded into fields and written back, and the
// small pure calendar rules the date and time functions share beyond the
// shared routines of frame/global (weekday and day numbers, month steps).
// Everything here is inline and branch-light because it runs once per row.
#pragma once

#include <cstdint>
#include <cstring>

#include "frame/global.hpp"
#include "sqafn_layouts.h"

namespace sqafn {

// A decoded DATE. The fields are plain ints so that arithmetic on them (a
// year before 1, a month after 12) needs no casts; validity is checked apart.
struct civil_date {
    int year;
    int month;
    int day;
};

// A decoded TIME; the second may be 60 or 61 where the host allows leap seconds.
struct clock_time {
    int hour;
    int minute;
    int second;
};

namespace packed {

// Nonzero when any nibble of the word is above 9. Each nibble plus 6 reaches
// bit 4 of its byte lane exactly when the nibble is 10 to 15, and no lane can
// carry into the next, so the byte order of the word does not matter.
constexpr uint32_t any_nibble_above_nine(uint32_t word) noexcept
{
    uint32_t low = ((word & 0x0F0F0F0Fu) + 0x06060606u) & 0x10101010u;
    uint32_t high = (((word >> 4) & 0x0F0F0F0Fu) + 0x06060606u) & 0x10101010u;
    return low | high;
}

// The two decimal digits of one byte, tens in the high nibble.
constexpr int two_digits(uint8_t byte) noexcept { return (byte >> 4) * 10 + (byte & 0x0F); }

// A value 0 to 99 as one packed byte.
constexpr uint8_t pack_two_digits(int value) noexcept
{
    return static_cast<uint8_t>(((value / 10) << 4) | (value % 10));
}

// Tables of the two conversions above, one load per byte: the value of every
// byte, with not_decimal (bit 7 set) for one with a nibble above 9, and the
// packed byte of every value 0 to 99.
inline constexpr uint8_t not_decimal = 0xFF;
struct byte_tables {
    uint8_t value[256];
    uint8_t byte[100];
    constexpr byte_tables() : value(), byte()
    {
        for (int b = 0; b < 256; ++b)
            value[b] = (b >> 4) > 9 || (b & 0x0F) > 9
                           ? not_decimal
                           : static_cast<uint8_t>(two_digits(static_cast<uint8_t>(b)));
        for (int v = 0; v < 100; ++v) byte[v] = pack_two_digits(v);
    }
};
inline constexpr byte_tables bytes{};

} // namespace packed

// Decodes the four packed bytes YYYYMMDD. False when a nibble is not a decimal
// digit: such a date is as invalid as 2001-02-30. Reads exactly four bytes.
inline bool decode_date(const sqa_date& date, civil_date& out) noexcept
{
    const uint8_t* b = date.bytes;
    uint32_t word;
    std::memcpy(&word, b, 4);
    if (packed::any_nibble_above_nine(word)) return false;
    out.year = packed::two_digits(b[0]) * 100 + packed::two_digits(b[1]);
    out.month = packed::two_digits(b[2]);
    out.day = packed::two_digits(b[3]);
    return true;
}

// Decodes the three packed bytes HHMMSS; false on a nibble above 9.
inline bool decode_time(const sqa_time& time, clock_time& out) noexcept
{
    const uint8_t* b = time.bytes;
    uint32_t word = b[0] | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16;
    if (packed::any_nibble_above_nine(word)) return false;
    out.hour = packed::two_digits(b[0]);
    out.minute = packed::two_digits(b[1]);
    out.second = packed::two_digits(b[2]);
    return true;
}

// Writes a date of the years 1 to 9999 as its four packed bytes.
inline void encode_date(sqa_date& out, const civil_date& date) noexcept
{
    out.bytes[0] = packed::pack_two_digits(date.year / 100);
    out.bytes[1] = packed::pack_two_digits(date.year % 100);
    out.bytes[2] = packed::pack_two_digits(date.month);
    out.bytes[3] = packed::pack_two_digits(date.day);
}

// Writes a time as its three packed bytes.
inline void encode_time(sqa_time& out, const clock_time& time) noexcept
{
    out.bytes[0] = packed::pack_two_digits(time.hour);
    out.bytes[1] = packed::pack_two_digits(time.minute);
    out.bytes[2] = packed::pack_two_digits(time.second);
}

// ---- Gregorian rules (proleptic, year 1 on) -----------------------------------
// Leap years, month lengths, the validity of a date and the day of the year
// are the shared routines is_leap_year, days_in_month, check_date and
// day_of_year.

// Weekday number of day n of a year, 0 = Sunday to 6 = Saturday: the
// proleptic Gregorian rule on which 0001-01-01 is a Monday. Year >= 1.
constexpr int weekday_of_ordinal(int year, int n) noexcept
{
    // Unsigned, since both are positive: the divisions need no sign fix-ups;
    // y / 400 is taken as (y / 100) / 4 to share one division.
    unsigned y = static_cast<unsigned>(year - 1);
    unsigned centuries = y / 100;
    return static_cast<int>((y + y / 4 - centuries + centuries / 4 + static_cast<unsigned>(n)) % 7);
}

constexpr int weekday_number(const civil_date& d) noexcept
{
    return weekday_of_ordinal(d.year, day_of_year(d.month, d.day, d.year));
}

// Number of the day counted from 0001-01-01 (day 0); defined for any year >= 1,
// also 10000, so that day counts reaching one period past 9999 still work.
constexpr int32_t day_number(const civil_date& d) noexcept
{
    int32_t y = d.year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + day_of_year(d.month, d.day, d.year) - 1;
}

// True when date a lies before date b (by year, then month, then day).
constexpr bool is_before(const civil_date& a, const civil_date& b) noexcept
{
    if (a.year != b.year) return a.year < b.year;
    if (a.month != b.month) return a.month < b.month;
    return a.day < b.day;
}

// The date moved to the month after it (January of the next year after
// December), day unchanged.
constexpr civil_date next_month(civil_date d) noexcept
{
    if (++d.month > 12) {
        d.month = 1;
        ++d.year;
    }
    return d;
}

// The date moved to the month before it (December of the previous year before
// January), day unchanged.
constexpr civil_date previous_month(civil_date d) noexcept
{
    if (--d.month < 1) {
        d.month = 12;
        --d.year;
    }
    return d;
}

// A valid DATE as its packed bytes read: the century and the year within it
// (the two year bytes), month, day and the length of the month.
struct date_fields {
    int century;
    int year_of_century;
    int month;
    int day;
    int month_length;

    constexpr int year() const noexcept { return century * 100 + year_of_century; }
};

// Reads the four packed bytes YYYYMMDD through one table load each and checks
// the date as read_date does: every nibble decimal, year 1 to 9999, month 1 to
// 12, day 1 to the month's length. The leap year rule on the split year needs
// no division: 100 * c + y is a multiple of 4 when y is, of 100 when y is 0,
// and then of 400 when c is a multiple of 4. Reads exactly four bytes.
inline bool read_date_fields(const sqa_date* date, date_fields& out) noexcept
{
    const uint8_t* value = packed::bytes.value;
    const uint8_t* b = date->bytes;
    int c = value[b[0]], y = value[b[1]], m = value[b[2]], d = value[b[3]];
    if ((c | y | m | d) & 0x80) return false;
    if ((c | y) == 0 || static_cast<unsigned>(m - 1) > 11u || d < 1) return false;
    bool leap = (y & 3) == 0 && (y != 0 || (c & 3) == 0);
    int length = calendar_tables::month_lengths[m] + (m == 2 && leap);
    if (d > length) return false;
    out = {c, y, m, d, length};
    return true;
}

// Tables that check a packed DATE and find its weekday straight from its
// bytes, one load per byte. The weekday, 0 = Sunday to 6 = Saturday, of
// year Y = 100 * C + y, month m and day d is
//   (Y + Y/4 - Y/100 + Y/400 + t[m] + d) mod 7 = (5C + C/4 + y + y/4 + t[m] + d) mod 7
// (124 is 5 modulo 7, and Y/4 = 25C + y/4), where t[m] counts the days of
// the months before m, one less in January and February of a leap year. So
// the century byte, the year byte and the month byte each give one term
// modulo 7, and the day byte its value.
namespace packed_date {

// The weekday term of a date's year, and whether the year is a leap year or
// none at all (year 0, a nibble above 9). The bits come from the table
// entries by shifts, not by further loads: the entry point's answer waits on
// this chain.
struct year_entry {
    unsigned leap;
    unsigned none;
    int term;
};

// The length of a date's month (0 for a byte that is no month 1 to 12) and its
// weekday term.
struct month_entry {
    int length;
    int term;
};

// The leap year rule on a century and a year byte, each in one of four classes
// (0 not a multiple of 4, 1 a multiple of 4 above 0, 2 zero, 3 not decimal):
// year 0 and a nibble above 9 are no year, and a year 00 of a century is a leap
// year when the century is a multiple of 4.
constexpr bool no_year(int century_class, int year_class) noexcept
{
    return year_class == 3 || century_class == 3 || (year_class == 2 && century_class == 2);
}
constexpr bool leap_year(int century_class, int year_class) noexcept
{
    return !no_year(century_class, year_class) &&
           (year_class == 1 || (year_class == 2 && century_class == 1));
}

struct tables {
    // Per century and per year byte: the term modulo 7 times 16, plus the
    // class of the byte for the leap year rule, for the century in bits 0 and
    // 1 and for the year of the century in bits 2 and 3. The sum of the two
    // entries carries the sum of the terms above bit 4 and, below it, the
    // index of the pair's bit in the masks leap and none.
    uint8_t century[256];
    uint8_t year[256];
    uint16_t leap, none;
    // Per month byte in a common year: the month's length times 8 plus its
    // term, 0 for a byte that is no month 1 to 12; bit 8 for January and
    // February (a day less in a leap year) and bit 9 for February (a day more
    // in a leap year).
    uint16_t month[256];
    // The value of a day byte (not_decimal for a nibble above 9) and the
    // byte of a day 0 to 31: the copies of packed::bytes that a date needs,
    // here so that one base address reaches every table.
    uint8_t day[256];
    uint8_t day_byte[32];
    // (n mod 7) + 1 for n below 64: the days to the wanted weekday; and the
    // byte of day d moved on by as many days, looked up from n and d at once.
    uint8_t step[64];
    uint8_t stepped_day_byte[64][32];

    constexpr tables()
        : century(), year(), leap(), none(), month(), day(), day_byte(), step(), stepped_day_byte()
    {
        constexpr uint8_t terms[13] = {0, 0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
        for (int b = 0; b < 256; ++b) {
            int v = packed::bytes.value[b];
            bool decimal = v != packed::not_decimal;
            day[b] = static_cast<uint8_t>(v);
            int group = !decimal ? 3 : v == 0 ? 2 : v % 4 == 0 ? 1 : 0;
            century[b] = static_cast<uint8_t>((decimal ? (5 * v + v / 4) % 7 : 0) << 4 | group);
            year[b] = static_cast<uint8_t>((decimal ? (v + v / 4) % 7 : 0) << 4 | group << 2);
            if (decimal && v >= 1 && v <= 12)
                month[b] = static_cast<uint16_t>(calendar_tables::month_lengths[v] << 3 |
                                                 (terms[v] + 7 - (v <= 2)) % 7 | (v <= 2) << 8 |
                                                 (v == 2) << 9);
        }
        for (int y = 0; y < 4; ++y)
            for (int c = 0; c < 4; ++c) {
                leap = static_cast<uint16_t>(leap | leap_year(c, y) << (y << 2 | c));
                none = static_cast<uint16_t>(none | no_year(c, y) << (y << 2 | c));
            }
        for (int d = 0; d < 32; ++d) day_byte[d] = packed::bytes.byte[d];
        for (int n = 0; n < 64; ++n) {
            step[n] = static_cast<uint8_t>(n % 7 + 1);
            for (int d = 0; d < 32; ++d) stepped_day_byte[n][d] = packed::bytes.byte[d + step[n]];
        }
    }
};
inline constexpr tables table{};

// The year of a date's first two bytes.
constexpr year_entry year_of(const uint8_t* bytes) noexcept
{
    unsigned sum = table.century[bytes[0]] + table.year[bytes[1]];
    unsigned bit = sum & 15;
    return {table.leap >> bit & 1u, table.none >> bit & 1u, static_cast<int>(sum >> 4)};
}

// The length and weekday term of a date's month within its year.
constexpr month_entry month_of(const year_entry& year, uint8_t month_byte) noexcept
{
    unsigned m = table.month[month_byte];
    return {static_cast<int>((m >> 3 & 31) + (year.leap & m >> 9)),
            static_cast<int>((m & 7) - (year.leap & m >> 8))};
}

// True when a day's value (not_decimal for a nibble above 9) lies from 1 to
// the month's length, which is 0 for a byte that is no month.
constexpr bool day_in_month(int day, int length) noexcept
{
    return static_cast<unsigned>(day - 1) < static_cast<unsigned>(length);
}

// The four bytes of a DATE with its day byte replaced, as one word, so that
// a result in the month of its argument is written in one store.
inline void write_with_day(const sqa_date* date, uint8_t day_byte, sqa_date* result) noexcept
{
    uint8_t bytes[4];
    std::memcpy(bytes, date->bytes, 4);
    bytes[3] = day_byte;
    std::memcpy(result->bytes, bytes, 4);
}

} // namespace packed_date

// Decodes and validates a DATE argument; false for a date that does not exist
// or is not decimal.
inline bool read_date(const sqa_date* date, civil_date& out) noexcept
{
    date_fields f;
    if (!read_date_fields(date, f)) return false;
    out = {f.year(), f.month, f.day};
    return true;
}

// Decodes and validates a TIME argument through the shared check_time, which
// reads the host's leap-second flag only when the second is above 59.
inline bool read_time(const sqa_time* time, clock_time& out) noexcept
{
    return decode_time(*time, out) &&
           check_time(static_cast<uint16_t>(out.hour), static_cast<uint16_t>(out.minute),
                      static_cast<uint16_t>(out.second)) != 0;
}

} // namespace sqafn
