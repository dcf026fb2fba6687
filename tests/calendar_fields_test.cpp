// Calendar fields of a DATE or TIME: century, weekday number and name, day and
// week of the year, week of the month, halves and quarters (also of business
// years), last day of the month, month name and seconds since midnight.
#include <climits>
#include <functional>
#include <string>

#include "harness.hpp"

using namespace sqatest;

namespace {

// Runs the calendar functions through `call` on small argument areas and compares the outcome, and
// where it matters the result bytes, with tables of expected values. Tables of one function or one
// pair of functions test the values, while the rules common to the date functions loop over
// `all_date_functions`, which hides their different signatures. Many checks fill the result area
// with 0xEE first, so a failure or a null result that wrote to it shows up. The leap second flag
// and the overflow call count belong to the host, outside the arguments.
class calendar_fields : public host_test {};

using date_to_int = void (*)(const sqa_date*, int32_t*, const sqa_ind*, sqa_ind*, char*, void*,
                             void*, sqa_message*);
using date_to_name = void (*)(const sqa_date*, sqa_varchar*, const sqa_ind*, sqa_ind*, char*, void*,
                              void*, sqa_message*);
using date_start_month = void (*)(const sqa_date*, const int32_t*, int32_t*, const sqa_ind*,
                                  const sqa_ind*, sqa_ind*, char*, void*, void*, sqa_message*);
using date_start_day = void (*)(const sqa_date*, const int32_t*, const int32_t*, int32_t*,
                                const sqa_ind*, const sqa_ind*, const sqa_ind*, sqa_ind*, char*,
                                void*, void*, sqa_message*);

// A function of the family called on one date argument (further arguments
// fixed at valid values), for the checks every form shares.
struct date_function {
    // The forms of HALF share one name here, as do those of QUARTER, because the message does not
    // tell how many arguments were passed.
    std::string name; // the SQL name in its messages
    // The caller supplies the result area, so each test decides its size and what it is filled
    // with beforehand.
    std::function<outcome(area& date, area& result)> run;
    // 4 bytes for an INTEGER and also for a DATE; 11 for a name, two more than the nine letters of
    // "Wednesday" or "September".
    size_t result_size;
};

// Wraps four function signatures, and LAST_DAY with its DATE result, into one shape. A date
// function added to the family gets the shared checks on invalid dates, calendar ends and overflow
// only once it is listed here. MIDNIGHTSECONDS takes a TIME and is tested separately.
std::vector<date_function> all_date_functions()
{
    // Valid for every date, since July has a 16th, so with these forms only the date can cause an
    // error. Static storage lets the inner lambdas name them without a capture and use them after
    // this function has returned.
    static const int32_t month7 = 7, day16 = 16;
    // The function pointer is captured by value: the inner lambda lives on in the returned list,
    // long after the parameter `fn` is gone.
    auto one = [](date_to_int fn) { return [fn](area& d, area& r) { return call(fn, {&d}, r); }; };
    auto named = [](date_to_name fn) {
        return [fn](area& d, area& r) { return call(fn, {&d}, r); };
    };
    // The start month gets a new area on each run, so no run depends on what an earlier one left
    // there.
    auto two = [](date_start_month fn) {
        return [fn](area& d, area& r) {
            area s = i32(month7);
            return call(fn, {&d, &s}, r);
        };
    };
    auto three = [](date_start_day fn) {
        return [fn](area& d, area& r) {
            area s = i32(month7), t = i32(day16);
            return call(fn, {&d, &s, &t}, r);
        };
    };
    return {
        {"CENTURY", one(p_f_sqa_fcentury), 4},
        {"DAYNAME", named(p_f_sqa_fdayname), 11},
        {"DAYOFWEEK", one(p_f_sqa_fdayofweek), 4},
        {"DAYOFYEAR", one(p_f_sqa_fdayofyear), 4},
        {"HALF", one(p_f_sqa_fhalf), 4},
        {"HALF", two(p_f_sqa_fhalf2), 4},
        {"HALF", three(p_f_sqa_fhalf3), 4},
        {"LAST_DAY", [](area& d, area& r) { return call(p_f_sqa_flastday, {&d}, r); }, 4},
        {"MONTHNAME", named(p_f_sqa_fmonthname), 11},
        {"QUARTER", one(p_f_sqa_fquarter), 4},
        {"QUARTER", two(p_f_sqa_fquarter2), 4},
        {"QUARTER", three(p_f_sqa_fquarter3), 4},
        {"WEEK", one(p_f_sqa_fweek), 4},
        {"WEEKOFMONTH", one(p_f_sqa_fweekofmonth), 4},
    };
}

// Gives the one-argument form for HALF and QUARTER. A name not tested for ends up as WEEKOFMONTH,
// so another function used in the table below needs its own line here.
date_to_int int_function(const std::string& name)
{
    if (name == "CENTURY") return p_f_sqa_fcentury;
    if (name == "DAYOFWEEK") return p_f_sqa_fdayofweek;
    if (name == "DAYOFYEAR") return p_f_sqa_fdayofyear;
    if (name == "HALF") return p_f_sqa_fhalf;
    if (name == "QUARTER") return p_f_sqa_fquarter;
    if (name == "WEEK") return p_f_sqa_fweek;
    return p_f_sqa_fweekofmonth;
}

// Only for errors in the date itself; the test of business year starts builds its messages with
// the ordinal of the argument at fault.
std::string invalid_first(const std::string& name)
{
    return "Invalid value of 1st argument for function " + name;
}

} // namespace

