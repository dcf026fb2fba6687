// Date differences and date rounding: DATE_TIME, MONTHS_BETWEEN, YEARS_BETWEEN,
// NEXT_DAY, ROUNDMONTH and TRUNCYEAR, with their argument errors, the overflow
// at the ends of the calendar under both host policies, and null arguments.
#include <climits>
#include <string>

#include "harness.hpp"

using namespace sqatest;

namespace {

// Feeds tables of dates, times and integers to six date functions and compares the outcome, the
// result bytes and the host's count of overflow-policy requests with what each row expects. Rows
// with a DATE result go through one dispatcher, so functions with one to three arguments share a
// table shape, and the same form value yields the function name for messages and trace labels.
// Host settings are made before the call they affect. Where a call must not deliver a value, the
// result area starts filled with 0xEE, so a stray write shows up.
class date_rounding : public host_test {};

using date_to_date = void (*)(const sqa_date*, sqa_date*, const sqa_ind*, sqa_ind*, char*, void*,
                              void*, sqa_message*);
using date_int_to_date = void (*)(const sqa_date*, const int32_t*, sqa_date*, const sqa_ind*,
                                  const sqa_ind*, sqa_ind*, char*, void*, void*, sqa_message*);
using dates_to_float = void (*)(const sqa_date*, const sqa_date*, double*, const sqa_ind*,
                                const sqa_ind*, sqa_ind*, char*, void*, void*, sqa_message*);

// What a 4-byte DATE result must still hold after a call that fails or gives null. The tests fill
// the area with 0xEE first, so a single byte written by the call breaks the comparison.
const bytes untouched4(4, 0xEE);

// Calls a DATE-valued form by its argument count: TRUNCYEAR and ROUNDMONTH
// with 1 to 3 arguments, NEXT_DAY with 2. Unused integers are ignored.
enum class form { roundmonth, roundmonth2, truncyear, truncyear2, truncyear3, nextday };

// The caller owns res and picks its fill, which lets it inspect the bytes afterwards whether the
// call gave a value, an error or null.
outcome call_form(form f, const char* d, int32_t a, int32_t b, area& res)
{
    // All three areas are built for every form, but only those listed in the chosen case reach the
    // function, so the zeros that fill unused columns of a row cannot cause an argument error.
    area x = date(d), n = i32(a), m = i32(b);
    switch (f) {
    case form::roundmonth: return call(p_f_sqa_froundmonth, {&x}, res);
    case form::roundmonth2: return call(p_f_sqa_froundmonth2, {&x, &n}, res);
    case form::truncyear: return call(p_f_sqa_ftruncyear, {&x}, res);
    case form::truncyear2: return call(p_f_sqa_ftruncyear2, {&x, &n}, res);
    case form::truncyear3: return call(p_f_sqa_ftruncyear3, {&x, &n, &m}, res);
    case form::nextday: return call(p_f_sqa_fnextday, {&x, &n}, res);
    }
    // Reached only if f holds none of the listed values. As the switch has no default label, a
    // compiler can warn when a new form lacks a case.
    return {};
}

// Error messages name the function without its argument count, so several forms share one name.
// Expected messages are built from this text: a wrong month in the three-argument form must still
// be reported for TRUNCYEAR.
const char* form_name(form f)
{
    switch (f) {
    case form::roundmonth:
    case form::roundmonth2: return "ROUNDMONTH";
    case form::truncyear:
    case form::truncyear2:
    case form::truncyear3: return "TRUNCYEAR";
    case form::nextday: return "NEXT_DAY";
    }
    return "";
}

// Builds the label that identifies a failing row, showing just the arguments the form really
// passes: truncyear3 with 4 and 16 gives "TRUNCYEAR(2000-04-15, 4, 16)", while truncyear gives
// "TRUNCYEAR(2000-07-15)".
std::string trace(form f, const char* d, int32_t a, int32_t b)
{
    std::string s = std::string(form_name(f)) + "(" + d;
    if (f != form::roundmonth && f != form::truncyear) s += ", " + std::to_string(a);
    if (f == form::truncyear3) s += ", " + std::to_string(b);
    return s + ")";
}

} // namespace

