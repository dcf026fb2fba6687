// GREATEST and LEAST on character, DECIMAL, DATE, TIME, FLOAT and INTEGER:
// the winner among equal values per type, null handling, the quiet frame of
// the DATE, TIME, FLOAT and INTEGER forms, result areas too small for the
// winner, malformed heads, and a differential test of the DECIMAL forms
// against exact 128-bit integer arithmetic.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "harness.hpp"

using namespace sqatest;

namespace {

// Runs the two- and three-argument entry points on tables of arguments and expected winners. A
// row's texts or numbers are turned into areas, its function name picks the entry point, call
// fills a result area and returns an outcome, and the checks read both. The character and DECIMAL
// forms must pass is_value, is_null or is_failure; the other types must pass is_untouched_state.
// DECIMAL rows go through small text helpers, so that digits and sign nibble are compared
// together. The last test draws random DECIMAL arguments and takes the expected winner from an
// integer model instead of a table.
class greatest_least : public host_test {};

uint64_t bits(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// ---- Character --------------------------------------------------------------

using str2_fn = decltype(&p_f_sqa_fgreatest_c);
using str3_fn = decltype(&p_f_sqa_fgreatest2_c);

// The number of args selects the form in call_str: two strings for the two-argument entry point,
// three for the other.
struct str_row {
    const char* function; // "GREATEST" or "LEAST"
    std::vector<std::string> args;
    std::string expected;
};

// A function name other than "GREATEST" runs LEAST, and a count other than two is taken as three,
// so a row must hold two or three strings; with fewer the addresses below would lie outside the
// vector.
outcome call_str(const str_row& r, area& result)
{
    bool g = std::string(r.function) == "GREATEST";
    std::vector<area> a;
    // The vector is filled completely before addresses of its elements are taken, because
    // push_back may move the elements and leave earlier pointers dangling.
    for (const auto& s : r.args) a.push_back(str(s, int(s.size()) + 3));
    if (a.size() == 2)
        return call(g ? p_f_sqa_fgreatest_c : p_f_sqa_fleast_c, {&a[0], &a[1]}, result);
    return call(g ? p_f_sqa_fgreatest2_c : p_f_sqa_fleast2_c, {&a[0], &a[1], &a[2]}, result);
}

// Labels a row as GREATEST('ab', 'ab '); the quotes keep trailing blanks visible, and in several
// rows a blank is the whole difference.
std::string trace(const str_row& r)
{
    std::string t = std::string(r.function) + "(";
    for (size_t i = 0; i < r.args.size(); ++i) t += (i ? ", '" : "'") + r.args[i] + "'";
    return t + ")";
}

TEST_F(greatest_least, character_values_compare_bytewise_without_blank_padding)
{
    const str_row rows[] = {
        // A string that extends an equal prefix sorts after it, even by a blank.
        {"GREATEST", {"ab", "ab "}, "ab "},
        {"LEAST", {"ab", "ab "}, "ab"},
        {"GREATEST", {"ab ", "ab"}, "ab "},
        {"LEAST", {"ab ", "ab"}, "ab"},
        {"GREATEST", {"b", "ab"}, "b"},
        {"LEAST", {"b", "ab"}, "ab"},
        {"GREATEST", {"", "a"}, "a"},
        {"LEAST", {"", "a"}, ""},
        {"LEAST", {"a", ""}, ""},
        {"GREATEST", {"", ""}, ""},
        // Bytes compare unsigned: 0x80 and above sort after ASCII letters.
        {"GREATEST", {"\x80", "z"}, "\x80"},
        {"LEAST", {"z", "\xff"}, "z"},
        // Blanks are not trimmed: a leading blank sorts before letters.
        {"GREATEST", {" z", "a"}, "a"},
        // Three arguments, the winner in every position.
        {"GREATEST", {"c", "a", "b"}, "c"},
        {"GREATEST", {"a", "c", "b"}, "c"},
        {"GREATEST", {"a", "b", "c"}, "c"},
        {"GREATEST", {"b", "a", "ab"}, "b"},
        {"LEAST", {"a", "c", "b"}, "a"},
        {"LEAST", {"c", "a", "b"}, "a"},
        {"LEAST", {"c", "b", "a"}, "a"},
        {"LEAST", {"ab", "ab ", "abc"}, "ab"},
        {"GREATEST", {"ab", "ab ", "abc"}, "abc"},
        {"GREATEST", {"x", "x", "x"}, "x"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(trace(r));
        // The longest expected winner has three bytes, so a capacity of 8 keeps these rows clear
        // of the length refusal that character_winner_longer_than_the_result_is_refused covers.
        area result = str_result(8);
        auto o = call_str(r, result);
        EXPECT_TRUE(is_value(o));
        EXPECT_EQ(str_text(result), r.expected);
        // The result area starts with its defined length as a 16-bit integer. The 8 given to
        // str_result must still stand there after the call; memcpy reads it without asking for
        // alignment.
        int16_t defined;
        std::memcpy(&defined, result.data(), 2);
        EXPECT_EQ(defined, 8) << "the result's defined length belongs to the server";
    }
}

TEST_F(greatest_least, character_three_values_give_the_extreme_in_every_order)
{
    std::array<std::string, 3> v = {"ab", "ab ", "b"};
    // next_permutation returns false after the descending order, so the loop has to start from the
    // ascending one to visit all six orders. "b" is the greatest by its first byte, 0x62 against
    // 0x61, and "ab" the least because it is a prefix of "ab ".
    std::sort(v.begin(), v.end());
    do {
        SCOPED_TRACE("'" + v[0] + "', '" + v[1] + "', '" + v[2] + "'");
        area a = str(v[0]), b = str(v[1]), c = str(v[2]);
        area rg = str_result(5), rl = str_result(5);
        EXPECT_TRUE(is_value(call(p_f_sqa_fgreatest2_c, {&a, &b, &c}, rg)));
        EXPECT_TRUE(is_value(call(p_f_sqa_fleast2_c, {&a, &b, &c}, rl)));
        EXPECT_EQ(str_text(rg), "b");
        EXPECT_EQ(str_text(rl), "ab");
    } while (std::next_permutation(v.begin(), v.end()));
}

TEST_F(greatest_least, character_malformed_heads_stay_within_their_areas)
{
    // A negative actual length reads as the empty string; one above the
    // defined length reads only the defined bytes.
    struct row {
        const char* what;
        area a;
        area b;
        std::string greatest, least;
    } rows[] = {
        {"negative actual length", str_head(4, -3, "zzzz"), str("m"), "m", ""},
        {"actual above defined", str_head(2, 30, "zy"), str("zx"), "zy", "zx"},
        {"negative defined length", str_head(-5, 2, "zz"), str("a"), "a", ""},
    };
    // The head (4, -3) makes the value empty whatever bytes follow, so "m" is the greatest and ""
    // the least. The head (2, 30) yields the two bytes "zy", which beat "zx" at the second byte.
    // With a defined length of -5 nothing is read, although the actual length is 2.
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        area rg = str_result(8), rl = str_result(8);
        EXPECT_TRUE(is_value(call(p_f_sqa_fgreatest_c, {&r.a, &r.b}, rg)));
        EXPECT_TRUE(is_value(call(p_f_sqa_fleast_c, {&r.a, &r.b}, rl)));
        EXPECT_EQ(str_text(rg), r.greatest);
        EXPECT_EQ(str_text(rl), r.least);
    }
}

TEST_F(greatest_least, character_winner_longer_than_the_result_is_refused)
{
    const char* too_long_g = "Result data too long for returned data type in function GREATEST";
    const char* too_long_l = "Result data too long for returned data type in function LEAST";
    // Each of these is a prefix of the one before, so "ab" < "abc" < "abcd": GREATEST picks the
    // four-byte string and LEAST the two-byte one when they take part. The result capacities below
    // are set against those lengths.
    area a = str("abcd"), b = str("abc"), c = str("ab");
    {
        area r = str_result(3);
        EXPECT_TRUE(is_failure(call(p_f_sqa_fgreatest_c, {&a, &b}, r), too_long_g));
        // Both sides start as str_result(3), so equal contents mean that neither the head nor the
        // data bytes changed before the refusal.
        EXPECT_EQ(r.content(), str_result(3).content()) << "nothing of the winner is written";
    }
    {
        // The winner "abcd" stands last here, so the length has to be checked for the final choice
        // and not for the first argument, "ab", which would fit.
        area r = str_result(3);
        EXPECT_TRUE(is_failure(call(p_f_sqa_fgreatest2_c, {&c, &b, &a}, r), too_long_g));
    }
    {
        area r = str_result(1);
        EXPECT_TRUE(is_failure(call(p_f_sqa_fleast2_c, {&a, &b, &c}, r), too_long_l));
    }
    {
        // A negative defined length offers no room at all, so the two-byte winner is refused just
        // as with a capacity that is too short.
        area r = str_result(-1);
        EXPECT_TRUE(is_failure(call(p_f_sqa_fleast_c, {&a, &c}, r), too_long_l));
    }
    {
        // Exactly as long as the capacity fits; the loser's length does not matter.
        area r = str_result(2);
        EXPECT_TRUE(is_value(call(p_f_sqa_fleast_c, {&a, &c}, r)));
        EXPECT_EQ(str_text(r), "ab");
    }
    {
        // An empty winner needs no room, so a capacity of 0 is enough for it even though the other
        // argument has four bytes.
        area e = str(""), r = str_result(0);
        EXPECT_TRUE(is_value(call(p_f_sqa_fleast_c, {&a, &e}, r)));
        EXPECT_EQ(str_text(r), "");
    }
}

// ---- DATE and TIME ----------------------------------------------------------

TEST_F(greatest_least, dates_and_times_compare_as_packed_bytes)
{
    struct row {
        const char* function;
        std::vector<std::string> args;
        std::string expected;
    };
    const row dates[] = {
        {"GREATEST", {"2024-03-09", "2023-12-31"}, "2024-03-09"},
        {"LEAST", {"2024-03-09", "2023-12-31"}, "2023-12-31"},
        {"GREATEST", {"0001-01-01", "9999-12-31"}, "9999-12-31"},
        {"LEAST", {"2024-02-29", "2024-03-01"}, "2024-02-29"},
        // Not validated: an impossible month still orders by its digits.
        {"GREATEST", {"2024-13-45", "2024-12-31"}, "2024-13-45"},
        {"LEAST", {"2024-03-09", "2024-03-09", "2024-03-09"}, "2024-03-09"},
        {"GREATEST", {"2020-01-01", "2022-06-30", "2021-12-31"}, "2022-06-30"},
        {"GREATEST", {"2020-01-01", "2021-12-31", "2022-06-30"}, "2022-06-30"},
        {"GREATEST", {"2022-06-30", "2020-01-01", "2021-12-31"}, "2022-06-30"},
        {"LEAST", {"2022-06-30", "2021-12-31", "2020-01-01"}, "2020-01-01"},
        {"LEAST", {"2021-12-31", "2020-01-01", "2022-06-30"}, "2020-01-01"},
        {"LEAST", {"2020-01-01", "2022-06-30", "2021-12-31"}, "2020-01-01"},
    };
    for (const auto& r : dates) {
        SCOPED_TRACE(std::string(r.function) + " of dates ending " + r.args.back());
        bool g = std::string(r.function) == "GREATEST";
        std::vector<area> a;
        for (const auto& s : r.args) a.push_back(date(s));
        // Eight date digits at two to a byte take four bytes, year first, so byte order is
        // calendar order. 2024-13-45 beats 2024-12-31 at the third byte, month 13 against 12,
        // without a look at the day.
        area result(4);
        outcome o = a.size() == 2
                        ? call(g ? p_f_sqa_fgreatest_dt : p_f_sqa_fleast_dt, {&a[0], &a[1]}, result)
                        : call(g ? p_f_sqa_fgreatest2_dt : p_f_sqa_fleast2_dt,
                               {&a[0], &a[1], &a[2]}, result);
        // These forms do not run the standard frame, so the check is for an untouched state with
        // result indicator 0 rather than is_value.
        EXPECT_TRUE(is_untouched_state(o, 0));
        EXPECT_EQ(date_text(result.data()), r.expected);
    }
    // Six digits, hour first, take three bytes. A second of 60 is compared like any other number,
    // so 23:59:60 beats 23:59:59 at the last byte.
    const row times[] = {
        {"GREATEST", {"23:59:07", "00:00:00"}, "23:59:07"},
        {"LEAST", {"23:59:07", "00:00:00"}, "00:00:00"},
        {"GREATEST", {"12:30:00", "12:29:59"}, "12:30:00"},
        {"LEAST", {"12:00:59", "12:01:00"}, "12:00:59"},
        {"GREATEST", {"23:59:60", "23:59:59"}, "23:59:60"},
        {"GREATEST", {"01:00:00", "03:00:00", "02:00:00"}, "03:00:00"},
        {"GREATEST", {"03:00:00", "01:00:00", "02:00:00"}, "03:00:00"},
        {"GREATEST", {"01:00:00", "02:00:00", "03:00:00"}, "03:00:00"},
        {"LEAST", {"02:00:00", "03:00:00", "01:00:00"}, "01:00:00"},
        {"LEAST", {"01:00:00", "03:00:00", "02:00:00"}, "01:00:00"},
        {"LEAST", {"03:00:00", "01:00:00", "02:00:00"}, "01:00:00"},
    };
    for (const auto& r : times) {
        SCOPED_TRACE(std::string(r.function) + " of times ending " + r.args.back());
        bool g = std::string(r.function) == "GREATEST";
        std::vector<area> a;
        // The qualified name keeps this helper distinct from the C library's time.
        for (const auto& s : r.args) a.push_back(sqatest::time(s));
        area result(3);
        outcome o =
            a.size() == 2
                ? call(g ? p_f_sqa_fgreatest_t : p_f_sqa_fleast_t, {&a[0], &a[1]}, result)
                : call(g ? p_f_sqa_fgreatest2_t : p_f_sqa_fleast2_t, {&a[0], &a[1], &a[2]}, result);
        EXPECT_TRUE(is_untouched_state(o, 0));
        EXPECT_EQ(time_text(result.data()), r.expected);
    }
}

// ---- FLOAT ------------------------------------------------------------------

TEST_F(greatest_least, float_ties_and_nans_keep_the_earlier_argument)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The rows follow one rule: a later argument replaces the current winner only if it is
    // strictly greater, or strictly less for LEAST. The two zeros compare equal and a comparison
    // with NaN is false, so in both cases the earlier argument stays. GREATEST(1.0, nan, 2.0)
    // keeps 1.0 against the NaN and then takes 2.0, while GREATEST(nan, 1.0, 2.0) stays NaN to the
    // end. Swapping the operands or using >= would change these results.
    struct row {
        const char* function;
        std::vector<double> args;
        double expected; // compared bit for bit
    } rows[] = {
        {"GREATEST", {1.5, 2.5}, 2.5},
        {"LEAST", {1.5, 2.5}, 1.5},
        {"GREATEST", {-0.0, +0.0}, -0.0},
        {"GREATEST", {+0.0, -0.0}, +0.0},
        {"LEAST", {-0.0, +0.0}, -0.0},
        {"LEAST", {+0.0, -0.0}, +0.0},
        {"LEAST", {nan, 1.0}, nan},
        {"GREATEST", {nan, 1.0}, nan},
        {"GREATEST", {1.0, nan}, 1.0},
        {"LEAST", {1.0, nan}, 1.0},
        {"GREATEST", {-inf, inf}, inf},
        {"LEAST", {-inf, -1e308}, -inf},
        {"GREATEST", {4.9e-324, 0.0}, 4.9e-324},
        // Three arguments: the winner of the first two meets the third.
        {"GREATEST", {1.0, 3.0, 2.0}, 3.0},
        {"GREATEST", {3.0, 1.0, 2.0}, 3.0},
        {"GREATEST", {1.0, 2.0, 3.0}, 3.0},
        {"LEAST", {3.0, 1.0, 2.0}, 1.0},
        {"LEAST", {2.0, 3.0, 1.0}, 1.0},
        {"LEAST", {1.0, 3.0, 2.0}, 1.0},
        {"GREATEST", {-0.0, 0.0, 0.0}, -0.0},
        {"LEAST", {0.0, -0.0, -0.0}, 0.0},
        {"GREATEST", {1.0, nan, 2.0}, 2.0},
        {"GREATEST", {nan, 1.0, 2.0}, nan},
        {"GREATEST", {1.0, 2.0, nan}, 2.0},
        {"LEAST", {2.0, nan, 1.0}, 1.0},
        {"LEAST", {nan, 2.0, 1.0}, nan},
    };
    for (const auto& r : rows) {
        std::string t = std::string(r.function) + "(";
        // to_string prints six decimals, so 4.9e-324 shows as 0.000000 in this label; "[-]" marks
        // a set sign bit.
        for (double d : r.args) t += std::to_string(d) + (std::signbit(d) ? "[-] " : " ");
        SCOPED_TRACE(t + ")");
        bool g = std::string(r.function) == "GREATEST";
        std::vector<area> a;
        for (double d : r.args) a.push_back(flt(d));
        area result(8);
        outcome o =
            a.size() == 2
                ? call(g ? p_f_sqa_fgreatest_f : p_f_sqa_fleast_f, {&a[0], &a[1]}, result)
                : call(g ? p_f_sqa_fgreatest2_f : p_f_sqa_fleast2_f, {&a[0], &a[1], &a[2]}, result);
        EXPECT_TRUE(is_untouched_state(o, 0));
        // The bits are compared because EXPECT_EQ on the doubles would accept the wrong zero and
        // reject the right NaN.
        EXPECT_EQ(bits(as_double(result)), bits(r.expected));
    }
}

// ---- INTEGER ----------------------------------------------------------------

TEST_F(greatest_least, integers_compare_signed)
{
    // The extremes tell a signed comparison from its near misses. Compared as unsigned, lo is
    // 0x80000000 and would beat hi, 0x7FFFFFFF; a comparison by the sign of a difference would
    // overflow on lo - hi.
    const int32_t lo = std::numeric_limits<int32_t>::min();
    const int32_t hi = std::numeric_limits<int32_t>::max();
    struct row {
        const char* function;
        std::vector<int32_t> args;
        int32_t expected;
    } rows[] = {
        {"GREATEST", {1, 2}, 2},        {"GREATEST", {2, 1}, 2},        {"LEAST", {1, 2}, 1},
        {"LEAST", {2, 1}, 1},           {"GREATEST", {-1, 0}, 0},       {"LEAST", {-1, 0}, -1},
        {"GREATEST", {lo, hi}, hi},     {"LEAST", {lo, hi}, lo},        {"GREATEST", {lo, -1}, -1},
        {"LEAST", {hi, 7}, 7},          {"GREATEST", {5, 5}, 5},        {"LEAST", {-5, -5}, -5},
        {"GREATEST", {1, 3, 2}, 3},     {"GREATEST", {3, 1, 2}, 3},     {"GREATEST", {1, 2, 3}, 3},
        {"GREATEST", {lo, lo, lo}, lo}, {"GREATEST", {-7, -3, -9}, -3}, {"LEAST", {2, 3, 1}, 1},
        {"LEAST", {1, 3, 2}, 1},        {"LEAST", {3, 1, 2}, 1},        {"LEAST", {hi, lo, 0}, lo},
        {"LEAST", {hi, hi, hi}, hi},
    };
    for (const auto& r : rows) {
        std::string t = std::string(r.function) + "(";
        for (int32_t v : r.args) t += std::to_string(v) + " ";
        SCOPED_TRACE(t + ")");
        bool g = std::string(r.function) == "GREATEST";
        std::vector<area> a;
        for (int32_t v : r.args) a.push_back(i32(v));
        area result(4);
        outcome o =
            a.size() == 2
                ? call(g ? p_f_sqa_fgreatest_i : p_f_sqa_fleast_i, {&a[0], &a[1]}, result)
                : call(g ? p_f_sqa_fgreatest2_i : p_f_sqa_fleast2_i, {&a[0], &a[1], &a[2]}, result);
        EXPECT_TRUE(is_untouched_state(o, 0));
        EXPECT_EQ(as_int(result), r.expected);
    }
}

// ---- Nulls, for every form --------------------------------------------------

// One argument value per type, and whether the form runs the standard frame.
struct null_case {
    const char* name;
    // Selects the checks: true for is_null and is_value, false for is_untouched_state with the
    // matching indicator.
    bool frame;
    // Both take one indicator per argument, in argument order, and build their areas inside, so
    // one null_case can be run any number of times.
    std::function<outcome(std::vector<sqa_ind>)> run2, run3;
};

// Hides the types of the entry points behind std::function, so that forms of different types fit
// into one table. value and result are factories: every run gets new areas, and its arguments hold
// the same valid value, which leaves the indicators to decide the outcome. The lambdas capture by
// copy because they outlive the parameters of this function.
template <class F2, class F3>
null_case make_null_case(const char* name, bool frame, F2 f2, F3 f3, std::function<area()> value,
                         std::function<area()> result)
{
    return {name, frame,
            [=](std::vector<sqa_ind> inds) {
                area a = value(), b = value(), r = result();
                return call(f2, {&a, &b}, r, inds);
            },
            [=](std::vector<sqa_ind> inds) {
                area a = value(), b = value(), c = value(), r = result();
                return call(f3, {&a, &b, &c}, r, inds);
            }};
}

TEST_F(greatest_least, any_null_argument_gives_a_null_result)
{
    auto d = [] { return dec("1.5", 2, 1); };
    auto dr = [] { return dec_result(2, 1); };
    auto s = [] { return str("ab"); };
    auto sr = [] { return str_result(4); };
    auto dt = [] { return date("2024-03-09"); };
    auto t = [] { return sqatest::time("23:59:07"); };
    auto f = [] { return flt(1.5); };
    auto i = [] { return i32(7); };
    // The plain result areas are sized by type: four bytes for DATE and INTEGER, three for TIME,
    // eight for FLOAT.
    auto r4 = [] { return area(4); };
    auto r3 = [] { return area(3); };
    auto r8 = [] { return area(8); };
    const null_case cases[] = {
        make_null_case("GREATEST_c", true, p_f_sqa_fgreatest_c, p_f_sqa_fgreatest2_c, s, sr),
        make_null_case("LEAST_c", true, p_f_sqa_fleast_c, p_f_sqa_fleast2_c, s, sr),
        make_null_case("GREATEST_d", true, p_f_sqa_fgreatest_d, p_f_sqa_fgreatest2_d, d, dr),
        make_null_case("LEAST_d", true, p_f_sqa_fleast_d, p_f_sqa_fleast2_d, d, dr),
        make_null_case("GREATEST_dt", false, p_f_sqa_fgreatest_dt, p_f_sqa_fgreatest2_dt, dt, r4),
        make_null_case("LEAST_dt", false, p_f_sqa_fleast_dt, p_f_sqa_fleast2_dt, dt, r4),
        make_null_case("GREATEST_t", false, p_f_sqa_fgreatest_t, p_f_sqa_fgreatest2_t, t, r3),
        make_null_case("LEAST_t", false, p_f_sqa_fleast_t, p_f_sqa_fleast2_t, t, r3),
        make_null_case("GREATEST_f", false, p_f_sqa_fgreatest_f, p_f_sqa_fgreatest2_f, f, r8),
        make_null_case("LEAST_f", false, p_f_sqa_fleast_f, p_f_sqa_fleast2_f, f, r8),
        make_null_case("GREATEST_i", false, p_f_sqa_fgreatest_i, p_f_sqa_fgreatest2_i, i, r4),
        make_null_case("LEAST_i", false, p_f_sqa_fleast_i, p_f_sqa_fleast2_i, i, r4),
    };
    // Any negative indicator is null; a positive one is a value.
    const std::vector<std::vector<sqa_ind>> null2 = {{-1, 0}, {0, -1}, {-2, -1}, {1, -32768}};
    // The first three rows put a single null into each position in turn, so a form that skips one
    // indicator fails. {1, 1, -4} sets positive indicators, which are values, beside a null.
    const std::vector<std::vector<sqa_ind>> null3 = {
        {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {1, 1, -4}, {-1, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result indicator must be SQA_IND_NULL for both kinds of form; they differ in whether
        // the rest of the state may be set by the frame.
        auto expect_null = [&](const outcome& o) {
            if (c.frame)
                EXPECT_TRUE(is_null(o, SQA_IND_NULL));
            else
                EXPECT_TRUE(is_untouched_state(o, SQA_IND_NULL));
        };
        auto expect_value = [&](const outcome& o) {
            if (c.frame)
                EXPECT_TRUE(is_value(o));
            else
                EXPECT_TRUE(is_untouched_state(o, SQA_IND_VALUE));
        };
        for (const auto& inds : null2) expect_null(c.run2(inds));
        for (const auto& inds : null3) expect_null(c.run3(inds));
        // Indicators 1 and 2 are not null, so these calls must give a value; testing for "not
        // zero" instead of "negative" would fail here.
        expect_value(c.run2({1, 0}));
        expect_value(c.run3({0, 1, 2}));
    }
}

// ---- DECIMAL ----------------------------------------------------------------

// A DECIMAL argument written as "text:p,s" with an optional ":X" sign nibble,
// e.g. "-1.5:2,1" or "9:1,0:A".
area dec_arg(const std::string& written)
{
    // For "9:1,0:A" the text is "9", sscanf reads precision 1 and scale 0 and stops at the second
    // colon, and "A" becomes sign 10. Without a second colon dec gets -1, and the rows then expect
    // nibble C, or D for a text with a minus. The first colon and both numbers have to be present.
    size_t c1 = written.find(':');
    std::string text = written.substr(0, c1);
    int p = 0, s = 0;
    std::sscanf(written.c_str() + c1 + 1, "%d,%d", &p, &s);
    size_t c2 = written.find(':', c1 + 1);
    int sign = c2 == std::string::npos ? -1 : std::stoi(written.substr(c2 + 1), nullptr, 16);
    return dec(text, p, s, sign);
}

// A DECIMAL result as its digits (dec_text) and ":X", the sign nibble in hex.
std::string dec_result_text(const area& r)
{
    // A nibble prints as a single hex digit, so the colon, the digit and the terminator need three
    // bytes.
    char sign[4];
    std::snprintf(sign, sizeof sign, ":%X", dec_sign(r.data()));
    return dec_text(r) + sign;
}

// rp and rs are the precision and scale of the result and shape the expected text: 5 in (3,0)
// reads "005", 1.5 in (3,2) reads "1.50", and 0.5 in (3,3) reads ".500", as no integer digit is
// left.
struct dec_row {
    const char* function;
    std::vector<std::string> args;
    int rp, rs;
    const char* expected;
};

// Selects the entry point as call_str does, but from areas already built, so the table tests and
// the random test can share it. The vector must hold two or three areas.
outcome call_dec(const char* function, std::vector<area>& a, area& result)
{
    bool g = std::string(function) == "GREATEST";
    if (a.size() == 2)
        return call(g ? p_f_sqa_fgreatest_d : p_f_sqa_fleast_d, {&a[0], &a[1]}, result);
    return call(g ? p_f_sqa_fgreatest2_d : p_f_sqa_fleast2_d, {&a[0], &a[1], &a[2]}, result);
}

std::string trace(const dec_row& r)
{
    std::string t = std::string(r.function) + "(";
    for (size_t i = 0; i < r.args.size(); ++i) t += (i ? ", " : "") + r.args[i];
    return t + ") into (" + std::to_string(r.rp) + "," + std::to_string(r.rs) + ")";
}

// For rows that must succeed. Digits and sign nibble are compared as one text, so the right number
// with the nibble of the wrong argument fails. Refused calls need the separate loop in
// decimal_result_too_small_for_the_winner_is_refused.
void run_dec_rows(const std::vector<dec_row>& rows)
{
    for (const auto& r : rows) {
        SCOPED_TRACE(trace(r));
        std::vector<area> a;
        for (const auto& s : r.args) a.push_back(dec_arg(s));
        area result = dec_result(r.rp, r.rs);
        EXPECT_TRUE(is_value(call_dec(r.function, a, result)));
        EXPECT_EQ(dec_result_text(result), r.expected);
    }
}

// Different signs settle the order alone. With like signs the magnitudes are aligned at the
// decimal point, so 2 is less than 10 although its first digit is greater. For two negatives the
// order of magnitudes is reversed: -1.25 is greater than -1.5.
TEST_F(greatest_least, decimal_two_values_by_sign_then_magnitude)
{
    // Rescaling pads on both sides of the point: 12.5 from (3,1) into (6,3) has three integer and
    // three fraction digits and becomes 012.500.
    run_dec_rows({
        {"GREATEST", {"-5:1,0", "0:1,0"}, 1, 0, "0:C"},
        {"LEAST", {"-5:1,0", "0:1,0"}, 1, 0, "-5:D"},
        {"GREATEST", {"-1.5:2,1", "-1.25:3,2"}, 3, 2, "-1.25:D"},
        {"LEAST", {"-1.5:2,1", "-1.25:3,2"}, 3, 2, "-1.50:D"},
        {"LEAST", {"2:1,0", "10:2,0"}, 2, 0, "02:C"},
        {"GREATEST", {"2:1,0", "10:2,0"}, 2, 0, "10:C"},
        {"GREATEST", {"3:1,0", "-7:1,0"}, 1, 0, "3:C"},
        {"LEAST", {"3:1,0", "-7:1,0"}, 1, 0, "-7:D"},
        {"GREATEST", {"-3:1,0", "-7:1,0"}, 1, 0, "-3:D"},
        {"LEAST", {"-3:1,0", "-7:1,0"}, 1, 0, "-7:D"},
        // The winner is rescaled into the result's precision and scale.
        {"GREATEST", {"12.5:3,1", "9.999:4,3"}, 6, 3, "012.500:C"},
        {"LEAST", {"12.5:3,1", "9.999:4,3"}, 6, 3, "009.999:C"},
        {"GREATEST", {"0.125:3,3", "0.5:1,1"}, 3, 3, ".500:C"},
        {"LEAST", {"0.125:3,3", "0.5:1,1"}, 4, 3, "0.125:C"},
        // Odd and even precisions, leading zeros of a wider argument.
        {"GREATEST", {"0012:4,0", "13:2,0"}, 4, 0, "0013:C"},
        {"LEAST", {"0012:4,0", "13:2,0"}, 4, 0, "0012:C"},
        {"GREATEST",
         {"99999999999999999999999999999999999999:38,0",
          "-99999999999999999999999999999999999999:38,0"},
         38,
         0,
         "99999999999999999999999999999999999999:C"},
        {"LEAST",
         {"0.00000000000000000000000000000000000001:38,38", "0:1,0"},
         38,
         38,
         ".00000000000000000000000000000000000000:C"},
        // Positive sign nibbles other than 0xC are positive and are copied.
        {"GREATEST", {"7:1,0:F", "-8:1,0"}, 2, 0, "07:F"},
        {"LEAST", {"7:1,0:A", "8:1,0:B"}, 1, 0, "7:A"},
        {"GREATEST", {"7:1,0:E", "8:1,0:3"}, 1, 0, "8:3"},
    });
}

// Arguments equal in number print the same digits, so the rows give them different sign nibbles,
// and the nibble in the result tells which argument was copied. At (1,0) on both sides the bytes
// 0x5F and 0x5C are compared and F wins from either position; at (1,0) against (3,0) the nibble
// has no say and the position decides.
TEST_F(greatest_least, decimal_choice_among_equal_values)
{
    // In the last two rows two arguments tie at 5 while the winner stands first, 9 for GREATEST,
    // or last, 2 for LEAST; settling the tie must not displace it.
    run_dec_rows({
        // Equal non-negative values: GREATEST takes the later, LEAST the earlier.
        {"GREATEST", {"5:1,0:F", "5:3,0:C"}, 3, 0, "005:C"},
        {"LEAST", {"5:1,0:F", "5:3,0:C"}, 3, 0, "005:F"},
        {"GREATEST", {"5:3,0:C", "5:1,0:F"}, 3, 0, "005:F"},
        {"LEAST", {"5:3,0:C", "5:1,0:F"}, 3, 0, "005:C"},
        // More fraction digits count as the greater magnitude: 1.50 beats 1.5.
        {"GREATEST", {"1.50:3,2:C", "1.5:2,1:F"}, 3, 2, "1.50:C"},
        {"LEAST", {"1.50:3,2:C", "1.5:2,1:F"}, 3, 2, "1.50:F"},
        {"GREATEST", {"1.5:2,1:F", "1.50:3,2:C"}, 3, 2, "1.50:C"},
        {"LEAST", {"1.5:2,1:F", "1.50:3,2:C"}, 3, 2, "1.50:F"},
        // At one precision and scale the packed bytes decide, sign nibble
        // included: 0xF counts above 0xC.
        {"GREATEST", {"5:1,0:F", "5:1,0:C"}, 1, 0, "5:F"},
        {"GREATEST", {"5:1,0:C", "5:1,0:F"}, 1, 0, "5:F"},
        {"LEAST", {"5:1,0:F", "5:1,0:C"}, 1, 0, "5:C"},
        // A zero with the negative nibble is negative and keeps it.
        {"GREATEST", {"-0:1,0", "0:1,0"}, 1, 0, "0:C"},
        {"LEAST", {"0:1,0", "-0:1,0"}, 1, 0, "-0:D"},
        {"GREATEST", {"-0:1,0", "-3:1,0"}, 1, 0, "-0:D"},
        // Three equal non-negative values: GREATEST takes the last, LEAST the first.
        {"GREATEST", {"5:1,0:F", "5:2,0:A", "5:3,0:B"}, 3, 0, "005:B"},
        {"LEAST", {"5:1,0:F", "5:2,0:A", "5:3,0:B"}, 3, 0, "005:F"},
        {"GREATEST", {"9:1,0", "5:2,0:A", "5:3,0:B"}, 3, 0, "009:C"},
        {"LEAST", {"5:1,0:F", "5:2,0:A", "2:3,0:B"}, 3, 0, "002:B"},
    });
}

// GREATEST has to weigh negative magnitudes only when all three values are negative: (-2, -3, -1)
// gives -1, but (-2, -3, 1) gives 1 at once. LEAST is the mirror image: one negative value beats
// the others, and among several the largest magnitude wins, so (2, -3, -1) gives -3.
TEST_F(greatest_least, decimal_three_values_in_every_sign_combination)
{
    run_dec_rows({
        {"GREATEST", {"-3:1,0", "-1:1,0", "2:1,0"}, 1, 0, "2:C"},
        {"LEAST", {"4:1,0", "-7:1,0", "1:1,0"}, 1, 0, "-7:D"},
        // A positive nibble other than 0xC or 0xF still takes part in the
        // comparison with the third value.
        {"GREATEST", {"1:1,0:C", "2:1,0:C", "9:1,0:A"}, 1, 0, "9:A"},
        {"GREATEST", {"1:1,0:A", "9:1,0:B", "2:1,0:C"}, 1, 0, "9:B"},
        {"GREATEST", {"9:1,0:C", "2:1,0:E", "8:1,0:E"}, 1, 0, "9:C"},
        {"LEAST", {"5:1,0:C", "4:1,0:F", "1:1,0:A"}, 1, 0, "1:A"},
        {"LEAST", {"5:1,0:E", "4:1,0:B", "6:1,0:C"}, 1, 0, "4:B"},
        // Signs (+ + +) ... (- - -), the winner in different positions.
        {"GREATEST", {"1:1,0", "2:1,0", "3:1,0"}, 1, 0, "3:C"},
        {"GREATEST", {"3:1,0", "2:1,0", "1:1,0"}, 1, 0, "3:C"},
        {"GREATEST", {"2:1,0", "3:1,0", "-1:1,0"}, 1, 0, "3:C"},
        {"GREATEST", {"2:1,0", "-3:1,0", "1:1,0"}, 1, 0, "2:C"},
        {"GREATEST", {"-2:1,0", "3:1,0", "1:1,0"}, 1, 0, "3:C"},
        {"GREATEST", {"2:1,0", "-3:1,0", "-1:1,0"}, 1, 0, "2:C"},
        {"GREATEST", {"-2:1,0", "3:1,0", "-1:1,0"}, 1, 0, "3:C"},
        {"GREATEST", {"-2:1,0", "-3:1,0", "1:1,0"}, 1, 0, "1:C"},
        {"GREATEST", {"-2:1,0", "-3:1,0", "-1:1,0"}, 1, 0, "-1:D"},
        {"GREATEST", {"-1:1,0", "-3:1,0", "-2:1,0"}, 1, 0, "-1:D"},
        {"GREATEST", {"-3:1,0", "-1:1,0", "-2:1,0"}, 1, 0, "-1:D"},
        {"LEAST", {"1:1,0", "2:1,0", "3:1,0"}, 1, 0, "1:C"},
        {"LEAST", {"3:1,0", "2:1,0", "1:1,0"}, 1, 0, "1:C"},
        {"LEAST", {"2:1,0", "3:1,0", "-1:1,0"}, 1, 0, "-1:D"},
        {"LEAST", {"2:1,0", "-3:1,0", "1:1,0"}, 1, 0, "-3:D"},
        {"LEAST", {"-2:1,0", "3:1,0", "1:1,0"}, 1, 0, "-2:D"},
        {"LEAST", {"2:1,0", "-3:1,0", "-1:1,0"}, 1, 0, "-3:D"},
        {"LEAST", {"2:1,0", "-1:1,0", "-3:1,0"}, 1, 0, "-3:D"},
        {"LEAST", {"-2:1,0", "3:1,0", "-1:1,0"}, 1, 0, "-2:D"},
        {"LEAST", {"-1:1,0", "3:1,0", "-2:1,0"}, 1, 0, "-2:D"},
        {"LEAST", {"-2:1,0", "-3:1,0", "1:1,0"}, 1, 0, "-3:D"},
        {"LEAST", {"-2:1,0", "-3:1,0", "-1:1,0"}, 1, 0, "-3:D"},
        {"LEAST", {"-3:1,0", "-1:1,0", "-2:1,0"}, 1, 0, "-3:D"},
        // Mixed precisions and scales, rescaled into the result.
        {"GREATEST", {"-1.25:3,2", "0.5:1,1", "0.499:3,3"}, 4, 3, "0.500:C"},
        {"LEAST", {"-1.25:3,2", "-1.251:4,3", "0.499:3,3"}, 4, 3, "-1.251:D"},
        // Equal negative values: GREATEST takes the earlier, LEAST the later.
        {"LEAST", {"-5:1,0", "-5:2,0", "-5:3,0"}, 3, 0, "-005:D"},
    });
}

TEST_F(greatest_least, decimal_result_too_small_for_the_winner_is_refused)
{
    // The server sizes the result for every argument. A head that cannot hold
    // the winner's nonzero digits fails as too long, the area untouched;
    // zeros that have no place are no loss, and a too small loser is no matter.
    struct row {
        // The check is per digit place, not per precision. 1.25 into (5,1) is refused because the
        // final 5 has no second fraction place, however many integer places are free. 1.20 into
        // (2,1) loses just a zero and gives 1.2, and 0012 fits (2,0) as 12. In (0,0) there is no
        // digit place, so zero fits and prints as ":C" while 5 is refused.
        const char* function;
        std::vector<std::string> args;
        int rp, rs;
        const char* expected; // nullptr: refused
    } rows[] = {
        {"GREATEST", {"123:3,0", "1:1,0"}, 2, 0, nullptr},
        {"GREATEST", {"1.25:3,2", "1:1,0"}, 5, 1, nullptr},
        {"LEAST", {"-1.25:3,2", "1:1,0"}, 2, 1, nullptr},
        {"GREATEST", {"5:1,0", "7:1,0", "12:2,0"}, 1, 0, nullptr},
        {"GREATEST", {"5:1,0"}, 0, 0, nullptr},
        {"GREATEST", {"123:3,0", "1:1,0"}, 3, 0, "123:C"},
        {"LEAST", {"123:3,0", "1:1,0"}, 1, 0, "1:C"},
        {"GREATEST", {"1.20:3,2", "1:1,0"}, 2, 1, "1.2:C"},
        {"GREATEST", {"0012:4,0", "3:1,0"}, 2, 0, "12:C"},
        {"LEAST", {"-0.5:2,1", "3:1,0"}, 1, 1, "-.5:D"},
        {"LEAST", {"0:4,2", "3:1,0"}, 0, 0, ":C"},
    };
    for (const auto& r : rows) {
        std::vector<std::string> args = r.args;
        // A row with one argument stands for the same value twice, as call_dec needs at least two
        // areas.
        if (args.size() == 1) args.push_back(args[0]);
        // Built for the label alone; trace does not read the expected text, so it can stay empty
        // for a refused row.
        dec_row d{r.function, args, r.rp, r.rs, ""};
        SCOPED_TRACE(trace(d));
        std::vector<area> a;
        for (const auto& s : args) a.push_back(dec_arg(s));
        area result = dec_result(r.rp, r.rs);
        outcome o = call_dec(r.function, a, result);
        if (r.expected == nullptr) {
            EXPECT_TRUE(is_failure(
                o, std::string("Result data too long for returned data type in function ") +
                       r.function));
            // A refusal must leave the head and the digits as dec_result made them, so that no
            // part of the winner appears in the area.
            EXPECT_EQ(hex(result.content()), hex(dec_result(r.rp, r.rs).content()));
        } else {
            EXPECT_TRUE(is_value(o));
            EXPECT_EQ(dec_result_text(result), r.expected);
        }
    }
}

TEST_F(greatest_least, decimal_malformed_heads_stay_within_their_bytes)
{
    // A scale above the precision reads as all digits fraction; precision 0
    // is a value without digits; digit nibbles above 9 are compared and copied
    // as nibbles. The harness guards every area, so any stray read or write
    // beyond the bytes the heads describe is reported as a fault.
    struct row {
        const char* what;
        const char* function;
        // Whole areas as bytes: precision, scale, then digits two to a byte with the sign in the
        // last nibble. {2, 5, 0x04, 0x2C} holds the digits 4 and 2 and the sign C; two digits and
        // a sign leave one of four nibbles over, and that is the leading filler. Its scale 5
        // counts as 2, so the value is .42.
        bytes a, b;
        int rp, rs;
        const char* expected;
    } rows[] = {
        {"scale above precision reads as (2,2)",
         "GREATEST",
         {2, 5, 0x04, 0x2C},
         {1, 1, 0x3C},
         2,
         2,
         ".42:C"},
        {"scale above precision reads as (2,2)",
         "LEAST",
         {2, 5, 0x04, 0x2C},
         {1, 1, 0x3C},
         2,
         2,
         ".30:C"},
        {"precision 0 reads as zero", "GREATEST", {0, 0, 0x0C}, {1, 0, 0x3C}, 1, 0, "3:C"},
        {"precision 0 reads as zero", "LEAST", {0, 0, 0x0C}, {1, 0, 0x3C}, 1, 0, "0:C"},
        {"precision 0 with scale", "LEAST", {0, 9, 0x0D}, {1, 0, 0x3C}, 1, 0, "-0:D"},
        {"digit nibbles above 9",
         "GREATEST",
         {3, 0, 0xAB, 0xCC},
         {3, 0, 0x99, 0x9C},
         3,
         0,
         "ABC:C"},
        // The result head (1,7) reads as (1,1), so the winner .5 has its place.
        {"result scale above its precision", "GREATEST", {1, 1, 0x5C}, {1, 1, 0x3C}, 1, 7, "5:C"},
        {"precision 255", "LEAST", bytes{255, 0}, {1, 0, 0x1C}, 1, 0, "0:C"},
        // A nonzero filler nibble takes part in the byte comparison but is
        // not copied: the result's filler nibble is 0.
        {"filler nibble set, same layout",
         "GREATEST",
         {2, 0, 0x14, 0x2C},
         {2, 0, 0x03, 0x0C},
         2,
         0,
         "42:C"},
        {"filler nibble set, rescaled",
         "GREATEST",
         {2, 0, 0x14, 0x2C},
         {1, 0, 0x3C},
         4,
         1,
         "042.0:C"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(std::string(r.what) + ", " + r.function);
        bytes ab = r.a;
        // Precision 255 needs 255 / 2 + 1 = 128 bytes after the head, so the row gives the head
        // alone and the body is filled in here: zeros with a final 0x0C, which is a positive zero
        // and so less than 1.
        if (ab[0] == 255) ab.resize(2 + 255 / 2 + 1, 0), ab.back() = 0x0C;
        area a = raw(ab), b = raw(r.b);
        bytes head{uint8_t(r.rp), uint8_t(r.rs)};
        // The body is prefilled with 0xEE, so a nibble that the call does not write shows up as E
        // in the text, the sign or the filler check.
        head.resize(2 + size_t(r.rp / 2 + 1), 0xEE);
        area result = raw(head);
        bool g = std::string(r.function) == "GREATEST";
        outcome o = call(g ? p_f_sqa_fgreatest_d : p_f_sqa_fleast_d, {&a, &b}, result);
        EXPECT_TRUE(is_value(o));
        EXPECT_EQ(dec_result_text(result), r.expected);
        EXPECT_EQ(result.data()[0], r.rp) << "the result head belongs to the server";
        EXPECT_EQ(result.data()[1], r.rs) << "the result head belongs to the server";
        // An even precision plus the sign is an odd number of nibbles, so the first nibble holds
        // no digit. dec_result_text does not vouch for it, hence the separate check.
        if (r.rp % 2 == 0) {
            EXPECT_EQ(result.data()[2] >> 4, 0) << "filler nibble";
        }
    }
}

// ---- DECIMAL against exact integer arithmetic -------------------------------

using i128 = __int128;

// Gives 1 for n of zero or less. The largest n that may be passed is 38: 10^38 is still below
// 2^127, about 1.7 * 10^38, and one more step would overflow.
i128 pow10(int n)
{
    i128 v = 1;
    while (n-- > 0) v *= 10;
    return v;
}

// One random DECIMAL argument: its head, its value as an integer at its own
// scale, and its sign nibble.
struct rand_dec {
    int p, s;
    i128 magnitude;
    unsigned sign;
    // Peels digits off the magnitude from the last to the first. Digit k goes into nibble first +
    // k, where an odd index is the low half of a byte; first is 1 for an even precision, which
    // leaves the filler 0. For p = 2, magnitude 42 and sign C, the 2 goes into the high half of
    // the second byte and the 4 into the low half of the first: 04 2C. The magnitude must be below
    // 10^p, as higher digits would be dropped.
    bytes encoded() const
    {
        bytes out{uint8_t(p), uint8_t(s)};
        out.resize(2 + size_t(p / 2 + 1), 0);
        int first = (p % 2) ? 0 : 1;
        i128 m = magnitude;
        for (int k = p - 1; k >= 0; --k) {
            int i = first + k;
            unsigned d = unsigned(m % 10);
            m /= 10;
            out[2 + size_t(i / 2)] |= uint8_t((i & 1) ? d : d << 4);
        }
        // The last digit falls on an even nibble index for odd and even precisions alike, so the
        // low half of the last byte is still 0 and can take the sign.
        out.back() |= uint8_t(sign);
        return out;
    }
    // D is the one negative nibble. Every other value counts as positive here, even B, 0 and 9,
    // which the random test also draws.
    bool negative() const { return sign == 0xD; }
    // The value scaled to the result scale; a negative zero orders below zero.
    std::pair<i128, int> key(int rs) const
    {
        // rs must not be below s, since pow10 does not divide; the generator keeps to that. Pairs
        // compare by value first, and the second member matters for zeros: (0, 0) for -0 sorts
        // below (0, 1) for +0. Arguments of equal value and like sign get equal keys, whatever
        // their scale or positive nibble.
        i128 v = magnitude * pow10(rs - s);
        return {negative() ? -v : v, negative() ? 0 : 1};
    }
};

// Decodes a result at its own head: the value and the sign nibble, checking
// that the filler nibble of an even precision is 0 and every digit at most 9.
bool decode(const area& r, i128& value, unsigned& sign)
{
    const uint8_t* d = r.data();
    int p = d[0];
    int first = (p % 2) ? 0 : 1;
    // The inverse of the layout in encoded: an even index is the high half of a byte, an odd one
    // the low half.
    auto nib = [&](int i) {
        return unsigned((i & 1) ? (d[2 + i / 2] & 0xF) : (d[2 + i / 2] >> 4));
    };
    // On false neither output is set, so a caller has to check the return value before reading
    // them.
    if (first && nib(0) != 0) return false;
    i128 v = 0;
    for (int k = 0; k < p; ++k) {
        unsigned n = nib(first + k);
        if (n > 9) return false;
        v = v * 10 + n;
    }
    // The sign is the last nibble of p / 2 + 1 bytes, index 3 for precision 2 as well as 3. It is
    // returned apart from the value because a negative zero decodes to plain 0. The scale in the
    // head is not applied: the value is an integer in units of the result's last digit, just like
    // the first member of key.
    sign = nib(2 * (p / 2) + 1);
    value = sign == 0xD ? -v : v;
    return true;
}

// std::to_string has no overload for __int128, so the digits are taken from remainders, lowest
// first, and inserted at the front.
std::string i128_text(i128 v)
{
    if (v == 0) return "0";
    bool neg = v < 0;
    std::string s;
    while (v != 0) {
        // For a negative v the remainder is zero or negative, so the digit is negated and not v;
        // the lowest 128-bit value has no positive counterpart.
        int d = int(v % 10);
        s.insert(s.begin(), char('0' + (d < 0 ? -d : d)));
        v /= 10;
    }
    return neg ? "-" + s : s;
}

TEST_F(greatest_least, decimal_forms_agree_with_exact_integer_arithmetic)
{
    // The fixed seed makes a run repeatable with the same standard library. An added, removed or
    // reordered draw changes the cases that follow it.
    std::mt19937_64 rng(20261222);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Repeats act as weights: C comes up in three of ten draws and F in two. The draws below index
    // this list with uniform(0, 9), so that bound must follow its length.
    const unsigned positive_signs[] = {0xC, 0xC, 0xC, 0xF, 0xF, 0xA, 0xB, 0xE, 0x0, 0x9};
    for (int iteration = 0; iteration < 40000; ++iteration) {
        // The result type first; every argument then fits it as the server
        // guarantees, so all values at the result scale fit 38 digits.
        int rp = uniform(1, 38), rs = uniform(0, rp), ri = rp - rs;
        int n = uniform(2, 3);
        // Often every argument has the result's own precision and scale.
        bool same_layout = uniform(0, 3) == 0;
        std::vector<rand_dec> args;
        for (int j = 0; j < n; ++j) {
            rand_dec x;
            if (j > 0 && uniform(0, 3) == 0) {
                // The same value as an earlier argument, written with at least
                // its precision and scale: an equal value for the tie rules.
                const rand_dec& e = args[size_t(uniform(0, j - 1))];
                // For a result with rs = 3 and ri = 3, an earlier 1.5 at (2,1) may get scale 1 to
                // 3 and one to three integer digits. Scale 2 with one integer digit makes (3,2)
                // and magnitude 15 * 10 = 150, that is 1.50. If the earlier argument already has
                // the result's layout, both ranges shrink to one value, so same_layout holds for
                // copies too.
                x.s = uniform(e.s, rs);
                int int_digits = uniform(e.p - e.s, ri);
                x.p = int_digits + x.s;
                x.magnitude = e.magnitude * pow10(x.s - e.s);
                // Half of the copies keep the nibble. The rest draw a positive one, which gives
                // ties between unlike nibbles and turns a copy of a negative value into its
                // positive counterpart.
                x.sign = uniform(0, 1) ? e.sign : positive_signs[uniform(0, 9)];
            } else {
                // Scale and integer digits can both be drawn as 0, a precision that this test
                // leaves out, so the draw is repeated. It comes to an end because rp is at least
                // 1, which makes rs or ri nonzero.
                do {
                    x.s = same_layout ? rs : uniform(0, rs);
                    x.p = same_layout ? rp : x.s + uniform(0, ri);
                } while (x.p == 0);
                // Random digits below a random number of leading zeros.
                int significant = uniform(0, x.p);
                // With p = 5 and significant = 2 the magnitude is at most 99, leaving three or
                // more leading zeros. significant = 0 leaves the value zero, which the sign draw
                // can turn into a negative zero.
                x.magnitude = 0;
                for (int k = 0; k < significant; ++k)
                    x.magnitude = x.magnitude * 10 + uniform(0, 9);
                // Two draws in five are negative, so like and mixed signs both come up often among
                // two or three arguments.
                x.sign = uniform(0, 4) < 2 ? 0xD : positive_signs[uniform(0, 9)];
            }
            args.push_back(x);
        }
        std::vector<area> a;
        std::string t;
        for (const auto& x : args) {
            a.push_back(raw(x.encoded()));
            t += hex(x.encoded()) + " | ";
        }
        // Both functions run on the same argument areas, GREATEST first, so the arguments have to
        // survive that call unchanged for LEAST to agree with the model.
        for (bool greatest : {true, false}) {
            SCOPED_TRACE((greatest ? "GREATEST of " : "LEAST of ") + t + "into (" +
                         std::to_string(rp) + "," + std::to_string(rs) + ")");
            // The model is a plain scan over the keys at the result's scale. Ties need no care at
            // this point, because equal keys are the same pair and best is a key, not an argument.
            auto best = args[0].key(rs);
            for (const auto& x : args) {
                auto k = x.key(rs);
                if (greatest ? k > best : k < best) best = k;
            }
            area result = dec_result(rp, rs);
            outcome o = call_dec(greatest ? "GREATEST" : "LEAST", a, result);
            // ASSERT ends the test at the first mismatch, where EXPECT could report up to 80000
            // calls. A refusal is a mismatch as well, since every argument was drawn to fit the
            // result.
            ASSERT_TRUE(is_value(o));
            i128 value;
            unsigned sign;
            ASSERT_TRUE(decode(result, value, sign)) << hex(result.content());
            ASSERT_EQ(i128_text(value), i128_text(best.first)) << hex(result.content());
            // The sign nibble is that of an argument of the winning value.
            bool from_winner = false;
            // The model does not say which of several equal arguments is copied;
            // decimal_choice_among_equal_values pins that down. Comparing whole keys keeps the
            // nibble of a +0 from passing for that of a -0.
            for (const auto& x : args)
                if (x.key(rs) == best && x.sign == sign) from_winner = true;
            ASSERT_TRUE(from_winner) << "sign nibble " << sign;
        }
    }
}

} // namespace
