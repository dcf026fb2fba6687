// The shared calendar, text and DECIMAL routines, called directly.
#include <gtest/gtest.h>

#include <string>

#include "frame/global.hpp"
#include "harness.hpp"
#include "sqahost_control.h"

using namespace sqafn;
using sqatest::bytes;
using sqatest::dec_bytes;
using sqatest::hex;

namespace {

// Maps only the blank, the separators, the number signs, E, e and the digits. Every other byte
// passes through with its ASCII value, so an 'x' or 'A' in a row is still no digit in the
// converted text, where digits are F0 to F9. One byte gives one byte, so offsets hold in both
// codes.
std::string ebcdik(std::string_view ascii)
{
    // The code values the routines test, ASCII to EBCDIK.
    std::string out;
    for (char c : ascii) {
        switch (c) {
        case ' ': out += '\x40'; break;
        case '-': out += '\x60'; break;
        case ':': out += '\x7A'; break;
        case '.': out += '\x4B'; break;
        case '+': out += '\x4E'; break;
        case 'E': out += '\xC5'; break;
        case 'e': out += '\x65'; break;
        default: out += (c >= '0' && c <= '9') ? char(0xF0 + (c - '0')) : c;
        }
    }
    return out;
}

} // namespace

TEST(calendar, days_in_month_follows_the_gregorian_rule)
{
    // The years divisible by 100 decide the rule: 1900 and 100 are not divisible by 400 and give
    // 28 days, 2000 and 400 are and give 29.
    struct row {
        int month, year, days;
    } rows[] = {{2, 1900, 28}, {2, 2000, 29},  {2, 2024, 29}, {2, 2023, 28}, {4, 2024, 30},
                {1, 1, 31},    {12, 9999, 31}, {2, 4, 29},    {2, 400, 29},  {2, 100, 28}};
    for (auto r : rows) {
        EXPECT_EQ(days_in_month(int16_t(r.month), int16_t(r.year)), r.days)
            << r.month << "/" << r.year;
        EXPECT_EQ(days_in_month_ebcdik(int16_t(r.month), int16_t(r.year)), r.days);
    }
}

TEST(calendar, check_date_bounds)
{
    // The year is valid from 1 to 9999, so 0 and 10000 are the nearest refusals. 29 February 1900
    // fails because 1900 has no leap day.
    struct row {
        int d, m, y, ok;
    } rows[] = {{29, 2, 1900, 0}, {29, 2, 2000, 1}, {0, 1, 2000, 0},  {1, 13, 2000, 0},
                {1, 0, 2000, 0},  {1, 1, 0, 0},     {1, 1, 10000, 0}, {31, 12, 9999, 1},
                {1, 1, 1, 1},     {31, 4, 2024, 0}, {-1, 1, 2000, 0}, {32, 1, 2000, 0}};
    for (auto r : rows) {
        SCOPED_TRACE(std::to_string(r.y) + "-" + std::to_string(r.m) + "-" + std::to_string(r.d));
        EXPECT_EQ(check_date(int16_t(r.d), uint16_t(r.m), uint16_t(r.y)), r.ok);
        EXPECT_EQ(check_date_ebcdik(int16_t(r.d), uint16_t(r.m), uint16_t(r.y)), r.ok);
    }
}

TEST(calendar, day_of_year)
{
    // Arguments are month, day, year. In 2024 the months before March have 31 + 29 = 60 days, so 1
    // March is day 61; in 2023 it is day 60.
    EXPECT_EQ(day_of_year(3, 1, 2024), 61);
    EXPECT_EQ(day_of_year(3, 1, 2023), 60);
    EXPECT_EQ(day_of_year(12, 31, 2023), 365);
    EXPECT_EQ(day_of_year(12, 31, 2024), 366);
    EXPECT_EQ(day_of_year(1, 15, 1999), 15);
    // Month 0 is not refused: no month lies before it, so the day comes back unchanged.
    EXPECT_EQ(day_of_year(0, 15, 1999), 15);
}