TEST_F(date_rounding, date_time_joins_date_and_time_into_timestamp_text)
{
    // The leap-second flag alone decides some rows: 23:59:60 is accepted with it and refused
    // without it, while second 62 is refused even with it. The row with both 2001-02-29 and
    // 24:00:00 expects the 1st argument to be named, which pins the date being checked before the
    // time.
    struct row {
        const char* date;
        const char* time;
        bool leap_seconds;
        const char* expected; // or the message
    } rows[] = {
        {"2000-02-29", "23:59:59", false, "2000-02-29 23:59:59"},
        {"0001-01-01", "00:00:00", false, "0001-01-01 00:00:00"},
        {"9999-12-31", "12:05:09", false, "9999-12-31 12:05:09"},
        {"2000-02-29", "23:59:60", true, "2000-02-29 23:59:60"},
        {"2000-02-29", "23:59:61", true, "2000-02-29 23:59:61"},
        {"2000-02-29", "23:59:60", false, "Invalid value of 2nd argument for function DATE_TIME"},
        {"2000-02-29", "23:59:62", true, "Invalid value of 2nd argument for function DATE_TIME"},
        {"2000-02-29", "24:00:00", true, "Invalid value of 2nd argument for function DATE_TIME"},
        {"2000-02-29", "12:3A:00", true, "Invalid value of 2nd argument for function DATE_TIME"},
        {"2001-02-29", "12:00:00", false, "Invalid value of 1st argument for function DATE_TIME"},
        {"2001-02-29", "24:00:00", false, "Invalid value of 1st argument for function DATE_TIME"},
        {"2001-0B-01", "12:00:00", false, "Invalid value of 1st argument for function DATE_TIME"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.date) + " " + r.time + (r.leap_seconds ? " (leap)" : ""));
        // Set for each row, in both directions, so a row that allows leap seconds does not leak
        // its setting into the next.
        sqa_host_set_leap_seconds(r.leap_seconds);
        // The text takes 19 characters: 10 for the date, one blank and 8 for the time.
        area d = date(r.date), t = time(r.time), res = char_result(19);
        auto o = call(p_f_sqa_fdatetime, {&d, &t}, res);
        // One column serves both outcomes. A timestamp starts with a digit, so the prefix is
        // enough to tell a message from a value.
        if (std::string(r.expected).starts_with("Invalid")) {
            EXPECT_TRUE(is_failure(o, r.expected));
            // A refused argument must leave no partly built timestamp, not even the date half when
            // only the time is wrong.
            EXPECT_EQ(res.content(), bytes(19, 0xEE));
        } else {
            EXPECT_TRUE(is_value(o));
            // The result has a fixed length and is compared over its whole range, so the string is
            // built from iterators and not from a terminated pointer.
            bytes text = res.content();
            EXPECT_EQ(std::string(text.begin(), text.end()), r.expected);
        }
    }
}

