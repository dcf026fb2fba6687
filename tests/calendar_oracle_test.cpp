// Differential tests of the date functions against C++20 <chrono> as an
// independent calendar: every date from 0001-01-01 to 9999-12-31 for the
// weekday, day-of-year, week, month-end, next-weekday, rounding and truncation
// functions, and seeded random date pairs for MONTHS_BETWEEN and YEARS_BETWEEN.
// The entry points are called directly here (millions of calls); the harness
// tests cover the frame around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "sqafn.h"
#include "sqahost_control.h"

namespace {

using namespace std::chrono;

// Both ends are inclusive, and as day counts they let the loops step by one day with no month or
// leap-year logic: 3,652,059 dates in all.
constexpr sys_days first_day = sys_days{year{1} / January / 1};
constexpr sys_days last_day = sys_days{year{9999} / December / 31};

// Packs a calendar date as its four BCD bytes, the way the server does.
sqa_date pack(const year_month_day& ymd)
{
    int y = int(ymd.year()), m = int(unsigned(ymd.month())), d = int(unsigned(ymd.day()));
    // Each byte holds two decimal digits, so v must lie in 0 to 99: 24 becomes (2 << 4) | 4 =
    // 0x24, and 2024-03-09 becomes 20 24 03 09 in hex.
    auto bcd = [](int v) { return uint8_t(((v / 10) << 4) | (v % 10)); };
    return sqa_date{{bcd(y / 100), bcd(y % 100), bcd(m), bcd(d)}};
}

// The inverse of pack, without validation: an area left at zero gives year 0, month 0, day 0,
// which compares unequal to every real date, so an unwritten result shows as a mismatch.
year_month_day unpack(const sqa_date& p)
{
    auto two = [](uint8_t b) { return (b >> 4) * 10 + (b & 0xF); };
    return year{two(p.bytes[0]) * 100 + two(p.bytes[1])} / month(unsigned(two(p.bytes[2]))) /
           day(unsigned(two(p.bytes[3])));
}

std::string show(const year_month_day& ymd)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()));
    return buf;
}

// The frame areas of one direct call.
struct frame {
    sqa_ind zero = 0;
    // The result indicator and the SQLSTATE start with values that no check below accepts, so an
    // entry point that leaves them unwritten cannot pass as a success.
    sqa_ind ind = 0x7777;
    char state[5] = {'?', '?', '?', '?', '?'};
    sqa_message message{};

    bool succeeded() const { return ind == 0 && std::memcmp(state, "00000", 5) == 0; }
    bool overflowed_as_null() const
    {
        // With the overflow error switched off, an overflow still reports SQLSTATE 00000, so only
        // the indicator tells it from an ordinary result.
        return ind == SQA_IND_OVERFLOW_NULL && std::memcmp(state, "00000", 5) == 0;
    }
    bool failed_with(std::string_view text) const
    {
        // The message text is counted, not terminated, so the length is compared before the bytes.
        return std::memcmp(state, "38000", 5) == 0 && message.length == text.size() &&
               std::memcmp(message.text, text.data(), text.size()) == 0;
    }
};

// Reports the first few mismatches of a long loop and counts the rest.
class mismatches {
public:
    explicit mismatches(std::string what) : what_(std::move(what)) {}
    // The total is reported when the object leaves the test's scope, and only if some mismatches
    // were not shown one by one.
    ~mismatches()
    {
        if (count_ > shown_limit) ADD_FAILURE() << what_ << ": " << count_ << " mismatches in all";
    }
    void add(const std::string& detail)
    {
        if (++count_ <= shown_limit) ADD_FAILURE() << what_ << ": " << detail;
    }

private:
    static constexpr int shown_limit = 5;
    std::string what_;
    long count_ = 0;
};

class calendar_oracle : public ::testing::Test {
protected:
    // Overflow as a null result, so a row past 9999-12-31 shows as -4.
    void SetUp() override
    {
        sqa_host_reset();
        sqa_host_set_overflow_error(0);
    }
    void TearDown() override { sqa_host_reset(); }
};

// Indexed by weekday::c_encoding(), where 0 is Sunday.
constexpr std::string_view day_names[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};