TEST_F(calendar_fields, integer_fields_of_a_date)
{
    // Days of the week count from Sunday as 1 to Saturday as 7. WEEK reaches 54 only in a leap
    // year that begins on a Saturday: in 2000, January 1 is week 1 alone, day 2 opens week 2, and
    // day 366 = 2 + 52 * 7 opens week 54. Likewise January 2000 touches six weeks, while February
    // 2015, 28 days from a Sunday, fills exactly four. March 1 is day 31 + 29 + 1 = 61 in 2024 and
    // 60 in 2023.
    struct row {
        const char* function;
        const char* date;
        int32_t expected;
    } rows[] = {
        // Centuries begin with the years ending in 01.
        {"CENTURY", "0001-01-01", 1},
        {"CENTURY", "0100-12-31", 1},
        {"CENTURY", "0101-01-01", 2},
        {"CENTURY", "2000-06-15", 20},
        {"CENTURY", "2001-01-01", 21},
        {"CENTURY", "9999-12-31", 100},
        // 0001-01-01 was a Monday, 2000-01-01 a Saturday.
        {"DAYOFWEEK", "0001-01-01", 2},
        {"DAYOFWEEK", "2000-01-01", 7},
        {"DAYOFWEEK", "2000-01-02", 1},
        {"DAYOFWEEK", "2024-03-09", 7},
        {"DAYOFWEEK", "9999-12-31", 6},
        {"DAYOFYEAR", "2024-01-15", 15},
        {"DAYOFYEAR", "2024-03-01", 61},
        {"DAYOFYEAR", "2023-03-01", 60},
        {"DAYOFYEAR", "2000-12-31", 366},
        {"DAYOFYEAR", "1900-12-31", 365},
        {"HALF", "2024-01-01", 1},
        {"HALF", "2024-06-30", 1},
        {"HALF", "2024-07-01", 2},
        {"HALF", "2024-12-31", 2},
        {"QUARTER", "2024-03-31", 1},
        {"QUARTER", "2024-04-01", 2},
        {"QUARTER", "2024-09-30", 3},
        {"QUARTER", "2024-10-01", 4},
        // Week 1 holds January 1; a new week starts each Sunday.
        {"WEEK", "0001-01-01", 1},
        {"WEEK", "2000-01-01", 1},
        {"WEEK", "2000-01-02", 2},
        {"WEEK", "2000-12-31", 54},
        {"WEEK", "2023-01-01", 1},
        {"WEEK", "2023-01-07", 1},
        {"WEEK", "2023-01-08", 2},
        {"WEEK", "2023-12-31", 53},
        {"WEEKOFMONTH", "2000-01-01", 1},
        {"WEEKOFMONTH", "2000-01-02", 2},
        {"WEEKOFMONTH", "2000-01-31", 6},
        {"WEEKOFMONTH", "2015-02-28", 4},
        {"WEEKOFMONTH", "2024-03-09", 2},
        {"WEEKOFMONTH", "2024-03-10", 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.function) + "(" + r.date + ")");
        area d = date(r.date), res(4);
        auto o = call(int_function(r.function), {&d}, res);
        EXPECT_TRUE(is_value(o));
        EXPECT_EQ(as_int(res), r.expected);
    }
}

