// NEXT_DAY, LAST_DAY and DAYNAME against the routines they replaced, kept here
// as the reference: the date decoded field by field, checked, its weekday from
// the day of the year, and every byte of the result packed again (for DAYNAME
// the whole result area, so that nothing is written past the name). All are called
// with the same frame on every date of the years 1 to 9999 (and days 29 to 31
// of every month, which do not all exist), on every weekday argument 0 to 8,
// and on every pair of month and day bytes and of year bytes, malformed
// nibbles included; result, indicator, SQLSTATE and message must agree byte
// for byte, with overflow as an error and as a null.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "datetime/calendar.hpp"
#include "frame/call_frame.hpp"
#include "sqafn.h"
#include "sqahost_control.h"

namespace reference {

using namespace sqafn;

struct date {
    int year, month, day;
};

bool decode(const sqa_date& in, date& out)
{
    const uint8_t* b = in.bytes;
    for (int i = 0; i < 4; ++i)
        if ((b[i] >> 4) > 9 || (b[i] & 0x0F) > 9) return false;
    auto two = [](uint8_t x) { return (x >> 4) * 10 + (x & 0x0F); };
    out = {two(b[0]) * 100 + two(b[1]), two(b[2]), two(b[3])};
    return check_date(out.day, out.month, out.year) != 0;
}

void encode(sqa_date& out, const date& d)
{
    auto pack = [](int v) { return uint8_t(((v / 10) << 4) | (v % 10)); };
    out.bytes[0] = pack(d.year / 100);
    out.bytes[1] = pack(d.year % 100);
    out.bytes[2] = pack(d.month);
    out.bytes[3] = pack(d.day);
}

int weekday(const date& d)
{
    unsigned y = unsigned(d.year - 1), centuries = y / 100;
    unsigned n = unsigned(day_of_year(d.month, d.day, d.year));
    return int((y + y / 4 - centuries + centuries / 4 + n) % 7);
}

void next_day(const sqa_date* in, const int32_t* weekday_arg, sqa_date* result,
              const sqa_ind* date_ind, const sqa_ind* weekday_ind, sqa_ind* ind, char* state,
              sqa_message* message)
{
    call_frame call(ind, state, message, "NEXT_DAY");
    if (call.any_null(date_ind, weekday_ind)) return;
    if (*weekday_arg < 1 || *weekday_arg > 7) return call.invalid_argument(2);
    date d;
    if (!decode(*in, d)) return call.invalid_argument(1);
    int current = weekday(d) + 1;
    d.day += current < *weekday_arg ? *weekday_arg - current : *weekday_arg - current + 7;
    int length = days_in_month(d.month, d.year);
    if (d.day > length) {
        d.day -= length;
        if (d.month == 12 && d.year == 9999) return call.overflow();
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
    encode(*result, d);
}

void last_day(const sqa_date* in, sqa_date* result, const sqa_ind* date_ind, sqa_ind* ind,
              char* state, sqa_message* message)
{
    call_frame call(ind, state, message, "LAST_DAY");
    if (call.any_null(date_ind)) return;
    date d;
    if (!decode(*in, d)) return call.invalid_argument(1);
    result->bytes[0] = in->bytes[0];
    result->bytes[1] = in->bytes[1];
    result->bytes[2] = in->bytes[2];
    result->bytes[3] = uint8_t(((days_in_month(d.month, d.year) / 10) << 4) |
                               (days_in_month(d.month, d.year) % 10));
}

void day_name(const sqa_date* in, sqa_varchar* result, const sqa_ind* date_ind, sqa_ind* ind,
              char* state, sqa_message* message)
{
    static const char* const names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    call_frame call(ind, state, message, "DAYNAME");
    if (call.any_null(date_ind)) return;
    date d;
    if (!decode(*in, d)) return call.invalid_argument(1);
    const char* name = names[weekday(d)];
    uint16_t n = uint16_t(std::strlen(name));
    std::memcpy(&result->length, &n, 2);
    std::memcpy(result->data, name, n);
}

} // namespace reference

namespace {

// Everything a call writes, from areas that start with the same marks.
struct outcome {
    sqa_date result{{0xEE, 0xEE, 0xEE, 0xEE}};
    sqa_ind ind = 0x5555;
    char state[5] = {'?', '?', '?', '?', '?'};
    sqa_message message{};