// Week of a period that starts on `start`: 1 plus the Sundays after the start
// up to the date.
int sunday_week(sys_days start, sys_days date)
{
    // Subtracting weekdays wraps modulo 7 and gives 0 to 6 days: for a start on Wednesday, Sunday
    // - Wednesday is 4 days.
    sys_days first_sunday = start + (Sunday - weekday{start});
    // A period that begins on a Sunday has that day in week 1, so week 2 opens seven days later.
    if (first_sunday == start) first_sunday += days{7};
    if (date < first_sunday) return 1;
    // 2024-01-01 is a Monday and the first Sunday is 7 January: 6 January gives 1, 7 January gives
    // 0 / 7 + 2 = 2, and 14 January gives 3.
    return int((date - first_sunday).count() / 7) + 2;
}

} // namespace

TEST_F(calendar_oracle, weekday_day_of_year_and_weeks_of_every_date)
{
    mismatches dow("DAYOFWEEK"), name("DAYNAME"), doy("DAYOFYEAR"), week("WEEK"),
        wom("WEEKOFMONTH");
    for (sys_days sd = first_day; sd <= last_day; sd += days{1}) {
        year_month_day ymd{sd};
        sqa_date d = pack(ymd);
        // chrono counts the weekday from 0 for Sunday, DAYOFWEEK from 1, hence the wd + 1 below;
        // day_names takes wd as it is.
        unsigned wd = weekday{sd}.c_encoding();
        int32_t r = -1;
        // Each call gets a fresh frame, since a reused one would still hold the success of the
        // call before.
        frame f;
        p_f_sqa_fdayofweek(&d, &r, &f.zero, &f.ind, f.state, nullptr, nullptr, &f.message);
        if (!f.succeeded() || r != int32_t(wd + 1))
            dow.add(show(ymd) + " gave " + std::to_string(r));

        // A two-byte length followed by room for 16 characters; the longest name, Wednesday, takes
        // 9.
        alignas(sqa_varchar) char area[2 + 16] = {};
        auto* text = reinterpret_cast<sqa_varchar*>(area);
        frame g;
        p_f_sqa_fdayname(&d, text, &g.zero, &g.ind, g.state, nullptr, nullptr, &g.message);
        if (!g.succeeded() || std::string_view(text->data, uint16_t(text->length)) != day_names[wd])
            name.add(show(ymd));

        frame h;
        p_f_sqa_fdayofyear(&d, &r, &h.zero, &h.ind, h.state, nullptr, nullptr, &h.message);
        sys_days jan1 = sys_days{ymd.year() / January / 1};
        if (!h.succeeded() || r != (sd - jan1).count() + 1)
            doy.add(show(ymd) + " gave " + std::to_string(r));

        frame k;
        p_f_sqa_fweek(&d, &r, &k.zero, &k.ind, k.state, nullptr, nullptr, &k.message);
        if (!k.succeeded() || r != sunday_week(jan1, sd))
            week.add(show(ymd) + " gave " + std::to_string(r));

        frame m;
        p_f_sqa_fweekofmonth(&d, &r, &m.zero, &m.ind, m.state, nullptr, nullptr, &m.message);
        // WEEKOFMONTH follows the same Sunday rule as WEEK, only counted from the first of the
        // month instead of 1 January.
        sys_days first = sys_days{ymd.year() / ymd.month() / 1};
        if (!m.succeeded() || r != sunday_week(first, sd))
            wom.add(show(ymd) + " gave " + std::to_string(r));
    }
}

TEST_F(calendar_oracle, month_end_rounding_and_truncation_of_every_date)
{
    mismatches last("LAST_DAY"), round("ROUNDMONTH"), trunc("TRUNCYEAR");
    for (sys_days sd = first_day; sd <= last_day; sd += days{1}) {
        year_month_day ymd{sd};
        sqa_date d = pack(ymd), r{};
        frame f;
        p_f_sqa_flastday(&d, &r, &f.zero, &f.ind, f.state, nullptr, nullptr, &f.message);
        // The conversion resolves "last" to a real day, so February gives 29 in 2024 and 28 in
        // 2023.
        year_month_day expected = year_month_day_last{ymd.year(), month_day_last{ymd.month()}};
        if (!f.succeeded() || unpack(r) != expected) last.add(show(ymd));

        frame g;
        p_f_sqa_froundmonth(&d, &r, &g.zero, &g.ind, g.state, nullptr, nullptr, &g.message);
        year_month target = ymd.year() / ymd.month();
        // The 16th rounds up in every month, whatever its length. Adding to a year_month carries
        // into the next year and involves no day that might not exist: 1999-12-16 gives 2000-01.
        if (ymd.day() >= day{16}) target += months{1};
        // Reached only from 9999-12-16 onwards. A chrono year can hold 10000, so the overflow is
        // found by a plain comparison.
        if (target.year() > year{9999}) {
            if (!g.overflowed_as_null()) round.add(show(ymd) + " did not overflow");
        } else if (!g.succeeded() || unpack(r) != target / 1) {
            round.add(show(ymd));
        }

        frame h;
        p_f_sqa_ftruncyear(&d, &r, &h.zero, &h.ind, h.state, nullptr, nullptr, &h.message);
        // Truncation only moves back within the same year, so no date can overflow here.
        if (!h.succeeded() || unpack(r) != ymd.year() / January / 1) trunc.add(show(ymd));
    }
}