TEST_F(date_rounding, months_and_years_between_with_fractions)
{
    // The expected value is the count of whole periods plus the days left over, divided by the
    // length of the period they fall in. From 2000-01-15 to 2000-03-20 there are two months up to
    // 03-15, then 5 of the 31 days up to 04-15, giving 2 + 5/31. Swapping the dates only changes
    // the sign. For years the divisor is 365 or 366: 2023-03-09 to 2024-03-08 is 365/366, as that
    // period contains 2024-02-29.
    struct row {
        dates_to_float fn;
        const char* first;
        const char* second;
        double expected;
    } rows[] = {
        {p_f_sqa_fmonthsbetween, "2000-03-20", "2000-01-15", 2 + 5.0 / 31},
        {p_f_sqa_fmonthsbetween, "2000-01-15", "2000-03-20", -(2 + 5.0 / 31)},
        {p_f_sqa_fmonthsbetween, "2000-03-20", "2000-03-20", 0.0},
        // The earlier day clamps to the end of shorter months.
        {p_f_sqa_fmonthsbetween, "2000-02-29", "2000-01-31", 1.0},
        {p_f_sqa_fmonthsbetween, "2000-02-28", "2000-01-31", 28.0 / 29},
        {p_f_sqa_fmonthsbetween, "2000-03-31", "2000-01-31", 2.0},
        {p_f_sqa_fmonthsbetween, "2000-03-30", "2000-01-31", 1 + 30.0 / 31},
        {p_f_sqa_fmonthsbetween, "2001-01-01", "2000-12-31", 1.0 / 31},
        {p_f_sqa_fmonthsbetween, "2001-02-28", "2001-01-30", 1.0},
        {p_f_sqa_fmonthsbetween, "2000-12-31", "2000-11-30", 1 + 1.0 / 31},
        // The last period ends in the year 10000.
        {p_f_sqa_fmonthsbetween, "9999-12-31", "0001-01-01", 119987 + 30.0 / 31},
        {p_f_sqa_fmonthsbetween, "0001-01-01", "9999-12-31", -(119987 + 30.0 / 31)},
        {p_f_sqa_fyearsbetween, "2001-02-28", "2000-02-29", 1.0},
        {p_f_sqa_fyearsbetween, "2001-03-01", "2000-02-29", 1 + 1.0 / 365},
        {p_f_sqa_fyearsbetween, "2004-02-29", "2000-02-29", 4.0},
        {p_f_sqa_fyearsbetween, "2000-07-02", "2000-01-01", 0.5},
        {p_f_sqa_fyearsbetween, "2000-02-29", "2001-02-28", -1.0},
        {p_f_sqa_fyearsbetween, "2024-03-09", "2024-03-09", 0.0},
        {p_f_sqa_fyearsbetween, "2024-03-08", "2023-03-09", 365.0 / 366},
        {p_f_sqa_fyearsbetween, "9999-12-31", "0001-01-01", 9998 + 364.0 / 365},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.fn == p_f_sqa_fmonthsbetween ? "MONTHS" : "YEARS") +
                     "_BETWEEN(" + r.first + ", " + r.second + ")");
        // The result starts at -7.0, which no row expects, so a call that reports success without
        // storing anything is caught.
        area a = date(r.first), b = date(r.second), res = flt(-7.0);
        auto o = call(r.fn, {&a, &b}, res);
        EXPECT_TRUE(is_value(o));
        // The comparison is exact, with no tolerance. New rows should spell the expected value as
        // whole part plus quotient, since a rounded decimal literal could differ in the last bits.
        EXPECT_EQ(as_double(res), r.expected);
    }
}

TEST_F(date_rounding, months_and_years_between_check_the_first_date_first)
{
    // The row with two bad dates, 2000-02-30 and 2000-13-01, fixes the order: the 1st is named.
    // The others cover year 0, month 13 and a letter in place of a digit.
    struct row {
        const char* first;
        const char* second;
        const char* ordinal;
    } rows[] = {
        {"2000-02-30", "2000-01-01", "1st"}, {"2000-02-30", "2000-13-01", "1st"},
        {"2000-01-01", "2000-13-01", "2nd"}, {"2000-01-01", "0000-12-31", "2nd"},
        {"2000-01-01", "2000-01-0D", "2nd"}, {"D000-01-01", "2000-01-01", "1st"},
    };
    for (const auto& r : rows) {
        // Each row runs through both functions, which must agree on the ordinal and differ only in
        // the name within the message.
        for (auto [fn, name] :
             {std::pair<dates_to_float, const char*>{p_f_sqa_fmonthsbetween, "MONTHS_BETWEEN"},
              {p_f_sqa_fyearsbetween, "YEARS_BETWEEN"}}) {
            SCOPED_TRACE(std::string(name) + "(" + r.first + ", " + r.second + ")");
            area a = date(r.first), b = date(r.second), res(8, 0xEE);
            auto o = call(fn, {&a, &b}, res);
            EXPECT_TRUE(is_failure(o, std::string("Invalid value of ") + r.ordinal +
                                          " argument for function " + name));
            EXPECT_EQ(res.content(), bytes(8, 0xEE));
        }
    }
}