// The table forms of the calendar rules against the rules read plainly, for
// every year around the valid range and months and days beyond their ranges.
TEST(calendar, routines_agree_with_the_plain_rules_everywhere)
{
    auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    auto length = [&](int m, int y) {
        static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (m == 2) return leap(y) ? 29 : 28;
        // The range test stands before the index, so months such as -1 or 14 expect 0 days and
        // never read outside the table.
        return m >= 1 && m <= 12 ? days[m - 1] : 0;
    };
    for (int y = 0; y <= 10000; ++y) {
        int before = 0; // days of the months before m; none outside 1 to 12
        for (int m = -1; m <= 14; ++m) {
            // A fatal assertion ends the test at the first mismatch; with over five million dates
            // below, one wrong rule would otherwise flood the output.
            ASSERT_EQ(days_in_month(int16_t(m), int16_t(y)), length(m, y)) << y << "/" << m;
            for (int d = -1; d <= 32; ++d) {
                bool exists =
                    y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= length(m, y);
                // Month -1 arrives as 65535 because the parameter is unsigned, and must still be
                // refused. The day keeps its sign.
                ASSERT_EQ(check_date(int16_t(d), uint16_t(m), uint16_t(y)), exists ? 1 : 0)
                    << y << "-" << m << "-" << d;
                // day_of_year is given unsigned values throughout, so negative months and days
                // have no plain result to compare with.
                if (m >= 0 && d >= 0) {
                    // It does not validate: day 32 just counts on, and months 13 and 14 add no
                    // days of earlier months. For month 3 of 2024 the sum before is 60, so day 1
                    // expects 61.
                    ASSERT_EQ(day_of_year(uint16_t(m), uint16_t(d), uint16_t(y)),
                              (m <= 12 ? before : 0) + d)
                        << y << "-" << m << "-" << d;
                }
            }
            // Added only after month m has been checked, so the sum covers the months strictly
            // before it.
            if (m >= 1 && m <= 12) before += length(m, y);
        }
    }
}

TEST(calendar, check_time_reads_the_leap_second_flag_at_each_call)
{
    // The leap second flag is host state that outlives a test, so it is reset here and again at
    // the end to keep other tests independent of this one.
    sqa_host_reset();
    EXPECT_EQ(check_time(23, 59, 59), 1);
    EXPECT_EQ(check_time(0, 0, 0), 1);
    EXPECT_EQ(check_time(23, 59, 60), 0);
    EXPECT_EQ(check_time(24, 0, 0), 0);
    EXPECT_EQ(check_time(23, 60, 0), 0);
    // With the flag on, seconds 60 and 61 are accepted and 62 is not; the limits for hour and
    // minute stay as they were.
    sqa_host_set_leap_seconds(1);
    EXPECT_EQ(check_time(23, 59, 60), 1);
    EXPECT_EQ(check_time(23, 59, 61), 1);
    EXPECT_EQ(check_time(23, 59, 62), 0);
    EXPECT_EQ(check_time(24, 0, 0), 0);
    EXPECT_EQ(check_time(12, 60, 30), 0);
    // Switching the flag off must show in the very next call, which a value remembered from an
    // earlier call would fail.
    sqa_host_set_leap_seconds(0);
    EXPECT_EQ(check_time(23, 59, 60), 0);
    sqa_host_reset();
}

TEST(timestamp_text, digits_and_separators_in_both_codes)
{
    // Each faulty row breaks either a digit or a separator, and the other check must still answer
    // 1, so neither routine may look at the other's positions.
    struct row {
        const char* text;
        int digits, separators;
    } rows[] = {
        {"2024-03-09 23:59:07", 1, 1}, {"2024/03/09 23:59:07", 1, 0}, {"2024-03-09T23:59:07", 1, 0},
        {"2024-03-09 23.59:07", 1, 0}, {"20x4-03-09 23:59:07", 0, 1}, {"2024-03-09 23:59:0 ", 0, 1},
        {"2024-0A-09 23:59:07", 0, 1},
    };
    for (auto r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(check_timestamp_digits(r.text), r.digits);
        EXPECT_EQ(check_timestamp_separators(r.text), r.separators);
        std::string e = ebcdik(r.text);
        EXPECT_EQ(check_timestamp_digits_ebcdik(e.data()), r.digits);
        EXPECT_EQ(check_timestamp_separators_ebcdik(e.data()), r.separators);
        // Each code's routine refuses the other code's text.
        EXPECT_EQ(check_timestamp_digits_ebcdik(r.text), 0);
    }
}