TEST_F(calendar_fields, day_and_month_names)
{
    // The first seven rows take each weekday once, the other twelve each month once. The expected
    // text is the bare name in mixed case, with no blanks after it.
    struct row {
        date_to_name fn;
        const char* date;
        const char* expected;
    } rows[] = {
        {p_f_sqa_fdayname, "2000-01-02", "Sunday"},
        {p_f_sqa_fdayname, "0001-01-01", "Monday"},
        {p_f_sqa_fdayname, "2000-01-04", "Tuesday"},
        {p_f_sqa_fdayname, "2000-01-05", "Wednesday"},
        {p_f_sqa_fdayname, "2000-01-06", "Thursday"},
        {p_f_sqa_fdayname, "9999-12-31", "Friday"},
        {p_f_sqa_fdayname, "2000-01-01", "Saturday"},
        {p_f_sqa_fmonthname, "2024-01-31", "January"},
        {p_f_sqa_fmonthname, "2000-02-29", "February"},
        {p_f_sqa_fmonthname, "2024-03-09", "March"},
        {p_f_sqa_fmonthname, "2024-04-01", "April"},
        {p_f_sqa_fmonthname, "2024-05-01", "May"},
        {p_f_sqa_fmonthname, "2024-06-01", "June"},
        {p_f_sqa_fmonthname, "2024-07-01", "July"},
        {p_f_sqa_fmonthname, "2024-08-01", "August"},
        {p_f_sqa_fmonthname, "2024-09-30", "September"},
        {p_f_sqa_fmonthname, "2024-10-01", "October"},
        {p_f_sqa_fmonthname, "2024-11-01", "November"},
        {p_f_sqa_fmonthname, "9999-12-31", "December"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.date);
        // The area holds exactly the longest name, so a longer write breaks a guard.
        area d = date(r.date), res = vc_result(9);
        auto o = call(r.fn, {&d}, res);
        EXPECT_TRUE(is_value(o));
        EXPECT_EQ(vc_text(res), r.expected);
    }
}

TEST_F(calendar_fields, last_day_of_the_month)
{
    // 2000 is a leap year and 1900 is not, as a century year needs to be divisible by 400. For
    // 9999-12-31 the answer must be found without stepping to the first day of the next month,
    // which lies beyond the calendar.
    struct row {
        const char* date;
        const char* expected;
    } rows[] = {
        {"2000-02-10", "2000-02-29"}, {"1900-02-10", "1900-02-28"}, {"2023-02-28", "2023-02-28"},
        {"2023-04-05", "2023-04-30"}, {"2024-12-01", "2024-12-31"}, {"0001-01-01", "0001-01-31"},
        {"9999-12-31", "9999-12-31"}, {"2024-09-09", "2024-09-30"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.date);
        area d = date(r.date), res(4);
        auto o = call(p_f_sqa_flastday, {&d}, res);
        EXPECT_TRUE(is_value(o));
        // The result is a DATE in its 4-byte form, so it is turned back into text before
        // comparing.
        EXPECT_EQ(date_text(res.data()), r.expected);
    }
}