TEST_F(calendar_oracle, next_day_for_every_date_and_weekday)
{
    mismatches next("NEXT_DAY");
    for (sys_days sd = first_day; sd <= last_day; sd += days{1}) {
        year_month_day ymd{sd};
        sqa_date d = pack(ymd);
        for (int32_t wanted = 1; wanted <= 7; ++wanted) {
            sqa_date r{};
            frame f;
            // f.zero is passed twice because each of the two arguments has its own null indicator,
            // and neither is null.
            p_f_sqa_fnextday(&d, &wanted, &r, &f.zero, &f.zero, &f.ind, f.state, nullptr, nullptr,
                             &f.message);
            days ahead = weekday{unsigned(wanted - 1)} - weekday{sd};
            // The result must lie after the given date, so asking a Friday for the next Friday
            // goes a full week ahead rather than zero days.
            if (ahead == days{0}) ahead = days{7};
            year_month_day expected{sd + ahead};
            // 9999-12-31 is a Friday, so the first overflow comes from 9999-12-25, also a Friday,
            // when the next Friday is wanted.
            if (expected.year() > year{9999}) {
                if (!f.overflowed_as_null())
                    next.add(show(ymd) + ", " + std::to_string(wanted) + " did not overflow");
            } else if (!f.succeeded() || unpack(r) != expected) {
                next.add(show(ymd) + ", " + std::to_string(wanted));
            }
        }
    }
}

TEST_F(calendar_oracle, only_existing_dates_are_accepted)
{
    // Day 0, the day after each month's end, month 0 and 13, and the year 0,
    // against chrono's own idea of which dates exist.
    mismatches wrong("DAYOFWEEK date check");
    // Takes plain numbers, so that impossible fields such as month 13 reach the function as they
    // are. Any outcome besides success or the exact argument error is reported here and then
    // counts as a rejection.
    auto accepted = [](int y, int m, int d) {
        auto bcd = [](int v) { return uint8_t(((v / 10) << 4) | (v % 10)); };
        sqa_date p{{bcd(y / 100), bcd(y % 100), bcd(m), bcd(d)}};
        int32_t r;
        frame f;
        p_f_sqa_fdayofweek(&p, &r, &f.zero, &f.ind, f.state, nullptr, nullptr, &f.message);
        if (f.succeeded()) return true;
        if (!f.failed_with("Invalid value of 1st argument for function DAYOFWEEK"))
            ADD_FAILURE() << "unexpected outcome for " << y << "-" << m << "-" << d;
        return false;
    };
    for (int y = 0; y <= 9999; ++y) {
        for (int m = 0; m <= 13; ++m) {
            // Days 28 to 32 straddle the end of every month length. With 10,000 years and 14
            // months this makes 980,000 calls.
            for (int d : {0, 1, 28, 29, 30, 31, 32}) {
                // chrono lets a date be built from fields that do not fit together; only ok()
                // tells whether it exists.
                year_month_day ymd = year{y} / month(unsigned(m)) / day(unsigned(d));
                // chrono has a year 0, and a leap one, so ok() alone would accept dates the server
                // does not have.
                bool exists = y >= 1 && ymd.ok();
                if (accepted(y, m, d) != exists)
                    wrong.add(std::to_string(y) + "-" + std::to_string(m) + "-" +
                              std::to_string(d) + (exists ? " rejected" : " accepted"));
            }
        }
    }
}