TEST(number_text, blank_skipping)
{
    for (bool twin : {false, true}) {
        SCOPED_TRACE(twin ? "EBCDIK" : "ASCII");
        std::string t = twin ? ebcdik("  12 3  ") : std::string("  12 3  ");
        const char* s = t.data();
        const char* e = t.data() + t.size();
        // The routine moves the pointer itself and returns 1 when a non-blank byte is left. Here
        // it stops at offset 2, on the '1'.
        EXPECT_EQ(twin ? skip_leading_blanks_ebcdik(s, e) : skip_leading_blanks(s, e), 1);
        EXPECT_EQ(s - t.data(), 2);
        EXPECT_EQ(twin ? skip_trailing_blanks_ebcdik(s, e) : skip_trailing_blanks(s, e), 1);
        // The end moves from 8 back to 6, just behind the '3'; the blank inside the number stays.
        EXPECT_EQ(e - t.data(), 6);

        std::string blanks = twin ? ebcdik("   ") : std::string("   ");
        s = blanks.data();
        e = blanks.data() + 3;
        EXPECT_EQ(twin ? skip_leading_blanks_ebcdik(s, e) : skip_leading_blanks(s, e), 0);
        EXPECT_EQ(s, e);
        // The leading skip has run s up to the end, so it is set back to give the trailing skip
        // the whole range again.
        s = blanks.data();
        EXPECT_EQ(twin ? skip_trailing_blanks_ebcdik(s, e) : skip_trailing_blanks(s, e), 0);
        EXPECT_LE(e, s) << "no non-blank byte leaves an empty range";
    }
}

TEST(number_text, check_numeric_text_modes)
{
    // Mode 1 takes digits only; mode 2 also takes one point and an exponent. An exponent mark
    // needs a digit after it, but nothing is required before it, so "e5", "." and the empty text
    // pass. A sign is accepted only directly behind the mark, hence "-1" fails.
    struct row {
        const char* text;
        int mode, ok;
    } rows[] = {
        {"1.5e+3", 2, 1}, {"1e", 2, 0},  {"1e+", 2, 0}, {"1.2.3", 2, 0}, {"1e3.5", 2, 0},
        {"1e2e3", 2, 0},  {"12a", 2, 0}, {".", 2, 1},   {"e5", 2, 1},    {"1.", 2, 1},
        {"1E-7", 2, 1},   {"1e-", 2, 0}, {"-1", 2, 0},  {"", 2, 1},      {"123", 1, 1},
        {"1.0", 1, 0},    {"", 1, 1},    {"1e5", 1, 0}, {"12 3", 1, 0},  {"1e+5", 2, 1},
    };
    for (auto r : rows) {
        SCOPED_TRACE(std::string(r.text) + " mode " + std::to_string(r.mode));
        std::string t = r.text;
        EXPECT_EQ(check_numeric_text(t.data(), t.data() + t.size(), r.mode), r.ok);
        std::string e = ebcdik(t);
        EXPECT_EQ(check_numeric_text_ebcdik(e.data(), e.data() + e.size(), r.mode), r.ok);
    }
    // The EBCDIK twin takes C5 for E, not the ASCII 45.
    std::string mixed = "\xF1\x45\xF5";
    EXPECT_EQ(check_numeric_text_ebcdik(mixed.data(), mixed.data() + 3, 2), 0);
}

TEST(compare, chars_sort_bytewise_with_longer_after_equal_prefix)
{
    // 1 means that a sorts after b; 2 covers both less and equal. FF sorting after 'a' shows that
    // bytes compare as unsigned.
    struct row {
        std::string a, b;
        int result;
    } rows[] = {{"ab", "ab ", 2}, {"b", "ab", 1},   {"ab", "ab", 2},  {"", "", 2},
                {"a", "", 1},     {"\xFF", "a", 1}, {"abc", "abd", 2}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.a + "|" + r.b);
        EXPECT_EQ(compare_chars(r.a.data(), int16_t(r.a.size()), r.b.data(), int16_t(r.b.size())),
                  r.result);
    }
}

TEST(compare, decimal_magnitude)
{
    // 1 means that a counts as greater, 0 that it does not. For equal values the layout can
    // decide: 1.50 at scale 2 against 1.5 at scale 1 gives 1 and the swap gives 0, while 12.5 at
    // precisions 4 and 3 gives 0 both ways.
    struct row {
        const char* a;
        int ap, as;
        const char* b;
        int bp, bs;
        int result;
        int a_sign = -1, b_sign = -1;
    } rows[] = {
        {"1.50", 5, 2, "1.5", 5, 1, 1},        {"1.5", 5, 1, "1.50", 5, 2, 0},
        {"012.5", 4, 1, "12.5", 3, 1, 0},      {"12.5", 3, 1, "012.5", 4, 1, 0},
        {"5", 3, 0, "5", 3, 0, 1, 0xF, 0xC}, // equal heads compare the sign nibble too
        {"5", 3, 0, "5", 3, 0, 0, 0xC, 0xF},   {"-7", 3, 0, "6", 3, 0, 1}, // magnitudes only
        {"100", 5, 0, "99.99", 6, 2, 1},       {"99.99", 6, 2, "100", 5, 0, 0},
        {"0.001", 4, 3, "0.01", 3, 2, 0},      {"0.125", 3, 3, "0.12", 2, 2, 1},
        {"3.14159", 10, 5, "3.1416", 9, 4, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.a) + " vs " + r.b);
        bytes a = dec_bytes(r.a, r.ap, r.as, r.a_sign), b = dec_bytes(r.b, r.bp, r.bs, r.b_sign);
        // The packed digits start behind a two-byte head, which is skipped here; precision and
        // scale are passed separately.
        EXPECT_EQ(compare_decimal_magnitude(a.data() + 2, r.ap, r.as, b.data() + 2, r.bp, r.bs),
                  r.result);
    }
}