TEST_F(calendar_fields, midnight_seconds_and_the_leap_second_flag)
{
    // 12:34:56 is 12 * 3600 + 34 * 60 + 56 = 45296. With the flag on, seconds 60 and 61 are
    // accepted in any minute and simply added: 23:59:60 gives 86340 + 60 = 86400, and 00:00:60
    // gives 60, the same number as 00:01:00. Second 62, minute 60 and hour 24 stay invalid even
    // then. No valid time gives a negative number, which leaves -1 free to mark an error.
    struct row {
        const char* time;
        bool leap_seconds;
        int32_t expected; // -1: the first-argument error
    } rows[] = {
        {"00:00:00", false, 0},     {"00:00:01", false, 1},    {"12:34:56", false, 45296},
        {"23:59:59", false, 86399}, {"23:59:60", false, -1},   {"23:59:61", false, -1},
        {"23:59:60", true, 86400},  {"23:59:61", true, 86401}, {"00:00:60", true, 60},
        {"23:59:62", true, -1},     {"24:00:00", true, -1},    {"23:60:00", true, -1},
        {"99:99:99", true, -1},     {"23:59:5A", true, -1},    {"0A:00:00", false, -1},
        {"F0:00:00", false, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.time) + (r.leap_seconds ? " with" : " without") +
                     " leap seconds");
        // The flag is host state that outlasts a call, so each row sets it explicitly, off as well
        // as on.
        sqa_host_set_leap_seconds(r.leap_seconds);
        area t = time(r.time), res(4, 0xEE);
        auto o = call(p_f_sqa_fmidnightseconds, {&t}, res);
        if (r.expected < 0) {
            EXPECT_TRUE(
                is_failure(o, "Invalid value of 1st argument for function MIDNIGHTSECONDS"));
            // The failed call must leave all four bytes as they were filled.
            EXPECT_EQ(res.content(), bytes(4, 0xEE));
        } else {
            EXPECT_TRUE(is_value(o));
            EXPECT_EQ(as_int(res), r.expected);
        }
    }
}

TEST_F(calendar_fields, every_function_rejects_a_date_that_does_not_exist)
{
    // Covers fields of zero, fields past their end, days missing from the given month, and leap
    // days in common years (2001, and 1900 by the century rule).
    const char* invalid[] = {
        "2024-03-00",
        "2024-00-09",
        "2024-13-09",
        "0000-03-09",
        "2001-02-29",
        "1900-02-29",
        "2023-04-31",
        "2024-01-32",
        "2024-12-99",
        // Nibbles that are no decimal digit, in every position.
        "A024-03-09",
        "2B24-03-09",
        "20C4-03-09",
        "202D-03-09",
        "2024-E3-09",
        "2024-0F-09",
        "2024-03-A9",
        "2024-03-0A",
        "FFFF-FF-FF",
        // Nibbles that weighing digit by digit would turn into a valid field:
        // month 0C as 12, day 0F as 15, year 1F99 as 2599.
        "2024-0C-01",
        "2024-01-0F",
        "1F99-01-01",
    };
    // The forms with a business year start get a valid start month and day, so the date alone must
    // cause the error, and each form must name it as the 1st argument.
    for (const auto& f : all_date_functions()) {
        for (const char* text : invalid) {
            SCOPED_TRACE(f.name + "(" + text + ")");
            area d = date(text), res(f.result_size, 0xEE);
            auto o = f.run(d, res);
            EXPECT_TRUE(is_failure(o, invalid_first(f.name)));
            EXPECT_EQ(res.content(), bytes(f.result_size, 0xEE)) << "result area was written";
        }
    }
}

TEST_F(calendar_fields, a_nibble_above_nine_anywhere_is_rejected)
{
    // Each nibble of 1000-01-01 and of 00:00:00 in turn set to 10 to 15. Read
    // by weight, most of these would still give a valid field (1A-00 as the
    // year 2000, 01-0C as 12, 00:00:0F as 15 seconds).
    const bytes valid_date{0x10, 0x00, 0x01, 0x01}, valid_time{0x00, 0x00, 0x00};
    // Nibbles are numbered from the left, two to a byte, so 0 to 7 cover the four bytes of the
    // date. Nibble 3 with value 12, for example, turns 10 00 01 01 into 10 0C 01 01.
    for (int nibble = 0; nibble < 8; ++nibble) {
        for (uint8_t v = 10; v <= 15; ++v) {
            bytes b = valid_date;
            // An even number is the high half of its byte, an odd one the low half.
            int shift = nibble % 2 ? 0 : 4;
            // The old nibble is cleared before the new one is put in. Without that, the leading 1
            // of 0x10 would mix with the value: 10 over it would come out as 11 (0xB0 instead of
            // 0xA0), and 10 would go untested there.
            b[size_t(nibble / 2)] =
                uint8_t((b[size_t(nibble / 2)] & ~(0xF << shift)) | (v << shift));
            SCOPED_TRACE("date bytes " + hex(b));
            area d = raw(b), res(4, 0xEE);
            EXPECT_TRUE(is_failure(call(p_f_sqa_fdayofweek, {&d}, res),
                                   "Invalid value of 1st argument for function DAYOFWEEK"));
            // A time has three bytes, so only nibbles 0 to 5 exist in it; a higher number would
            // index past its end. The byte index and shift are the same as for the date.
            if (nibble < 6) {
                bytes t = valid_time;
                t[size_t(nibble / 2)] =
                    uint8_t((t[size_t(nibble / 2)] & ~(0xF << shift)) | (v << shift));
                SCOPED_TRACE("time bytes " + hex(t));
                area tm = raw(t);
                EXPECT_TRUE(
                    is_failure(call(p_f_sqa_fmidnightseconds, {&tm}, res),
                               "Invalid value of 1st argument for function MIDNIGHTSECONDS"));
            }
            // One check serves both calls, since the date and the time function were given the
            // same result area.
            EXPECT_EQ(res.content(), bytes(4, 0xEE));
        }
    }
}

