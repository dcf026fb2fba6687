// Routines shared by several families: Gregorian calendar rules, checks of the
// timestamp text form, blank skipping and the number-text check (in ASCII and,
// as the _ebcdik twins, in EBCDIK), and comparison and rewriting of character
// and DECIMAL values. All are pure except check_time, which reads the host's
// leap-second flag afresh at each call.
#pragma once

#include <cstdint>

#include "sqafn_layouts.h"

namespace sqafn {

// Days in a month of a year (month 1 to 12), 28 to 31.
int days_in_month(int16_t month, int16_t year) noexcept;
int days_in_month_ebcdik(int16_t month, int16_t year) noexcept;

// 1 if the date exists (year 1 to 9999), else 0.
int check_date(int16_t day, uint16_t month, uint16_t year) noexcept;
int check_date_ebcdik(int16_t day, uint16_t month, uint16_t year) noexcept;

// Day of the year, 1 to 366.
int day_of_year(uint16_t month, uint16_t day, uint16_t year) noexcept;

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

// Sets the last k digits of the value to 0, keeping its sign nibble.
void clear_fraction_digits(sqa_decimal* value, int k) noexcept;

} // namespace sqafn
