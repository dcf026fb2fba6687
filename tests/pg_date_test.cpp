// The PostgreSQL extension's conversion between PostgreSQL dates (days since
// 2000-01-01) and year, month and day, checked day by day against <chrono>
// over the years the library takes, and at the ends of PostgreSQL's range.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "../postgres/pg_date.hpp"
#include "sqafn_codec.h"

namespace {

using namespace std::chrono;

constexpr int32_t pg_epoch_from_unix = 10957; // days from 1970-01-01 to 2000-01-01

TEST(pg_date, agrees_with_chrono_from_year_0_to_9999)
{
    const sys_days first = year{0} / January / 1, last = year{9999} / December / 31;
    for (sys_days day = first; day <= last; day += days{1}) {
        const year_month_day ymd{day};
        const int32_t date = int32_t(day.time_since_epoch().count()) - pg_epoch_from_unix;
        int y, m, d;
        sqafn_pg::fields_from_date(date, y, m, d);
        ASSERT_EQ(y, int(ymd.year())) << date;
        ASSERT_EQ(m, int(unsigned(ymd.month()))) << date;
        ASSERT_EQ(d, int(unsigned(ymd.day()))) << date;
        ASSERT_EQ(sqafn_pg::date_from_fields(y, m, d), date) << y << "-" << m << "-" << d;
    }
}

// Every entry of the table of the years' first days, 0 to 10000, against the
// general form: the first day counted from 0000-01-01, and the month table's
// row of a leap year exactly where February has a 29th.
TEST(pg_date, keeps_the_first_day_of_every_year)
{
    using table = sqafn_pg::year_start_table;
    const int32_t day_zero = sqafn_pg::date_from_fields(0, 1, 1);
    for (int y = 0; y <= 10000; ++y) {
        const uint32_t entry = sqafn_pg::year_starts.of[y];
        ASSERT_EQ(int32_t(table::first_day(entry)), sqafn_pg::date_from_fields(y, 1, 1) - day_zero)
            << y;
        const bool leap =
            sqafn_pg::date_from_fields(y, 3, 1) - sqafn_pg::date_from_fields(y, 2, 1) == 29;
        ASSERT_EQ(table::row(entry), leap ? 366u : 0u) << y;
    }
}

// The direct packed form of every date the library takes is the codec's of its fields.
TEST(pg_date, packs_as_the_codec_does_from_year_0_to_9999)
{
    const sys_days first = year{0} / January / 1, last = year{9999} / December / 31;
    for (sys_days day = first; day <= last; day += days{1}) {
        const year_month_day ymd{day};
        const int32_t date = int32_t(day.time_since_epoch().count()) - pg_epoch_from_unix;
        sqa_date expected, packed;
        sqa_date_from_fields(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
                             &expected);
        sqafn_pg::packed_date_from_date(date, packed.bytes);
        ASSERT_EQ(std::memcmp(packed.bytes, expected.bytes, sizeof packed.bytes), 0) << date;
    }
}

// Reading a packed date directly agrees with the codec's fields, malformed
// nibbles included: every year pair with a fixed month and day, and every
// month and day pair with a fixed year.
TEST(pg_date, reads_packed_dates_as_the_codec_does)
{
    const unsigned char fixed[2][2] = {{0x20, 0x24}, {0x02, 0x29}};
    for (int half = 0; half < 2; ++half)
        for (int hi = 0; hi < 256; ++hi)
            for (int lo = 0; lo < 256; ++lo) {
                sqa_date packed;
                unsigned char* varied = packed.bytes + (half == 0 ? 0 : 2);
                unsigned char* kept = packed.bytes + (half == 0 ? 2 : 0);
                varied[0] = static_cast<unsigned char>(hi);
                varied[1] = static_cast<unsigned char>(lo);
                kept[0] = fixed[1 - half][0];
                kept[1] = fixed[1 - half][1];
                int y, m, d;
                const bool valid = sqa_date_to_fields(&packed, &y, &m, &d) != 0;
                int32_t date = 0;
                ASSERT_EQ(sqafn_pg::date_from_packed(packed.bytes, date), valid) << hi << " " << lo;
                if (valid) {
                    ASSERT_EQ(date, sqafn_pg::date_from_fields(y, m, d)) << hi << " " << lo;
                }
            }
}

// The fast form for months 1 to 12 gives the general one's date for every year
// and every day byte 00 to 99, also past the month's end.
TEST(pg_date, reads_every_year_month_and_day_as_the_general_form)
{
    for (int y = 0; y <= 9999; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 0; d <= 99; ++d) {
                const unsigned char packed[4] = {
                    static_cast<unsigned char>(sqafn_pg::bcd4.of[y / 100]),
                    static_cast<unsigned char>(sqafn_pg::bcd4.of[y % 100]),
                    static_cast<unsigned char>(sqafn_pg::bcd4.of[m]),
                    static_cast<unsigned char>(sqafn_pg::bcd4.of[d])};
                int32_t date = 0;
                ASSERT_TRUE(sqafn_pg::date_from_packed(packed, date));
                ASSERT_EQ(date, sqafn_pg::date_from_fields(y, m, d)) << y << "-" << m << "-" << d;
            }
}

// A result read from its argument gives date_from_packed's date, and is read so
// whenever it lies in the argument's month or in the next one of the same year
// other than after February: for the first and last day of every month of every
// year, results in the month, the next, the one before and another year, with
// every day byte in a few years and the bytes around the edges in the others.
TEST(pg_date, reads_a_result_near_its_argument_as_the_general_form)
{
    const auto byte = [](int v) { return static_cast<unsigned char>(sqafn_pg::bcd4.of[v]); };
    const unsigned char edges[] = {0x00, 0x01, 0x09, 0x0A, 0x10, 0x28, 0x29,
                                   0x30, 0x31, 0x32, 0x99, 0x9A, 0xA0, 0xFF};
    unsigned char every[256];
    for (int b = 0; b < 256; ++b) every[b] = static_cast<unsigned char>(b);
    for (int y = 0; y <= 9999; ++y) {
        const bool all_bytes =
            y == 0 || y == 1900 || y == 2000 || y == 2023 || y == 2024 || y == 9999;
        const unsigned char* days = all_bytes ? every : edges;
        const int day_count = all_bytes ? 256 : int(sizeof edges);
        for (int m = 1; m <= 12; ++m) {
            const int length =
                sqafn_pg::date_from_fields(m == 12 ? y + 1 : y, m == 12 ? 1 : m + 1, 1) -
                sqafn_pg::date_from_fields(y, m, 1);
            for (int d : {1, length}) {
                const unsigned char arg[4] = {byte(y / 100), byte(y % 100), byte(m), byte(d)};
                const int32_t arg_date = sqafn_pg::date_from_fields(y, m, d);
                // Same month, next month (next year after December), previous
                // month, and the same month of another year.
                const int ry[4] = {y, m == 12 ? (y + 1) % 10000 : y,
                                   m == 1 ? (y + 9999) % 10000 : y, (y + 1) % 10000};
                const int rm[4] = {m, m % 12 + 1, m == 1 ? 12 : m - 1, m};
                for (int k = 0; k < 4; ++k)
                    for (int i = 0; i < day_count; ++i) {
                        const unsigned char result[4] = {byte(ry[k] / 100), byte(ry[k] % 100),
                                                         byte(rm[k]), days[i]};
                        const bool decimal = (days[i] & 0x0F) <= 9 && days[i] >> 4 <= 9;
                        const bool near = decimal && (k == 0 || (k == 1 && m != 2 && m != 12));
                        int32_t date = 0, expected = 0;
                        ASSERT_EQ(sqafn_pg::date_near_packed(arg, arg_date, result, date), near)
                            << y << "-" << m << "-" << d << " " << k << " " << int(days[i]);
                        if (near) {
                            ASSERT_TRUE(sqafn_pg::date_from_packed(result, expected));
                            ASSERT_EQ(date, expected)
                                << y << "-" << m << "-" << d << " " << k << " " << int(days[i]);
                        }
                    }
            }
        }
    }
}

// Like PostgreSQL's date2j, a day outside its month counts on from the first.
TEST(pg_date, counts_days_past_the_end_of_a_month)
{
    for (int y : {0, 1900, 2000, 2023, 2024, 9999})
        for (int m = 1; m <= 12; ++m)
            for (int d = 0; d <= 40; ++d)
                EXPECT_EQ(sqafn_pg::date_from_fields(y, m, d),
                          sqafn_pg::date_from_fields(y, m, 1) + d - 1)
                    << y << "-" << m << "-" << d;
}

// The first and last days PostgreSQL's date holds: 4714-11-24 BC (year -4713)
// and 5874897-12-31.
TEST(pg_date, holds_the_ends_of_postgresqls_range)
{
    struct row {
        int32_t date;
        int y, m, d;
    } rows[] = {{-2451545, -4713, 11, 24},
                {2145031948, 5874897, 12, 31},
                {0, 2000, 1, 1},
                {-1, 1999, 12, 31}};
    for (const row& r : rows) {
        int y, m, d;
        sqafn_pg::fields_from_date(r.date, y, m, d);
        EXPECT_EQ(y, r.y) << r.date;
        EXPECT_EQ(m, r.m) << r.date;
        EXPECT_EQ(d, r.d) << r.date;
        EXPECT_EQ(sqafn_pg::date_from_fields(r.y, r.m, r.d), r.date);
    }
}

} // namespace