TEST_F(calendar_fields, every_function_accepts_the_ends_of_the_calendar)
{
    // Only success is asserted here, not the value. With the fixed start of 16 July, 0001-01-01
    // falls in a business year that began in the year before 0001, so the three-argument forms
    // must cope without a valid date for that start.
    for (const auto& f : all_date_functions()) {
        for (const char* text : {"0001-01-01", "9999-12-31", "2000-02-29"}) {
            SCOPED_TRACE(f.name + "(" + text + ")");
            area d = date(text), res(f.result_size);
            EXPECT_TRUE(is_value(f.run(d, res)));
        }
    }
}

TEST_F(calendar_fields, half_and_quarter_of_a_business_year)
{
    // The expected values follow from the whole months passed since the start, wrapped at 12:
    // three to a quarter, six to a half. For 2023-07-15 and a start on 16 April, July is 3 months
    // on, but the 15th comes before the 16th, leaving 2, still quarter 1; the next day makes it 3,
    // quarter 2. For 2023-04-15 the count of -1 wraps to 11, giving half 2 and quarter 4.
    struct row {
        const char* date;
        int32_t start_month;
        // Zero can serve as the marker because it is never a valid start day.
        int32_t start_day; // 0: the two-argument form
        int32_t half;
        int32_t quarter;
    } rows[] = {
        // A business year starting in July: January to June are its second half.
        {"2024-01-15", 7, 0, 2, 3},
        {"2024-06-30", 7, 0, 2, 4},
        {"2024-07-01", 7, 0, 1, 1},
        {"2024-12-31", 7, 0, 1, 2},
        // Starting in April: January to March are its fourth quarter.
        {"2023-04-01", 4, 0, 1, 1},
        {"2023-06-30", 4, 0, 1, 1},
        {"2023-03-31", 4, 0, 2, 4},
        {"2023-01-01", 4, 0, 2, 4},
        {"2023-10-01", 4, 0, 2, 3},
        {"2023-12-31", 12, 0, 1, 1},
        {"2023-11-30", 12, 0, 2, 4},
        {"2023-05-10", 1, 0, 1, 2},
        // Starting on 16 April: each month of it runs from the 16th to the 15th.
        {"2023-07-15", 4, 16, 1, 1},
        {"2023-07-16", 4, 16, 1, 2},
        {"2023-04-15", 4, 16, 2, 4},
        {"2023-04-16", 4, 16, 1, 1},
        {"2023-10-15", 4, 16, 1, 2},
        {"2023-10-16", 4, 16, 2, 3},
        // Starting on 15 December: 10 January is still in its first month.
        {"2024-01-10", 12, 15, 1, 1},
        {"2023-12-14", 12, 15, 2, 4},
        // A start on 29 February: the day before it in a common year is the 28th.
        {"2023-02-28", 2, 29, 2, 4},
        {"2023-03-01", 2, 29, 1, 1},
        {"2024-02-29", 2, 29, 1, 1},
        // Start month 1, day 1 is the calendar year.
        {"2024-03-31", 1, 1, 1, 1},
        {"2024-07-01", 1, 1, 2, 3},
        {"2024-12-31", 1, 1, 2, 4},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.date) + " start " + std::to_string(r.start_month) + "/" +
                     std::to_string(r.start_day));
        area d = date(r.date), s = i32(r.start_month), t = i32(r.start_day);
        area half(4), quarter(4);
        outcome oh, oq;
        if (r.start_day == 0) {
            oh = call(p_f_sqa_fhalf2, {&d, &s}, half);
            oq = call(p_f_sqa_fquarter2, {&d, &s}, quarter);
        } else {
            oh = call(p_f_sqa_fhalf3, {&d, &s, &t}, half);
            oq = call(p_f_sqa_fquarter3, {&d, &s, &t}, quarter);
        }
        EXPECT_TRUE(is_value(oh));
        EXPECT_TRUE(is_value(oq));
        EXPECT_EQ(as_int(half), r.half);
        EXPECT_EQ(as_int(quarter), r.quarter);
    }
}