TEST(decimal, copy_rescaled_places_digits_at_the_result_scale)
{
    // For -1.5 into precision 5 and scale 3 the digits become 01500, packed with the sign as 01 50
    // 0D. An even precision gets a zero nibble in front. The sign nibble is copied as it is, so F
    // and A are not turned into C.
    struct row {
        const char* src;
        int sp, ss;
        int rp, rs;
        const char* expected;
        int sign = -1;
    } rows[] = {
        {"-1.5", 2, 1, 5, 3, "01 50 0D"}, {"12.5", 3, 1, 3, 1, "12 5C"},
        {"7", 1, 0, 6, 2, "00 00 70 0C"}, {"0.125", 3, 3, 6, 4, "00 01 25 0F", 0xF},
        {"9", 1, 0, 2, 0, "00 9A", 0xA},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.src);
        bytes src = dec_bytes(r.src, r.sp, r.ss, r.sign);
        // The result must carry its precision and scale before the call, since only those of the
        // source are passed.
        sqatest::area res = sqatest::dec_result(r.rp, r.rs);
        copy_decimal_rescaled(reinterpret_cast<sqa_decimal*>(res.data()), src.data() + 2, r.sp,
                              r.ss);
        bytes got = res.content();
        EXPECT_EQ(hex(bytes(got.begin() + 2, got.end())), r.expected);
        EXPECT_TRUE(res.guards_intact());
    }
}

TEST(decimal, copy_rescaled_never_writes_outside_a_too_small_result)
{
    bytes src = dec_bytes("12345.678", 8, 3);
    // Precision 3 with scale 1 has room for two integer digits where the source has five. Only the
    // bounds are checked, not which digits end up in the result.
    sqatest::area res = sqatest::dec_result(3, 1);
    copy_decimal_rescaled(reinterpret_cast<sqa_decimal*>(res.data()), src.data() + 2, 8, 3);
    EXPECT_TRUE(res.guards_intact());
    // Two head bytes and two bytes for three digits and the sign.
    EXPECT_EQ(res.size(), 4u);
}

TEST(decimal, clear_fraction_digits_in_place)
{
    // k counts digits from the right, whatever the scale. They are zeroed without rounding:
    // 123.45678 with k = 4 becomes 123.40000, not 123.5. The sign nibble stays even when all
    // digits become zero, so 0.999 with sign D ends as 00 0D.
    struct row {
        const char* value;
        int p, s, k;
        const char* expected;
        int sign = -1;
    } rows[] = {
        {"12.5", 3, 1, 1, "12 0C"},
        {"12.34", 4, 2, 2, "01 20 0C"},
        {"12.34", 4, 2, 1, "01 23 0C"},
        {"-987.654", 6, 3, 3, "09 87 00 0D"},
        {"123.45678", 8, 5, 4, "01 23 40 00 0F", 0xF},
        {"1", 1, 0, 1, "0C"},
        {"12", 2, 0, 2, "00 0C"},
        {"0.999", 3, 3, 3, "00 0D", -1},
        {"5.5", 2, 1, 9, "00 0C"}, // k above the precision clears every digit, no more
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.value) + " k=" + std::to_string(r.k));
        const char* v = r.value;
        // An expected result ending in 0D also sets the sign of the input, which is how the
        // unsigned text 0.999 is packed as negative.
        bytes b = dec_bytes(v, r.p, r.s,
                            std::string(r.expected).find("0D") != std::string::npos ? 0xD : r.sign);
        // The routine works in place, so the value is put into a guarded area where a write beyond
        // it would show.
        sqatest::area a(b);
        clear_fraction_digits(reinterpret_cast<sqa_decimal*>(a.data()), r.k);
        bytes got = a.content();
        EXPECT_EQ(hex(bytes(got.begin() + 2, got.end())), r.expected);
        EXPECT_TRUE(a.guards_intact());
    }
}
