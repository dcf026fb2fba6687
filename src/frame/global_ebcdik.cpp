// EBCDIK twins of the shared text routines, and check_time, which both the
// ASCII and the EBCDIK date-time functions use.
#include <cstring>

#include "frame/global.hpp"
#include "frame/text_codes.hpp"
#include "sqafn_host.h"

namespace sqafn {

// The calendar has no code values; the twins answer as the ASCII routines do.
int days_in_month_ebcdik(int16_t month, int16_t year) noexcept
{
    return days_in_month(month, year);
}

int check_date_ebcdik(int16_t day, uint16_t month, uint16_t year) noexcept
{
    return check_date(day, month, year);
}

int check_time(uint16_t hour, uint16_t minute, uint16_t second) noexcept
{
    if (hour <= 23 && minute <= 59 && second <= 59) return 1;
    // Seconds 60 and 61 only when the host allows leap seconds; the flag is
    // read afresh, since the server may change it between calls.
    return zr10[SQA_CONFIG_LEAP_SECONDS] == 'Y' && hour <= 23 && minute <= 59 && second <= 61;
}

int check_timestamp_digits_ebcdik(const char* text) noexcept
{
    return text_rules::check_timestamp_digits<ebcdik_codes>(text);
}

int check_timestamp_separators_ebcdik(const char* text) noexcept
{
    return text_rules::check_timestamp_separators<ebcdik_codes>(text);
}

int skip_leading_blanks_ebcdik(const char*& start, const char* end) noexcept
{
    return text_rules::skip_leading_blanks<ebcdik_codes>(start, end);
}

int skip_trailing_blanks_ebcdik(const char* start, const char*& end) noexcept
{
    return text_rules::skip_trailing_blanks<ebcdik_codes>(start, end);
}

int check_numeric_text_ebcdik(const char* start, const char* end, int mode) noexcept
{
    return text_rules::check_numeric_text<ebcdik_codes>(start, end, mode);
}

} // namespace sqafn