TEST_F(calendar_fields, business_year_starts_are_checked_in_argument_order)
{
    // The date is checked first, then the start month, then the start day, and the first one at
    // fault is reported. The limit of the start day depends on the start month: 31 for January, 30
    // for April and 29 for February. The extreme integers make sure that a range check does not
    // wrap around.
    struct row {
        const char* date;
        int32_t start_month;
        int32_t start_day; // 0 with two_args: the two-argument form
        // A separate flag is needed because a start day of 0 is itself a case here: passed to the
        // three-argument form with month 6, it must give the 3rd-argument error.
        bool two_args;
        const char* ordinal; // "" when accepted
    } rows[] = {
        {"2024-03-09", 0, 0, true, "2nd"},       {"2024-03-09", 13, 0, true, "2nd"},
        {"2024-03-09", -1, 0, true, "2nd"},      {"2024-03-09", INT_MAX, 0, true, "2nd"},
        {"2024-03-09", INT_MIN, 0, true, "2nd"}, {"2024-03-09", 12, 0, true, ""},
        {"2024-02-30", 13, 0, true, "1st"},      {"2024-03-09", 2, 29, false, ""},
        {"2024-03-09", 2, 30, false, "3rd"},     {"2024-03-09", 4, 31, false, "3rd"},
        {"2024-03-09", 4, 30, false, ""},        {"2024-03-09", 1, 31, false, ""},
        {"2024-03-09", 1, 32, false, "3rd"},     {"2024-03-09", 6, 0, false, "3rd"},
        {"2024-03-09", 6, -5, false, "3rd"},     {"2024-03-09", 6, INT_MAX, false, "3rd"},
        {"2024-03-09", 6, 65537, false, "3rd"}, // 1 if cut to 16 bits
        {"2024-03-09", 0, 0, false, "2nd"},     // the start day is not looked at
        {"2024-03-09", 13, 15, false, "2nd"},    {"2024-13-09", 13, 0, false, "1st"},
    };
    for (const auto& r : rows) {
        // HALF and QUARTER must accept and reject the same starts, so each row runs through both;
        // the name also selects the function and completes the expected message.
        for (const char* name : {"HALF", "QUARTER"}) {
            SCOPED_TRACE(std::string(name) + "(" + r.date + ", " + std::to_string(r.start_month) +
                         (r.two_args ? "" : ", " + std::to_string(r.start_day)) + ")");
            bool half = std::string(name) == "HALF";
            area d = date(r.date), s = i32(r.start_month), t = i32(r.start_day), res(4, 0xEE);
            outcome o = r.two_args
                            ? call(half ? p_f_sqa_fhalf2 : p_f_sqa_fquarter2, {&d, &s}, res)
                            : call(half ? p_f_sqa_fhalf3 : p_f_sqa_fquarter3, {&d, &s, &t}, res);
            if (*r.ordinal == 0) {
                // Only acceptance matters here; the values are covered by the test of business
                // years above.
                EXPECT_TRUE(is_value(o));
            } else {
                EXPECT_TRUE(is_failure(o, std::string("Invalid value of ") + r.ordinal +
                                              " argument for function " + name));
                EXPECT_EQ(res.content(), bytes(4, 0xEE));
            }
        }
    }
}