    outcome() { std::memset(&message, 0xAB, sizeof message); }
    bool operator==(const outcome& o) const
    {
        return std::memcmp(result.bytes, o.result.bytes, 4) == 0 && ind == o.ind &&
               std::memcmp(state, o.state, 5) == 0 && message.length == o.message.length &&
               std::memcmp(message.text, o.message.text, sizeof message.text) == 0;
    }
};

std::string show(const sqa_date& d, int weekday)
{
    char b[48];
    std::snprintf(b, sizeof b, "%02X%02X%02X%02X weekday %d", d.bytes[0], d.bytes[1], d.bytes[2],
                  d.bytes[3], weekday);
    return b;
}

class date_step_differential : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        sqa_host_reset();
        sqa_host_set_overflow_error(GetParam());
    }
    void TearDown() override { sqa_host_reset(); }

    // Both functions, both ways, on one date; counts and shows mismatches.
    void compare(const sqa_date& d, int weekday_from, int weekday_to)
    {
        const sqa_ind zero = 0;
        for (int w = weekday_from; w <= weekday_to; ++w) {
            int32_t weekday = w;
            outcome got, want;
            p_f_sqa_fnextday(&d, &weekday, &got.result, &zero, &zero, &got.ind, got.state, nullptr,
                             nullptr, &got.message);
            reference::next_day(&d, &weekday, &want.result, &zero, &zero, &want.ind, want.state,
                                &want.message);
            if (!(got == want) && ++failures_ <= 5) ADD_FAILURE() << "NEXT_DAY " << show(d, w);
        }
        outcome got, want;
        p_f_sqa_flastday(&d, &got.result, &zero, &got.ind, got.state, nullptr, nullptr,
                         &got.message);
        reference::last_day(&d, &want.result, &zero, &want.ind, want.state, &want.message);
        if (!(got == want) && ++failures_ <= 5) ADD_FAILURE() << "LAST_DAY " << show(d, 0);

        // DAYNAME: the result area of a VARCHAR(9) and four bytes beyond, marked alike.
        alignas(sqa_varchar) unsigned char got_name[2 + 9 + 4], want_name[sizeof got_name];
        std::memset(got_name, 0xEE, sizeof got_name);
        std::memset(want_name, 0xEE, sizeof want_name);
        outcome got_frame, want_frame;
        p_f_sqa_fdayname(&d, reinterpret_cast<sqa_varchar*>(got_name), &zero, &got_frame.ind,
                         got_frame.state, nullptr, nullptr, &got_frame.message);
        reference::day_name(&d, reinterpret_cast<sqa_varchar*>(want_name), &zero, &want_frame.ind,
                            want_frame.state, &want_frame.message);
        if ((!(got_frame == want_frame) || std::memcmp(got_name, want_name, sizeof got_name)) &&
            ++failures_ <= 5)
            ADD_FAILURE() << "DAYNAME " << show(d, 0);
    }

    long failures_ = 0;
};

uint8_t bcd(int v) { return uint8_t(((v / 10) << 4) | (v % 10)); }

TEST_P(date_step_differential, every_date_and_weekday)
{
    for (int y = 1; y <= 9999; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d)
                compare(sqa_date{{bcd(y / 100), bcd(y % 100), bcd(m), bcd(d)}}, 0, 8);
    EXPECT_EQ(failures_, 0);
}

TEST_P(date_step_differential, every_month_and_day_byte_pair)
{
    // Years at the edges of the range and of the leap year rule, and malformed ones.
    const uint16_t years[] = {0x0000, 0x0001, 0x0004, 0x0100, 0x0400, 0x1900, 0x2000,
                              0x2024, 0x9999, 0x0A01, 0x200A, 0xFFFF, 0x99A9};
    for (uint16_t y : years)
        for (int pair = 0; pair < 0x10000; ++pair)
            compare(sqa_date{{uint8_t(y >> 8), uint8_t(y), uint8_t(pair >> 8), uint8_t(pair)}}, 1,
                    7);
    EXPECT_EQ(failures_, 0);
}

TEST_P(date_step_differential, every_year_byte_pair)
{
    const uint16_t month_days[] = {0x0101, 0x0131, 0x0228, 0x0229, 0x0230, 0x1225,
                                   0x1231, 0x1301, 0x0100, 0x0A10, 0x011A};
    for (uint16_t md : month_days)
        for (int pair = 0; pair < 0x10000; ++pair)
            compare(sqa_date{{uint8_t(pair >> 8), uint8_t(pair), uint8_t(md >> 8), uint8_t(md)}}, 1,
                    7);
    EXPECT_EQ(failures_, 0);
}

// Overflow as an error (1) and as a null result (0).
INSTANTIATE_TEST_SUITE_P(overflow_policy, date_step_differential, ::testing::Values(1, 0));

} // namespace