namespace {

// MONTHS_BETWEEN as documented, from chrono day counts: a month runs from the
// earlier date's day (clamped to the month's end) to that day of the next month.
double months_between(year_month_day a, year_month_day b)
{
    // The work is done on the ordered pair and the sign put back at the end, so swapping the
    // arguments only negates the result.
    bool negative = sys_days{a} < sys_days{b};
    year_month_day later = negative ? b : a, earlier = negative ? a : b;
    year_month anchor = later.year() / later.month();
    // The raw days are compared, before any clamping. For 2024-01-31 and 2024-02-29, 31 > 29 moves
    // the anchor back to January; the month then runs from 31 January to 29 February, and 29 / 29
    // + 0 gives exactly 1.
    if (earlier.day() > later.day()) anchor -= months{1};
    year_month next = anchor + months{1};
    auto clamp = [&](year_month ym) { return ym / std::min(earlier.day(), (ym / last).day()); };
    sys_days start = sys_days{clamp(anchor)}, end = sys_days{clamp(next)};
    int whole = int((anchor - (earlier.year() / earlier.month())).count());
    // The divisor is the length of the running month, so the fraction's unit varies. From
    // 2024-01-31 to 2024-03-30 the anchor is February: 30 days since 29 February, out of 31 up to
    // 31 March, plus 1 whole month.
    double r = double((sys_days{later} - start).count()) / double((end - start).count()) + whole;
    return negative ? -r : r;
}

// YEARS_BETWEEN as documented: a year runs from one anniversary of the earlier
// date to the next, 29 February falling on 28 February in common years.
double years_between(year_month_day a, year_month_day b)
{
    bool negative = sys_days{a} < sys_days{b};
    year_month_day later = negative ? b : a, earlier = negative ? a : b;
    month_day e = earlier.month() / earlier.day(), l = later.month() / later.day();
    // The last year is not counted as whole if its anniversary is still ahead. From 2020-02-29 to
    // 2021-02-28, 02-29 > 02-28 leaves whole at 0, and the fraction 365 / 365 brings the result to
    // exactly 1.
    int whole = int(later.year()) - int(earlier.year()) - (e > l ? 1 : 0);
    auto anniversary = [&](year y) {
        return y / earlier.month() / std::min(earlier.day(), (y / earlier.month() / last).day());
    };
    year y = earlier.year() + years{whole};
    sys_days start = sys_days{anniversary(y)}, end = sys_days{anniversary(y + years{1})};
    double r = double((sys_days{later} - start).count()) / double((end - start).count()) + whole;
    return negative ? -r : r;
}

} // namespace

TEST_F(calendar_oracle, months_and_years_between_random_date_pairs)
{
    // The fixed seed repeats the same pairs on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937_64 rng(20240309);
    std::uniform_int_distribution<int> any_day(0, int((last_day - first_day).count()));
    std::uniform_int_distribution<int> choice(0, 7), near(0, 400);
    // Dates near month ends and near each other are where the clamping and the
    // anchor month matter, so half of the pairs are drawn that way.
    auto draw = [&]() -> year_month_day {
        year_month_day ymd{first_day + days{any_day(rng)}};
        if (choice(rng) < 3) {
            unsigned end = unsigned((ymd.year() / ymd.month() / last).day());
            // One of the last four days of the month, since choice % 4 is 0 to 3.
            ymd = ymd.year() / ymd.month() / day(end - unsigned(choice(rng) % 4));
        }
        return ymd;
    };
    mismatches mb("MONTHS_BETWEEN"), yb("YEARS_BETWEEN");
    for (int i = 0; i < 400000; ++i) {
        year_month_day a = draw(), b = draw();
        if (choice(rng) < 4) {
            // Moves b to within 200 days of a on either side. A date outside the calendar is
            // dropped and b stays as drawn, because pack has no room for the year 10000.
            sys_days close = sys_days{a} + days{near(rng) - 200};
            if (close >= first_day && close <= last_day) b = year_month_day{close};
        }
        sqa_date pa = pack(a), pb = pack(b);
        double r = -1e300;
        frame f;
        p_f_sqa_fmonthsbetween(&pa, &pb, &r, &f.zero, &f.zero, &f.ind, f.state, nullptr, nullptr,
                               &f.message);
        double expected = months_between(a, b);
        // Compared exactly, without a tolerance: the expected value comes from one division
        // followed by one addition, and another order of operations could differ in the last bit.
        if (!f.succeeded() || r != expected)
            mb.add(show(a) + ", " + show(b) + " gave " + std::to_string(r) + " not " +
                   std::to_string(expected));

        frame g;
        p_f_sqa_fyearsbetween(&pa, &pb, &r, &g.zero, &g.zero, &g.ind, g.state, nullptr, nullptr,
                              &g.message);
        expected = years_between(a, b);
        if (!g.succeeded() || r != expected)
            yb.add(show(a) + ", " + show(b) + " gave " + std::to_string(r) + " not " +
                   std::to_string(expected));
    }
}