TEST_F(calendar_fields, a_null_argument_gives_a_null_result_before_any_check)
{
    // Every argument is invalid, so only the null test can give a clean result.
    area bad_date = date("2024-13-45"), bad_month = i32(0), bad_day = i32(0);
    area bad_time = time("25:61:62");
    // Any negative indicator means null, not just -1, down to the lowest value the type can hold.
    for (sqa_ind null_ind : {sqa_ind(-1), sqa_ind(-2), sqa_ind(SHRT_MIN)}) {
        SCOPED_TRACE(null_ind);
        // Shared by all calls of one round and checked once at its end, so a write by any of them
        // is noticed.
        area r4(4, 0xEE), r11(11, 0xEE);
        for (date_to_int fn :
             {p_f_sqa_fcentury, p_f_sqa_fdayofweek, p_f_sqa_fdayofyear, p_f_sqa_fhalf,
              p_f_sqa_fquarter, p_f_sqa_fweek, p_f_sqa_fweekofmonth})
            EXPECT_TRUE(is_null(call(fn, {&bad_date}, r4, {null_ind})));
        EXPECT_TRUE(is_null(call(p_f_sqa_flastday, {&bad_date}, r4, {null_ind})));
        EXPECT_TRUE(is_null(call(p_f_sqa_fmidnightseconds, {&bad_time}, r4, {null_ind})));
        EXPECT_TRUE(is_null(call(p_f_sqa_fdayname, {&bad_date}, r11, {null_ind})));
        EXPECT_TRUE(is_null(call(p_f_sqa_fmonthname, {&bad_date}, r11, {null_ind})));
        for (date_start_month fn : {p_f_sqa_fhalf2, p_f_sqa_fquarter2}) {
            EXPECT_TRUE(is_null(call(fn, {&bad_date, &bad_month}, r4, {null_ind, 0})));
            // The date is invalid yet not null, and the null comes second. The result must still
            // be null, so all indicators have to be looked at before the first value is checked.
            EXPECT_TRUE(is_null(call(fn, {&bad_date, &bad_month}, r4, {0, null_ind})));
        }
        // The null moves through all three positions, with the other arguments invalid but marked
        // as present.
        for (date_start_day fn : {p_f_sqa_fhalf3, p_f_sqa_fquarter3}) {
            EXPECT_TRUE(is_null(call(fn, {&bad_date, &bad_month, &bad_day}, r4, {null_ind, 0, 0})));
            EXPECT_TRUE(is_null(call(fn, {&bad_date, &bad_month, &bad_day}, r4, {0, null_ind, 0})));
            EXPECT_TRUE(is_null(call(fn, {&bad_date, &bad_month, &bad_day}, r4, {0, 0, null_ind})));
        }
        EXPECT_EQ(r4.content(), bytes(4, 0xEE));
        EXPECT_EQ(r11.content(), bytes(11, 0xEE));
    }
}

TEST_F(calendar_fields, a_positive_indicator_is_not_null)
{
    area d = date("2024-03-09"), s = i32(4), t = i32(16), res(4);
    // Only a negative indicator means null, so with 1 the date is still read: 2024-03-09 is a
    // Saturday, day 7.
    EXPECT_TRUE(is_value(call(p_f_sqa_fdayofweek, {&d}, res, {1})));
    EXPECT_EQ(as_int(res), 7);
    // With a start on 16 April, 9 March is 10 whole months into the business year, which makes it
    // quarter 4. The largest indicator is tried on the last argument.
    EXPECT_TRUE(is_value(call(p_f_sqa_fquarter3, {&d, &s, &t}, res, {1, 1, SHRT_MAX})));
    EXPECT_EQ(as_int(res), 4);
}

TEST_F(calendar_fields, no_function_asks_the_overflow_policy)
{
    // One area of 11 bytes is large enough for every result in the list. The last day of the
    // calendar is where date arithmetic is most likely to run out of range, and month 13 takes the
    // error path.
    area d = date("9999-12-31"), bad = date("9999-13-31"), res(11);
    for (const auto& f : all_date_functions()) {
        // The outcomes are ignored on purpose: only the number of calls to the host counts here.
        f.run(d, res);
        f.run(bad, res);
    }
    // The total is compared with zero, not with a count taken beforehand, so the counter has to
    // stand at zero when this test begins.
    EXPECT_EQ(sqa_host_overflow_calls(), 0u);
}
