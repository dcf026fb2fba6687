// Routines shared by several families: Gregorian calendar rules, checks of the
// timestamp text form, blank skipping and the number-text check (in ASCII and,
// as the _ebcdik twins, in EBCDIK), and comparison and rewriting of character
// and DECIMAL values. All are pure except check_time, which reads the host's
// leap-second flag afresh at each call. The calendar rules and the clearing of
// trailing digits run once per row in many functions, so they are inline here.
#pragma once

#include <cstdint>

#include "frame/packed_decimal.hpp"
#include "sqafn_layouts.h"

namespace sqafn {

// Gregorian (proleptic) leap years. A multiple of 100 is a leap year when it
// is a multiple of 16 as well, which for those years is the same as a multiple
// of 400.
constexpr bool is_leap_year(int year) noexcept
{
    return (year & 3) == 0 && (year % 100 != 0 || (year & 15) == 0);
}

namespace calendar_tables {
// Days of each month in a common year, and the days of the months before it;
// entry 0 stands for a month outside 1 to 12, which has no days and none
// before it.
inline constexpr uint8_t month_lengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
inline constexpr uint16_t days_before_month[13] = {0,   0,   31,  59,  90,  120, 151,
                                                   181, 212, 243, 273, 304, 334};
} // namespace calendar_tables

// The calendar routines take the 16-bit fields of their callers as int, the
// type the date functions compute in, so that no narrowing stands between a
// decoded date and its check.

// Days in a month of a year (month 1 to 12), 28 to 31; 0 for another month.
constexpr int days_in_month(int month, int year) noexcept
{
    unsigned m = static_cast<unsigned>(month) <= 12 ? static_cast<unsigned>(month) : 0;
    return calendar_tables::month_lengths[m] + ((m == 2) & is_leap_year(year));
}
int days_in_month_ebcdik(int16_t month, int16_t year) noexcept;

// 1 if the date exists (year 1 to 9999), else 0.
constexpr int check_date(int day, int month, int year) noexcept
{
    // A year or month below 1 fails as a large unsigned value.
    return static_cast<unsigned>(year - 1) <= 9998u && static_cast<unsigned>(month - 1) <= 11u &&
           day >= 1 && day <= days_in_month(month, year);
}
int check_date_ebcdik(int16_t day, uint16_t month, uint16_t year) noexcept;

// Day of the year, 1 to 366: the day plus the days of the months before it;
// a month outside 2 to 12 adds none. The month is looked up as days_in_month
// looks it up, so that a caller that has just checked the date shares it.
constexpr int day_of_year(int month, int day, int year) noexcept
{
    unsigned m = static_cast<unsigned>(month) <= 12 ? static_cast<unsigned>(month) : 0;
    return calendar_tables::days_before_month[m] + day + (m > 2 && is_leap_year(year) ? 1 : 0);
}

// 1 if hour <= 23, minute <= 59 and second <= 59, or second <= 61 when the host
// allows leap seconds; else 0.
int check_time(uint16_t hour, uint16_t minute, uint16_t second) noexcept;

// 1 if the 19 bytes of timestamp text hold digits at every digit position.
int check_timestamp_digits(const char* text) noexcept;
int check_timestamp_digits_ebcdik(const char* text) noexcept;

// 1 if the 19 bytes of timestamp text hold "-", "-", " ", ":", ":" in place.
int check_timestamp_separators(const char* text) noexcept;
int check_timestamp_separators_ebcdik(const char* text) noexcept;

// Moves start to the first non-blank byte of [start, end); 0 if there is none.
int skip_leading_blanks(const char*& start, const char* end) noexcept;
int skip_leading_blanks_ebcdik(const char*& start, const char* end) noexcept;

// Moves end back so that [start, end) ends with a non-blank byte; 0 if none.
int skip_trailing_blanks(const char* start, const char*& end) noexcept;
int skip_trailing_blanks_ebcdik(const char* start, const char*& end) noexcept;

// Syntax check of a number text: mode 1 digits only, mode 2 digits with one
// point and one exponent letter with an optional sign. 1 if acceptable.
int check_numeric_text(const char* start, const char* end, int mode) noexcept;
int check_numeric_text_ebcdik(const char* start, const char* end, int mode) noexcept;

// 1 if a sorts after b (bytewise, an extended equal prefix sorting after), else 2.
int compare_chars(const char* a, int16_t alen, const char* b, int16_t blen) noexcept;

// 1 if the magnitude of a is the greater, else 0; of equal magnitudes the one
// with the larger scale counts as the greater.
int compare_decimal_magnitude(const uint8_t* a, int ap, int as, const uint8_t* b, int bp,
                              int bs) noexcept;

// Writes the source digits and sign into the result at the result's own
// precision and scale (read from its head).
void copy_decimal_rescaled(sqa_decimal* result, const uint8_t* src, int sp, int ss) noexcept;

// Sets the last k digits of the value to 0, keeping its sign nibble; k is
// taken as at most the precision, and nothing changes for k <= 0.
void clear_fraction_digits(sqa_decimal* value, int k) noexcept;

// The same on packed digits, for 1 <= k <= precision: the nibble of the first
// cleared digit, whole bytes after it, then the high nibble of the last byte.
inline void clear_fraction_digits(packed_digits digits, int k) noexcept
{
    uint8_t* bytes = digits.bytes();
    int last = digits.byte_length() - 1;
    int first = digits.nibble_of(digits.precision() - k);
    int b = first >> 1;
    if (first & 1) bytes[b++] &= 0xF0;
    for (; b < last; ++b) bytes[b] = 0;
    bytes[last] &= 0x0F;
}

} // namespace sqafn