TEST_F(date_rounding, dates_moved_to_a_boundary)
{
    // NEXT_DAY is strictly later: a Saturday asked for Saturday moves a full week. ROUNDMONTH goes
    // up once the day reaches the threshold, 16 when none is given, so 10 sends 01-10 to 02-01 but
    // keeps 01-09 in January, and 32 never rounds up. TRUNCYEAR goes back to the latest year start
    // on or before the date: with month 4, 2000-03-15 gives 1999-04-01. A start of 02-29 becomes
    // 03-01 in common years, so 2002-02-28 gives 2001-03-01.
    struct row {
        form f;
        const char* date;
        int32_t a, b;
        const char* expected;
    } rows[] = {
        // NEXT_DAY counts weekdays 1 = Sunday to 7 = Saturday; 2000-01-01 is a Saturday.
        {form::nextday, "2000-01-01", 7, 0, "2000-01-08"},
        {form::nextday, "2000-01-01", 1, 0, "2000-01-02"},
        {form::nextday, "2000-01-01", 6, 0, "2000-01-07"},
        {form::nextday, "2000-02-26", 7, 0, "2000-03-04"},
        {form::nextday, "1900-02-26", 5, 0, "1900-03-01"},
        {form::nextday, "2023-12-29", 2, 0, "2024-01-01"},
        {form::nextday, "9999-12-30", 6, 0, "9999-12-31"},
        {form::roundmonth, "2000-01-15", 0, 0, "2000-01-01"},
        {form::roundmonth, "2000-01-16", 0, 0, "2000-02-01"},
        {form::roundmonth, "2000-12-16", 0, 0, "2001-01-01"},
        {form::roundmonth, "9999-12-15", 0, 0, "9999-12-01"},
        {form::roundmonth, "0001-01-01", 0, 0, "0001-01-01"},
        {form::roundmonth2, "2000-01-09", 10, 0, "2000-01-01"},
        {form::roundmonth2, "2000-01-10", 10, 0, "2000-02-01"},
        {form::roundmonth2, "2000-01-31", 32, 0, "2000-01-01"},
        {form::roundmonth2, "9999-12-31", 32, 0, "9999-12-01"},
        {form::roundmonth2, "2000-01-01", 1, 0, "2000-02-01"},
        {form::roundmonth2, "2000-02-29", 30, 0, "2000-02-01"},
        {form::truncyear, "2000-07-15", 0, 0, "2000-01-01"},
        {form::truncyear, "0001-12-31", 0, 0, "0001-01-01"},
        {form::truncyear, "9999-01-01", 0, 0, "9999-01-01"},
        {form::truncyear2, "2000-03-15", 4, 0, "1999-04-01"},
        {form::truncyear2, "2000-04-15", 4, 0, "2000-04-01"},
        {form::truncyear2, "2000-04-01", 4, 0, "2000-04-01"},
        {form::truncyear2, "2000-12-31", 12, 0, "2000-12-01"},
        {form::truncyear2, "2000-11-30", 12, 0, "1999-12-01"},
        {form::truncyear2, "0001-05-01", 1, 0, "0001-01-01"},
        {form::truncyear3, "2000-04-15", 4, 16, "1999-04-16"},
        {form::truncyear3, "2000-04-16", 4, 16, "2000-04-16"},
        {form::truncyear3, "2000-05-01", 4, 16, "2000-04-16"},
        {form::truncyear3, "2001-03-15", 2, 29, "2001-03-01"},
        {form::truncyear3, "2000-03-15", 2, 29, "2000-02-29"},
        {form::truncyear3, "2002-02-28", 2, 29, "2001-03-01"},
        {form::truncyear3, "2004-02-28", 2, 29, "2003-03-01"},
        {form::truncyear3, "2004-02-29", 2, 29, "2004-02-29"},
        {form::truncyear3, "2000-12-31", 12, 31, "2000-12-31"},
        {form::truncyear3, "2000-12-30", 12, 31, "1999-12-31"},
        {form::truncyear3, "2000-06-30", 1, 1, "2000-01-01"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(trace(r.f, r.date, r.a, r.b));
        area res(4);
        auto o = call_form(r.f, r.date, r.a, r.b, res);
        EXPECT_TRUE(is_value(o));
        EXPECT_EQ(date_text(res.data()), r.expected);
    }
    // Read once after all rows, so it also covers those that stop just inside the calendar, such
    // as NEXT_DAY from 9999-12-30 to 9999-12-31.
    EXPECT_EQ(sqa_host_overflow_calls(), 0u) << "the policy is asked only on an overflow";
}

TEST_F(date_rounding, argument_errors_in_checking_order)
{
    // Unlike NEXT_DAY, the other functions check the date first: ROUNDMONTH of 2000-00-01 with 0
    // names the 1st argument. TRUNCYEAR then checks the month before the day, so 13 with 0 names
    // the 2nd. The day limit follows the month, with 29 the highest for February. The value 65537
    // would turn into a valid 1 if it were cut to 16 bits, so it must be judged at full width.
    struct row {
        form f;
        const char* date;
        int32_t a, b;
        const char* ordinal;
    } rows[] = {
        // NEXT_DAY checks the weekday before the date.
        {form::nextday, "2000-01-01", 0, 0, "2nd"},
        {form::nextday, "2000-01-01", 8, 0, "2nd"},
        {form::nextday, "2000-01-01", -1, 0, "2nd"},
        {form::nextday, "2000-01-01", INT_MIN, 0, "2nd"},
        {form::nextday, "2000-13-01", 0, 0, "2nd"},
        {form::nextday, "2000-13-01", 8, 0, "2nd"},
        {form::nextday, "2000-13-01", 1, 0, "1st"},
        {form::nextday, "2001-02-29", 7, 0, "1st"},
        {form::roundmonth, "2000-01-32", 0, 0, "1st"},
        {form::roundmonth, "20E0-01-01", 0, 0, "1st"},
        {form::roundmonth2, "2000-01-01", 0, 0, "2nd"},
        {form::roundmonth2, "2000-01-01", 33, 0, "2nd"},
        {form::roundmonth2, "2000-01-01", INT_MAX, 0, "2nd"},
        {form::roundmonth2, "2000-00-01", 0, 0, "1st"},
        {form::truncyear, "0000-01-01", 0, 0, "1st"},
        {form::truncyear2, "2000-01-01", 0, 0, "2nd"},
        {form::truncyear2, "2000-01-01", 13, 0, "2nd"},
        {form::truncyear2, "2000-02-30", 13, 0, "1st"},
        {form::truncyear3, "2000-01-01", 13, 0, "2nd"},
        {form::truncyear3, "2000-01-01", 2, 30, "3rd"},
        {form::truncyear3, "2000-01-01", 4, 31, "3rd"},
        {form::truncyear3, "2000-01-01", 1, 0, "3rd"},
        {form::truncyear3, "2000-01-01", 1, 32, "3rd"},
        {form::truncyear3, "2000-01-01", 1, 65537, "3rd"},
        {form::truncyear3, "2000-01-01", 6, -1, "3rd"},
        {form::truncyear3, "1999-02-29", 2, 30, "1st"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(trace(r.f, r.date, r.a, r.b));
        area res(4, 0xEE);
        auto o = call_form(r.f, r.date, r.a, r.b, res);
        EXPECT_TRUE(is_failure(o, std::string("Invalid value of ") + r.ordinal +
                                      " argument for function " + form_name(r.f)));
        EXPECT_EQ(res.content(), untouched4);
    }
    // A bad argument is not an overflow, so none of these rows may consult the host's policy,
    // INT_MIN and INT_MAX included.
    EXPECT_EQ(sqa_host_overflow_calls(), 0u);
}

TEST_F(date_rounding, overflow_past_the_ends_of_the_calendar_under_both_policies)
{
    // Each row has valid arguments whose answer falls outside years 1 to 9999. ROUNDMONTH of
    // 9999-12-16 would be 10000-01-01, and TRUNCYEAR of 0001-03-15 with month 4 would start in
    // year 0.
    struct row {
        form f;
        const char* date;
        int32_t a, b;
        sqa_ind ind_on_error; // NEXT_DAY keeps 0, the others make the result null
    } rows[] = {
        {form::nextday, "9999-12-31", 1, 0, 0},
        {form::nextday, "9999-12-31", 6, 0, 0}, // its own weekday: a week later
        {form::nextday, "9999-12-27", 1, 0, 0},
        {form::roundmonth, "9999-12-16", 0, 0, -1},
        {form::roundmonth2, "9999-12-01", 1, 0, -1},
        {form::roundmonth2, "9999-12-31", 31, 0, -1},
        {form::truncyear2, "0001-03-15", 4, 0, -1},
        {form::truncyear2, "0001-11-30", 12, 0, -1},
        {form::truncyear3, "0001-04-15", 4, 16, -1},
        {form::truncyear3, "0001-02-28", 2, 29, -1},
    };
    for (const auto& r : rows) {
        for (bool error : {true, false}) {
            SCOPED_TRACE(trace(r.f, r.date, r.a, r.b) + (error ? " as error" : " as null"));
            // Resetting in every pass starts the request count afresh; otherwise the check for
            // exactly one request would fail from the second pass on. It precedes the policy
            // setting so that the setting is in force for the call.
            sqa_host_reset();
            sqa_host_set_overflow_error(error);
            area res(4, 0xEE);
            auto o = call_form(r.f, r.date, r.a, r.b, res);
            // The same overflow ends in an error message with the row's own indicator, or in a
            // null with the overflow indicator, depending only on the policy.
            if (error)
                EXPECT_TRUE(is_failure(o,
                                       std::string("Overflow error in function ") + form_name(r.f),
                                       r.ind_on_error));
            else
                EXPECT_TRUE(is_null(o, SQA_IND_OVERFLOW_NULL));
            // Holds under both policies: a null result is told by the indicator alone, and the
            // data bytes stay as they were.
            EXPECT_EQ(res.content(), untouched4);
            EXPECT_EQ(sqa_host_overflow_calls(), 1u) << "the policy is asked once";
        }
    }
}

TEST_F(date_rounding, a_null_argument_gives_a_null_result_before_any_check)
{
    // These values are invalid on purpose. If a function checked them before looking at the
    // indicators, it would report an argument error and not the expected null.
    area bad = date("2024-13-45"), zero = i32(0), bad_time = time("25:00:00");
    // Valid values, but the Sunday after 9999-12-31 lies past the calendar, so this pair would ask
    // for the overflow policy if the null were noticed too late.
    area overflowing = date("9999-12-31"), one = i32(1);
    // Two different negative indicators, as both -1 and -3 have to count as null on input.
    for (sqa_ind n : {sqa_ind(-1), sqa_ind(-3)}) {
        SCOPED_TRACE(n);
        // The areas are shared by all calls of a pass and never refilled, so the content checks at
        // the end of the loop body cover every one of those calls.
        area r4(4, 0xEE), r8(8, 0xEE), r19 = char_result(19);
        EXPECT_TRUE(is_null(call(p_f_sqa_fdatetime, {&bad, &bad_time}, r19, {n, 0})));
        EXPECT_TRUE(is_null(call(p_f_sqa_fdatetime, {&bad, &bad_time}, r19, {0, n})));
        for (dates_to_float fn : {p_f_sqa_fmonthsbetween, p_f_sqa_fyearsbetween}) {
            EXPECT_TRUE(is_null(call(fn, {&bad, &bad}, r8, {n, 0})));
            EXPECT_TRUE(is_null(call(fn, {&bad, &bad}, r8, {0, n})));
        }
        for (date_to_date fn : {p_f_sqa_froundmonth, p_f_sqa_ftruncyear})
            EXPECT_TRUE(is_null(call(fn, {&bad}, r4, {n})));
        // Zero is out of range for each of these functions, whether as weekday, day or month, so
        // both arguments are bad and each takes a turn at being the null one.
        for (date_int_to_date fn : {p_f_sqa_fnextday, p_f_sqa_froundmonth2, p_f_sqa_ftruncyear2}) {
            EXPECT_TRUE(is_null(call(fn, {&bad, &zero}, r4, {n, 0})));
            EXPECT_TRUE(is_null(call(fn, {&bad, &zero}, r4, {0, n})));
        }
        // A null weekday stops NEXT_DAY before it could overflow.
        EXPECT_TRUE(is_null(call(p_f_sqa_fnextday, {&overflowing, &one}, r4, {0, n})));
        // The null moves through the three positions while the other two arguments stay invalid,
        // so no position may be checked for its value before all indicators are read.
        for (std::vector<sqa_ind> inds : {std::vector<sqa_ind>{n, 0, 0}, {0, n, 0}, {0, 0, n}})
            EXPECT_TRUE(is_null(call(p_f_sqa_ftruncyear3, {&bad, &zero, &zero}, r4, inds)));
        EXPECT_EQ(r4.content(), untouched4);
        EXPECT_EQ(r8.content(), bytes(8, 0xEE));
        EXPECT_EQ(r19.content(), bytes(19, 0xEE));
    }
    // Counts over both passes, including the NEXT_DAY calls that would overflow without their null
    // weekday.
    EXPECT_EQ(sqa_host_overflow_calls(), 0u);
}
