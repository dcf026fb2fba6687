// NUMEDIT: edit patterns, fixed-form rendering with zero suppression, grouping,
// literals and the three alignment modes, the exponent form, overflow through
// the host policy, the EBCDIK forms, and a differential test on DECIMAL
// against exact integer arithmetic.
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "harness.hpp"

using namespace sqatest;

namespace {

const char* const invalid_text = "Invalid value of 2nd argument for function NUMEDIT";
const char* const overflow_text = "Overflow error in function NUMEDIT";

// Expected outcomes other than a result text.
const std::string refused = "<refused>";
// These two markers go in a row's expected column and are compared by value in gives before the
// outcome is examined, so a row cannot ask for either text as a genuine result. The reference
// function further down returns the overflow marker as well, which lets the random test hand its
// answer straight to gives.
const std::string overflows = "<overflow>";

class numedit : public host_test {};

using decimal_fn = void (*)(const sqa_decimal*, const sqa_varchar*, sqa_varchar*, const sqa_ind*,
                            const sqa_ind*, sqa_ind*, char*, void*, void*, sqa_message*);
using float_fn = void (*)(const double*, const sqa_varchar*, sqa_varchar*, const sqa_ind*,
                          const sqa_ind*, sqa_ind*, char*, void*, void*, sqa_message*);
using integer_fn = void (*)(const int32_t*, const sqa_varchar*, sqa_varchar*, const sqa_ind*,
                            const sqa_ind*, sqa_ind*, char*, void*, void*, sqa_message*);

// Room for the longest result (an exponent form with long literals).
constexpr int result_capacity = 400;

// The first two bytes of a result area are its VARCHAR length. The test relies on a fresh area
// being filled with 0x77, so the pair reads 0x7777, or 30583 in either byte order. That is far
// above result_capacity, so a written length cannot be mistaken for the fill. An area that already
// received a value fails this check.
bool length_untouched(const area& result)
{
    return result.data()[0] == 0x77 && result.data()[1] == 0x77;
}

// A result text, or a refused pattern or an overflow error with the result
// length left unwritten.
::testing::AssertionResult gives(const outcome& o, const area& result, const std::string& expected)
{
    // The overflow marker stands for the error text, so it fits only while the host policy turns
    // overflow into an error. Tests that set the policy to 0 check for the overflow null with
    // is_null instead.
    if (expected == refused || expected == overflows) {
        auto r = is_failure(o, expected == refused ? invalid_text : overflow_text);
        if (!r) return r;
        if (!length_untouched(result))
            return ::testing::AssertionFailure() << "result length written";
        return r;
    }
    // The outcome is tested before the text is fetched because after a failure the length bytes
    // may still hold the fill, and the area then has no meaningful text to compare.
    auto r = is_value(o);
    if (!r) return r << " (expected [" << expected << "])";
    std::string got = vc_text(result);
    if (got != expected)
        return ::testing::AssertionFailure()
               << "result [" << got << "], expected [" << expected << "]";
    return ::testing::AssertionSuccess();
}

// The value is the decimal text given to dec, with p as precision and s as scale, so "0.00123"
// goes with 5,5. It is a bare pointer: a row built from a temporary string is valid just for the
// full expression that makes the call. The pattern and expected text are owned strings because
// many rows build them with repeat.
struct decimal_row {
    const char* value;
    int p, s;
    std::string pattern;
    std::string expected;
};

outcome run_decimal(decimal_fn fn, area& value, const std::string& pattern, area& result)
{
    area pat = vc(pattern);
    return call(fn, {&value, &pat}, result);
}

void check_decimal_rows(const std::vector<decimal_row>& rows)
{
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.value) + " (" + std::to_string(r.p) + "," + std::to_string(r.s) +
                     ") with [" + r.pattern + "]");
        // A new result area is made for each row, since gives looks for the untouched fill when a
        // row is refused or overflows.
        area v = dec(r.value, r.p, r.s), res = vc_result(result_capacity);
        EXPECT_TRUE(gives(run_decimal(p_f_sqa_fnumedit_d, v, r.pattern, res), res, r.expected));
    }
}

struct float_row {
    double value;
    std::string pattern;
    std::string expected;
};

void check_float_rows(const std::vector<float_row>& rows)
{
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.value) + " with [" + r.pattern + "]");
        area v = flt(r.value), pat = vc(r.pattern), res = vc_result(result_capacity);
        EXPECT_TRUE(gives(call(p_f_sqa_fnumedit_f, {&v, &pat}, res), res, r.expected));
    }
}

struct integer_row {
    int32_t value;
    std::string pattern;
    std::string expected;
};

void check_integer_rows(const std::vector<integer_row>& rows)
{
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.value) + " with [" + r.pattern + "]");
        area v = i32(r.value), pat = vc(r.pattern), res = vc_result(result_capacity);
        EXPECT_TRUE(gives(call(p_f_sqa_fnumedit_i, {&v, &pat}, res), res, r.expected));
    }
}

std::string repeat(char c, int n) { return std::string(size_t(n), c); }

// Text converted by the host between the server code and EBCDIK.
std::string convert(const std::string& text, int32_t from, int32_t to)
{
    // The output buffer starts at the input's size. The length variable passes that capacity in
    // and brings the converted length back, and the resize trims the string to it so that no
    // filler bytes take part in later comparisons.
    std::string out(text.size(), '\0');
    int32_t len = int32_t(out.size());
    p_f_sqa_pconv_charcode(text.data(), int32_t(text.size()), from, out.data(), &len, to);
    out.resize(size_t(len));
    return out;
}
std::string to_ebcdik(const std::string& s) { return convert(s, CS_SERVER, CS_EBCDIK); }
std::string from_ebcdik(const std::string& s) { return convert(s, CS_EBCDIK, CS_SERVER); }

} // namespace

// ---- Pattern language -------------------------------------------------------

TEST_F(numedit, pattern_grammar_and_limits)
{
    // Inside a literal a doubled quotation mark stands for one. Three marks in a row therefore
    // open a literal, add one mark and leave it unclosed, which is refused, while four marks
    // before a 9 print a single mark. A body of literals has no digit position, so 0.4 rounds to 0
    // and fits, whereas 0.5 rounds to 1 and overflows.
    check_decimal_rows({
        // Length: 1 to 250 bytes.
        {"5", 1, 0, repeat('9', 250), " " + repeat(' ', 249) + "5"},
        {"5", 1, 0, repeat('9', 251), refused},
        {"5", 1, 0, "", refused},
        // An empty body, after a prefix literal, a sign mark or both.
        {"5", 1, 0, R"("x")", refused},
        {"5", 1, 0, "+", refused},
        {"5", 1, 0, R"("x"+)", refused},
        {"5", 1, 0, "<", refused},
        {"5", 1, 0, R"(+>)", refused},
        // Prefix literals and doubled quotation marks.
        {"5", 1, 0, R"("abc)", refused},
        {"5", 1, 0, R"(")", refused},
        {"5", 1, 0, R"(""")", refused},
        {"5", 1, 0, R"(""9)", " 5"},
        {"5", 1, 0, R"(""""9)", R"(" 5)"},
        {"5", 1, 0, R"("a""b"9)", R"(a"b 5)"},
        {"5", 1, 0, R"("a""""b"9)", R"(a""b 5)"},
        // Body bytes without a meaning.
        {"5", 1, 0, "9-9", refused},
        {"5", 1, 0, "9 9", refused},
        {"5", 1, 0, "9a9", refused},
        {"5", 1, 0, "9+9", refused},
        {"5", 1, 0, "+-9", refused},
        {"5", 1, 0, "<>9", refused},
        // A "." inside a literal is text and does not split the body.
        {"12", 2, 0, R"(9"."9)", " 1.2"},
        {"12", 2, 0, "9.9.9", refused},
        {"12", 2, 0, R"(9"a.b)", refused},
        {"12", 2, 0, R"(99"x)", refused},
        {"12", 2, 0, R"(99.9"x)", refused},
        // A body of literals only: the value must fit no integer position.
        {"0", 1, 0, R"(<"abc")", "abc"},
        {"0.4", 1, 1, R"(<"abc")", "abc"},
        {"0.5", 1, 1, R"(<"abc")", overflows},
        // Alignment marks belong before the body, not before an exponent.
        {"5", 1, 0, "<E.2", refused},
        {"5", 1, 0, ">e.2", refused},
    });
}

TEST_F(numedit, exponent_pattern_grammar)
{
    // The digit count after the point has one or two digits and a highest value of 29, so E.05
    // means five digits and E.123 is refused. A trailing literal must close and end the pattern:
    // in "x"" the last two marks form a doubled mark, so the literal stays open. In the last row
    // the "<" is inside a literal, so it is printed and sets no alignment.
    check_decimal_rows({
        {"5", 1, 0, "E.29", " 5." + repeat('0', 29) + "E+00"},
        {"5", 1, 0, "E.30", refused},
        {"5", 1, 0, "E.35", refused},
        {"5", 1, 0, "E.3", " 5.000E+00"},
        {"5", 1, 0, "E.9", " 5.000000000E+00"},
        {"5", 1, 0, "E.05", " 5.00000E+00"},
        {"5", 1, 0, "E.0", " 5E+00"},
        {"5", 1, 0, "E", refused},
        {"5", 1, 0, "E.", refused},
        {"5", 1, 0, "E.x", refused},
        {"5", 1, 0, "E2", refused},
        {"5", 1, 0, "E.123", refused},
        {"5", 1, 0, "E.259", refused},
        {"5", 1, 0, "E.2 ", refused},
        {"5", 1, 0, R"(E.2")", refused},
        {"5", 1, 0, R"(E.2"x)", refused},
        {"5", 1, 0, R"(E.2"x"y)", refused},
        {"5", 1, 0, R"(E.2"x"")", refused},
        {"5", 1, 0, R"(E.2"")", " 5.00E+00"},
        {"5", 1, 0, R"(E.2"x""y")", R"( 5.00E+00x"y)"},
        {"5", 1, 0, R"("<"+e.1" m")", "<+5.0e+00 m"},
    });
}

// ---- DECIMAL, fixed form ----------------------------------------------------

TEST_F(numedit, decimal_zero_suppression_grouping_and_fraction)
{
    // The value is rounded half up to the fraction positions before the overflow test: 99.96 in
    // 99.9 becomes 100.0 and needs three integer positions where there are two, while 9.996 in
    // 99.99 becomes 10.00 and fits. Both fraction zeros then vanish at their "9"s but the point
    // stays, giving " 10.". A negative value that rounds to zero keeps its minus, as -0.004 shows.
    check_decimal_rows({
        {"1234.5", 5, 1, "9,999.99", " 1,234.5"},
        {"234", 3, 0, "9,999", "   234"},
        {"0", 1, 0, "9,999", "      "},
        {"0", 1, 0, "9,990", "     0"},
        {"0", 1, 0, "0,000", " 0,000"},
        {"7", 1, 0, "0,009", " 0,007"},
        {"1002003", 7, 0, "9,999,999", " 1,002,003"},
        {"12345", 5, 0, "9,999", overflows},
        {"1.50", 3, 2, "9.999", " 1.5"},
        {"1.05", 3, 2, "9.999", " 1.05"},
        {"1.05", 3, 2, "9.909", " 1.05"},
        {"1.00", 3, 2, "9.909", " 1.00"},
        {"1.00", 3, 2, "9.099", " 1.0"},
        {"0.96", 2, 2, "9.9", " 1."},
        {"2.5", 2, 1, "99", "  3"},
        {"-2.5", 2, 1, "99", "- 3"},
        {"0.1449", 4, 4, "9.99", "  .14"},
        {"99.96", 4, 2, "99.9", overflows},
        {"99.94", 4, 2, "99.9", " 99.9"},
        {"9.996", 4, 3, "99.99", " 10."},
        {"-0.004", 3, 3, "9.99", "- ."},
        {".123", 3, 3, ".999,999", " .123 "},
        {".1234567", 7, 7, ".999,999", " .123,457"},
        {".1", 1, 1, ".,9", " . 1"},
        {".1", 1, 1, "<.,9", ".1"},
        {".1", 1, 1, ">.,9", "  .1"},
        {"1", 1, 0, "9,", " 1 "},
        {"0.3", 1, 1, R"("x".)", "x ."},
        {"0", 1, 0, R"(+"x")", "+x"},
        {"1", 1, 0, R"(+"x")", overflows},
        // Literals among digits and after suppressed positions.
        {"0.05", 2, 2, R"(9.9"x"9)", "  .x5"},
        {"0.05", 2, 2, R"(<9.9"x"9)", ".x05"},
        {"0.05", 2, 2, R"(>9.9"x"9)", "  .x5"},
        {"1234", 4, 0, R"(99"-"99)", " 12-34"},
        {"34", 2, 0, R"(99"-"99)", "   -34"},
        {"34", 2, 0, R"(<99"-"99)", "-34"},
        // A comma next to a literal digit is no grouping comma.
        {"21", 2, 0, R"(9,"5"9)", " 2 51"},
        // A literal ends the run of suppressed zeros before it.
        {"2001", 4, 0, R"(9,"5"999)", " 2 5  1"},
        {"2001", 4, 0, R"(9,"5"099)", " 2 5001"},
        // Doubled commas: a comma shows only between two shown digits.
        {"12", 2, 0, "9,,9", " 1  2"},
        {"12", 2, 0, "<9,,9", "1,2"},
        {"12", 2, 0, ">9,,9", "  1,2"},
        // They also end the run of held "9"s: the "0" left of them shows, the "9" not.
        {"5", 1, 0, "0,,99", " 0   5"},
    });
}

// Blank mode leaves suppressed positions in place, "<" drops them and ">" moves them to the front,
// ahead of prefix and sign. For 1234567.8 with a "$" prefix and ">", three unused "9"s, one comma
// and the unused sign slot make the five leading blanks. The sign mark's place relative to the
// prefix literal decides which of the two is printed first.
TEST_F(numedit, decimal_modes_with_prefix_and_sign_mark)
{
    check_decimal_rows({
        {"-12.5", 3, 1, "+999.99", "- 12.5"},
        {"12.5", 3, 1, "+999.99", "+ 12.5"},
        {"12.5", 3, 1, "<999.99", "12.5"},
        {"12.5", 3, 1, ">999.99", "  12.5"},
        {"12.5", 3, 1, "999.00", "  12.50"},
        {"-12.5", 3, 1, "<999.99", "-12.5"},
        {"-12.5", 3, 1, ">999.99", " -12.5"},
        {"12", 2, 0, R"("$"999)", "$  12"},
        {"12", 2, 0, R"("$"<999)", "$12"},
        {"12", 2, 0, R"("$">999)", "  $12"},
        {"12", 2, 0, R"(+"$"999)", "+$ 12"},
        {"12", 2, 0, R"(+<"$"999)", "+$12"},
        {"12", 2, 0, R"(+>"$"999)", " +$12"},
        {"-12", 2, 0, R"(+>"$"999)", " -$12"},
        {"1234567.8", 8, 1, R"("$"9,999,999,999.99)", "$     1,234,567.8"},
        {"1234567.8", 8, 1, R"("$"<9,999,999,999.99)", "$1,234,567.8"},
        {"1234567.8", 8, 1, R"("$">9,999,999,999.99)", "     $1,234,567.8"},
        {"1234567.8", 8, 1, R"("$">9,999,999,999.00)", "     $1,234,567.80"},
        // Fraction commas among vanished positions in each mode.
        {".1", 1, 1, ".9,99", " .1 "},
        {".1", 1, 1, "<.9,99", ".1"},
        {".1", 1, 1, ">.9,99", "  .1"},
        {".101", 3, 3, ">.9,99", " .1,01"},
    });
}

// In these rows 12345 would not fit the integer positions either, yet the answer is the refusal.
// The DECIMAL form must therefore have examined the whole pattern, fraction included, before it
// reports overflow. FLOAT and INTEGER order these checks differently, as their own tests show.
TEST_F(numedit, decimal_pattern_faults_win_over_overflow)
{
    check_decimal_rows({
        {"12345", 5, 0, "999.9X", refused},
        {"12345", 5, 0, "999.9.9", refused},
        {"12345", 5, 0, "9X9", refused},
        {"12345", 5, 0, R"(999.9"x)", refused},
        {"12345", 5, 0, "999.9 ", refused},
    });
}

// ---- DECIMAL, exponent form -------------------------------------------------

TEST_F(numedit, decimal_exponent_form)
{
    // A carry out of the leading digit moves into the exponent: 9.96 with one fraction digit keeps
    // 9.9, is rounded up by the dropped 6 to 10.0, and is written as 1.0E+01. Zero has no leading
    // digit to take an exponent from and gets E+00. The exponent grows from the digit positions,
    // so 38 integer digits give E+37.
    check_decimal_rows({
        {"123.45", 5, 2, "E.2", " 1.23E+02"},
        {"0.00123", 5, 5, "e.1", " 1.2e-03"},
        {"9.96", 3, 2, "E.1", " 1.0E+01"},
        {"9.5", 2, 1, "E.0", " 1E+01"},
        {"0.000", 3, 3, "E.2", " 0.00E+00"},
        {"0", 1, 0, "E.0", " 0E+00"},
        {"12550", 5, 0, "E.1", " 1.3E+04"},
        {"12549", 5, 0, "E.1", " 1.3E+04"}, // only the first dropped digit decides
        {"12449", 5, 0, "E.1", " 1.2E+04"},
        {"95", 2, 0, "E.0", " 1E+02"},
        {"999.99", 5, 2, "E.3", " 1.000E+03"},
        {"5", 1, 0, "E.3", " 5.000E+00"},
        {"-0.0996", 4, 4, R"(E.1"x")", "-1.0E-01x"},
        {"-0.0996", 4, 4, R"(+E.1"x")", "-1.0E-01x"},
        {"0.0996", 4, 4, R"(+E.1"x")", "+1.0E-01x"},
        {"12345678901234567890123456789012345678", 38, 0, "E.5", " 1.23457E+37"},
        {"0.00000000000000000000000000000000000001", 38, 38, "e.2", " 1.00e-38"},
    });
}

// ---- FLOAT ------------------------------------------------------------------

TEST_F(numedit, float_fixed_form)
{
    // Results differ from DECIMAL in two ways. A tie goes to the even digit, so 2.5 in one
    // position gives 2 where DECIMAL gives 3. A body without a single digit position overflows
    // even for 0.0 or 0.3, where DECIMAL prints the literals. Negative zero prints as unsigned
    // zero, so the "+" mark yields a plus.
    check_float_rows({
        {1234.567, "9,999.99", " 1,234.57"},
        {0.126, "9.99", "  .13"},
        {-0.0, "+9.9", "+ ."},
        {-1.5, "9.9", "-1.5"},
        {2.5, "9", " 2"}, // the conversion rounds a tie to even
        {3.5, "9", " 4"},
        {0.4, "9", "  "},
        {0.4, "0", " 0"},
        {0.3, ".9", " .3"},
        {1234567.8, R"("$">9,999,999,999.99)", "     $1,234,567.8"},
        {1234567.8, R"(<9,999,999,999.00)", "1,234,567.80"},
        {12, "9,,9", " 1  2"},
        {0.0, R"(+"x")", overflows},
        {0.3, R"("x".)", overflows},
        {1e300, repeat('9', 250), overflows},
        {1e20, repeat('9', 25), "     100000000000000000000"},
    });
}

TEST_F(numedit, float_precedence_of_faults_and_overflow)
{
    check_float_rows({
        {12345, "999.9X", overflows},
        {12345, "999.9 ", overflows},
        {12345, "999.9.9", refused},
        {12345, R"(999.9"x)", refused},
        {12345, "9X9", refused},
        {12, "999.9X", refused},
        {12, R"(9"."9)", " 1.2"},
        {12, R"(9"."9.9)", " 1.2."},
    });
}

TEST_F(numedit, float_infinity_and_nan_overflow_in_both_forms)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    check_float_rows({
        {inf, "9,999.99", overflows},
        {-inf, "+9,999.99", overflows},
        {nan, "9", overflows},
        {inf, "E.2", overflows},
        {nan, R"(e.0"x")", overflows},
        // Pattern faults that are found first still win.
        {inf, "999.9.9", refused},
        {inf, R"(9"x)", refused},
        {inf, "9X", refused},
        {nan, "E.30", refused},
        {inf, R"(E.2"x)", refused},
    });
}

// The expected text comes from snprintf, so rounding and the width of the exponent follow the C
// library. That is where this form parts from the DECIMAL one, which rounds on the first dropped
// digit.
TEST_F(numedit, float_exponent_form_is_the_library_conversion)
{
    struct row {
        double value;
        const char* pattern;
        const char* format; // printf format of the magnitude
        const char* suffix;
    } rows[] = {
        {1500, "E.2", "%.2E", ""},
        {-1500, "E.2", "%.2E", ""},
        {0.000123456, "e.3", "%.3e", ""},
        {1e-300, "e.05", "%.05e", ""},
        {1.7976931348623157e308, "E.29", "%.29E", ""},
        {-0.0, "E.1", "%.1E", ""},
        {2.5, "E.0", "%.0E", ""},
        {7, R"(e.0"u")", "%.0e", "u"},
    };
    for (const auto& r : rows) {
        // std::to_string prints six decimals, so 1e-300 appears as 0.000000 in a failure trace and
        // the pattern is what identifies the row.
        SCOPED_TRACE(std::string(r.pattern) + " with " + std::to_string(r.value));
        char buf[64];
        std::snprintf(buf, sizeof buf, r.format, std::fabs(r.value));
        // The magnitude is formatted without a sign and the sign slot is added here. Negative zero
        // has its sign bit set but must show a blank, hence the second condition.
        std::string sign = std::signbit(r.value) && r.value != 0 ? "-" : " ";
        area v = flt(r.value), pat = vc(r.pattern), res = vc_result(result_capacity);
        EXPECT_TRUE(gives(call(p_f_sqa_fnumedit_f, {&v, &pat}, res), res, sign + buf + r.suffix));
    }
}

TEST_F(numedit, float_long_fraction_is_the_exact_expansion)
{
    // 246 fraction positions: the conversion writes the double's exact digits
    // and the trailing zeros at "9" positions vanish.
    std::string pattern = "999." + repeat('9', 246);
    // The pattern uses the full 250 bytes: three integer positions, the point and 246 fraction
    // positions. The smallest subnormal, 5e-324, has no nonzero digit that early, so like 0.0 it
    // must come out as just a point after four blanks.
    for (double x : {0.1, 1.0 / 3, 5e-324, 123.456, 0.0}) {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.246f", x);
        std::string digits = buf;
        while (digits.back() == '0') digits.pop_back();
        // Trimming zeros stops at the point at the latest, so 0.0 has become "0." here. The lone
        // integer zero is then cleared because a "9" position suppresses it, and the missing
        // integer digits are made up with blanks to three positions.
        std::string int_part = digits.substr(0, digits.find('.'));
        if (int_part == "0") int_part.clear();
        std::string expected = " " + repeat(' ', 3 - int(int_part.size())) + int_part +
                               digits.substr(digits.find('.'));
        area v = flt(x), pat = vc(pattern), res = vc_result(result_capacity);
        EXPECT_TRUE(gives(call(p_f_sqa_fnumedit_f, {&v, &pat}, res), res, expected)) << x;
    }
}

// ---- INTEGER ----------------------------------------------------------------

TEST_F(numedit, integer_fixed_form)
{
    // The magnitude of -2147483648 does not fit in int32_t, so this row fails if the value is
    // negated before it is widened. A zero needs an integer position here: ".99" overflows
    // although nothing but zeros would be printed.
    check_integer_rows({
        {1234, "9,999.99", " 1,234."},
        {1234, "9,999.00", " 1,234.00"},
        {-2147483648, "9,999,999,999", "-2,147,483,648"},
        {2147483647, "<9,999,999,999", "2,147,483,647"},
        {-5, ">9,999", "    -5"},
        {5, R"("#"+0000)", "#+0005"},
        {0, "9", "  "},
        {0, "0", " 0"},
        {0, ".99", overflows},
        {0, R"(+"x")", overflows},
        {10000, "9,999", overflows},
    });
}

// With INTEGER, a fault of any of these three kinds after the splitting point is reported only if
// the value fits, so 12345 in 999.9.9 overflows and 12 is refused. Faults in the integer section
// still win. In 9"x.9 the point lies inside an unclosed literal, so there is no split and the
// fault belongs to the integer section.
TEST_F(numedit, integer_fraction_faults_lose_to_overflow)
{
    check_integer_rows({
        {12345, "999.9X", overflows},
        {12345, "999.9.9", overflows},
        {12345, R"(999.9"x)", overflows},
        {12, "999.9.9", refused},
        {12, "999.9X", refused},
        {12345, "9X9", refused},
        {12345, R"(9"x.9)", refused},
        {12345, R"(99"x)", refused},
        // A "." inside a closed literal does not split the body.
        {12, R"(9"."9)", " 1.2"},
        {123, R"(9"."9)", overflows},
        {12, R"(9"."9.9)", " 1.2."},
    });
}

TEST_F(numedit, integer_exponent_form)
{
    struct row {
        int32_t value;
        const char* pattern;
        const char* format;
        const char* suffix;
    } rows[] = {
        {1500, "E.2", "%.2E", ""},          {-1500, "E.2", "%.2E", ""},
        {1500, "E.0", "%.0E", ""},          {7, R"(e.0"u")", "%.0e", "u"},
        {-2147483648, "E.12", "%.12E", ""}, {0, "e.3", "%.3e", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.pattern) + " with " + std::to_string(r.value));
        char buf[64];
        // The conversion to double comes before fabs, so the magnitude of the smallest int32_t is
        // exact instead of overflowing the integer type.
        std::snprintf(buf, sizeof buf, r.format, std::fabs(double(r.value)));
        std::string sign = r.value < 0 ? "-" : " ";
        area v = i32(r.value), pat = vc(r.pattern), res = vc_result(result_capacity);
        EXPECT_TRUE(gives(call(p_f_sqa_fnumedit_i, {&v, &pat}, res), res, sign + buf + r.suffix));
    }
}

// ---- Frame: nulls, overflow policy ------------------------------------------

TEST_F(numedit, null_arguments_give_null_before_the_pattern_is_read)
{
    area d = dec("5", 1, 0), f = flt(5), i = i32(5), bad = vc("9X"), res = vc_result(8);
    // The indicators stand for value and pattern in that order, and a negative one means null. The
    // pattern 9X would be refused if it were read, so a null outcome shows that the indicators
    // were tested first. Positive indicators do not mean null, which is why {1, 1} below gets the
    // refusal.
    for (std::vector<sqa_ind> inds : {std::vector<sqa_ind>{-1, 0}, {0, -1}, {-2, -2}}) {
        EXPECT_TRUE(is_null(call(p_f_sqa_fnumedit_d, {&d, &bad}, res, inds)));
        EXPECT_TRUE(is_null(call(p_f_sqa_fnumedit_f, {&f, &bad}, res, inds)));
        EXPECT_TRUE(is_null(call(p_f_sqa_fnumedit_i_ebcdik, {&i, &bad}, res, inds)));
        EXPECT_TRUE(length_untouched(res));
    }
    EXPECT_TRUE(gives(call(p_f_sqa_fnumedit_d, {&d, &bad}, res, {1, 1}), res, refused));
}

TEST_F(numedit, overflow_asks_the_host_once_per_call)
{
    area d = dec("12345", 5, 0), f = flt(12345), i = i32(12345), pat = vc("9,999");
    area fits = vc("99,999");
    for (int policy : {1, 0}) {
        SCOPED_TRACE(policy);
        // The reset brings the host's overflow counter back to zero, so both rounds can expect
        // exactly three questions, one for each value type. It comes before the policy is set so
        // that it cannot undo that setting.
        sqa_host_reset();
        sqa_host_set_overflow_error(policy);
        area r1 = vc_result(16), r2 = vc_result(16), r3 = vc_result(16);
        const outcome outcomes[] = {call(p_f_sqa_fnumedit_d, {&d, &pat}, r1),
                                    call(p_f_sqa_fnumedit_f, {&f, &pat}, r2),
                                    call(p_f_sqa_fnumedit_i, {&i, &pat}, r3)};
        for (const auto& o : outcomes) {
            if (policy)
                EXPECT_TRUE(is_failure(o, overflow_text));
            else
                EXPECT_TRUE(is_null(o, SQA_IND_OVERFLOW_NULL));
        }
        EXPECT_TRUE(length_untouched(r1) && length_untouched(r2) && length_untouched(r3));
        EXPECT_EQ(sqa_host_overflow_calls(), 3u);
        area res = vc_result(16);
        EXPECT_TRUE(is_value(call(p_f_sqa_fnumedit_d, {&d, &fits}, res)));
        EXPECT_TRUE(is_value(call(p_f_sqa_fnumedit_f, {&f, &fits}, res)));
        EXPECT_TRUE(is_value(call(p_f_sqa_fnumedit_i, {&i, &fits}, res)));
        EXPECT_EQ(sqa_host_overflow_calls(), 3u); // no overflow, no question
    }
}

// ---- EBCDIK forms -----------------------------------------------------------

TEST_F(numedit, ebcdik_forms_convert_pattern_and_result_through_the_host)
{
    // One text feeds all three value types, through dec with precision 5 and scale 0, std::stod
    // and std::stoi. It must therefore be a whole number of at most five digits.
    struct row {
        const char* value; // DECIMAL text; also the FLOAT and INTEGER value
        const char* pattern;
    } rows[] = {
        {"-1234", "+9,999.99"}, {"1234", R"("$">9,999.00)"},
        {"12", R"(<"a""b"99)"}, {"-15", R"(E.2" units")"},
        {"0", "9,990"},         {"7", "+0000"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.value) + " with [" + r.pattern + "]");
        area e_pat = vc(to_ebcdik(r.pattern)), a_pat = vc(r.pattern);
        // The lambda is generic because the entry points for the three value types have different
        // signatures. An ASSERT inside it returns from the lambda alone, so a failure for one type
        // does not keep the others from being checked.
        auto check_twin = [&](auto ascii_fn, auto ebcdik_fn, area& v) {
            area a_res = vc_result(result_capacity), e_res = vc_result(result_capacity);
            auto a = call(ascii_fn, {&v, &a_pat}, a_res);
            auto e = call(ebcdik_fn, {&v, &e_pat}, e_res);
            ASSERT_TRUE(is_value(a));
            ASSERT_TRUE(is_value(e));
            EXPECT_EQ(hex(to_bytes(vc_text(e_res))), hex(to_bytes(to_ebcdik(vc_text(a_res)))));
            EXPECT_EQ(from_ebcdik(vc_text(e_res)), vc_text(a_res));
        };
        area d = dec(r.value, 5, 0), f = flt(std::stod(r.value)), i = i32(std::stoi(r.value));
        check_twin(p_f_sqa_fnumedit_d, p_f_sqa_fnumedit_d_ebcdik, d);
        check_twin(p_f_sqa_fnumedit_f, p_f_sqa_fnumedit_f_ebcdik, f);
        check_twin(p_f_sqa_fnumedit_i, p_f_sqa_fnumedit_i_ebcdik, i);
    }
}

TEST_F(numedit, ebcdik_result_bytes_are_the_ebcdik_codes)
{
    // The literal codes below give a check that does not depend on the host's converter, which the
    // comparison of the twin forms uses for both pattern and expectation. The second fraction
    // digit is 0 at a "9" and vanishes, which leaves eight bytes with the point at index 6.
    area v = dec("-1234.5", 5, 1), pat = vc(to_ebcdik("+9,999.99")), res = vc_result(16);
    ASSERT_TRUE(is_value(call(p_f_sqa_fnumedit_d_ebcdik, {&v, &pat}, res)));
    std::string text = vc_text(res);
    ASSERT_EQ(text.size(), 8u);
    EXPECT_EQ(uint8_t(text[0]), 0x60); // minus sign
    EXPECT_EQ(uint8_t(text[1]), 0xF1);
    EXPECT_EQ(uint8_t(text[6]), 0x4B); // decimal point
    EXPECT_EQ(uint8_t(text[7]), 0xF5);
    EXPECT_EQ(from_ebcdik(text), "-1,234.5");
}

TEST_F(numedit, ebcdik_failures_convert_nothing)
{
    area d = dec("12345", 5, 0), f = flt(12345), i = i32(12345);
    area overflowing = vc(to_ebcdik("9,999")), faulty = vc(to_ebcdik("9X9"));
    area too_long = vc(to_ebcdik(repeat('9', 251)));
    for (area* pat : {&overflowing, &faulty, &too_long}) {
        area r1 = vc_result(16), r2 = vc_result(16), r3 = vc_result(16);
        const std::string& expected = pat == &overflowing ? overflows : refused;
        EXPECT_TRUE(gives(call(p_f_sqa_fnumedit_d_ebcdik, {&d, pat}, r1), r1, expected));
        EXPECT_TRUE(gives(call(p_f_sqa_fnumedit_f_ebcdik, {&f, pat}, r2), r2, expected));
        EXPECT_TRUE(gives(call(p_f_sqa_fnumedit_i_ebcdik, {&i, pat}, r3), r3, expected));
        // Comparing the whole area with a fresh one is stricter than looking at the length: it
        // also catches text that was rendered or converted into the data bytes before the failure
        // was noticed.
        for (area* r : {&r1, &r2, &r3})
            EXPECT_EQ(hex(r->content()), hex(vc_result(16).content())) << "result area written";
    }
    // The policy changes after the loop because the overflow rows in it expect the error text.
    // With policy 0 the same call must give the overflow null and still leave the area as it was.
    sqa_host_set_overflow_error(0);
    area r = vc_result(16);
    EXPECT_TRUE(
        is_null(call(p_f_sqa_fnumedit_d_ebcdik, {&d, &overflowing}, r), SQA_IND_OVERFLOW_NULL));
    EXPECT_EQ(hex(r.content()), hex(vc_result(16).content()));
}

// ---- Malformed values and the largest results -------------------------------

TEST_F(numedit, decimal_heads_beyond_the_usual_limits_stay_inside_their_areas)
{
    const std::string nines255 = repeat('9', 255);
    // The rows take c_str() from temporary strings. Those live until the end of this full
    // expression, which includes the call, so the rows must be written in place and not stored in
    // a variable first. The longest rounding carry is 255 nines in E.29, where every digit
    // overflows into a new leading 1 and the exponent becomes 255.
    check_decimal_rows({
        // Precision 255: the digit texts hold every digit a head can state.
        {nines255.c_str(), 255, 0, "E.29", " 1." + repeat('0', 29) + "E+255"},
        {nines255.c_str(), 255, 0, "e.2", " 1.00e+255"},
        {("." + repeat('0', 254) + "1").c_str(), 255, 255, "E.0", " 1E-255"},
        {("." + repeat('0', 254) + "1").c_str(), 255, 255, "E.1", " 1.0E-255"},
        {(repeat('9', 254) + ".9").c_str(), 255, 1, repeat('9', 250), overflows},
        {(repeat('9', 254) + ".9").c_str(), 255, 1, "E.3", " 1.000E+254"},
        {("1" + repeat('0', 243) + ".1234567890").c_str(), 254, 10, repeat('9', 244) + ".99999",
         " 1" + repeat('0', 243) + ".12346"},
        {("1" + repeat('0', 249)).c_str(), 255, 0, repeat('0', 250), " 1" + repeat('0', 249)},
    });

    // Scale above precision reads as scale = precision: .125.
    area odd = raw({3, 5, 0x12, 0x5C}), pat = vc(".999"), res = vc_result(16);
    // The head states precision 3 and scale 5, followed by the packed digits 1, 2 and 5 and a sign
    // nibble of C. With the scale held to 3 there are no integer digits, so a pattern without
    // integer positions suffices.
    EXPECT_TRUE(gives(call(p_f_sqa_fnumedit_d, {&odd, &pat}, res), res, " .125"));

    // Digit nibbles above 9 and a precision of 0 render something, safely.
    for (const char* pattern : {"999.99", "<9,999.00", "E.2", "E.0", ".9"}) {
        SCOPED_TRACE(pattern);
        area bad = dec("1A.F", 3, 1), empty = raw({0, 0, 0x0C}), p2 = vc(pattern);
        area r1 = vc_result(result_capacity), r2 = vc_result(result_capacity);
        auto o1 = call(p_f_sqa_fnumedit_d, {&bad, &p2}, r1);
        // The invalid digits may lead to a value or to overflow, depending on the pattern, so the
        // test asks just that no fault was recorded. The value with precision 0 is held to more:
        // it must give a result for each of these patterns, including ".9", which has no integer
        // position.
        EXPECT_TRUE(o1.faults.empty()) << o1;
        EXPECT_TRUE(is_value(call(p_f_sqa_fnumedit_d, {&empty, &p2}, r2)));
    }
}

TEST_F(numedit, pattern_lengths_are_tested_before_any_byte_is_read)
{
    area v = dec("5", 1, 0), res = vc_result(16);
    for (int16_t len : {int16_t(0), int16_t(-1), int16_t(-32768), int16_t(251), int16_t(32767)}) {
        // The head states a length that the single data byte behind it does not match. Code that
        // scanned or converted the pattern first would run past the area for 251 or 32767, so the
        // range check has to come before both steps, in the EBCDIK form too. One result area
        // serves the whole loop because a refusal writes nothing.
        area pat = vc_head(len, "9");
        EXPECT_TRUE(gives(call(p_f_sqa_fnumedit_d, {&v, &pat}, res), res, refused)) << len;
        EXPECT_TRUE(gives(call(p_f_sqa_fnumedit_d_ebcdik, {&v, &pat}, res), res, refused)) << len;
    }
}

TEST_F(numedit, longest_results_fit_exactly)
{
    // A fixed form writes at most 251 bytes: the sign slot and one per pattern byte.
    area v = dec("1", 1, 0), pat = vc(repeat('0', 250)), res = vc_result(251);
    EXPECT_TRUE(
        gives(call(p_f_sqa_fnumedit_d, {&v, &pat}, res), res, " " + repeat('0', 249) + "1"));

    // An exponent form with long literals needs more than 256 bytes; every
    // valid pattern renders whole.
    const std::string prefix = repeat('a', 121), suffix = repeat('b', 120);
    // The literals are sized to reach the pattern limit exactly: 123 bytes for the quoted prefix,
    // 1 for the sign mark, 4 for E.29 and 122 for the quoted suffix make 250. The result is longer
    // than its pattern, 121 + 1 + 35 + 120 = 277 bytes, because four bytes of pattern expand to a
    // 35-byte number.
    const std::string pattern = "\"" + prefix + "\"+E.29\"" + suffix + "\"";
    ASSERT_EQ(pattern.size(), 250u);
    const std::string mantissa = "5." + repeat('0', 29) + "E+00";
    area d = dec("5", 1, 0), f = flt(5), i = i32(5), p = vc(pattern);
    const std::string expected = prefix + "+" + mantissa + suffix;
    // The areas have room for exactly the expected text, so a result with one byte too many does
    // not fit.
    area r1 = vc_result(int(expected.size())), r2 = vc_result(int(expected.size())),
         r3 = vc_result(int(expected.size()));
    EXPECT_TRUE(gives(call(p_f_sqa_fnumedit_d, {&d, &p}, r1), r1, expected));
    EXPECT_TRUE(gives(call(p_f_sqa_fnumedit_f, {&f, &p}, r2), r2, expected));
    EXPECT_TRUE(gives(call(p_f_sqa_fnumedit_i, {&i, &p}, r3), r3, expected));

    // The EBCDIK result, longer than the host's 255 bytes a call, arrives whole too.
    ASSERT_GT(expected.size(), 255u);
    area ep = vc(to_ebcdik(pattern)), er = vc_result(int(expected.size()));
    EXPECT_TRUE(is_value(call(p_f_sqa_fnumedit_d_ebcdik, {&d, &ep}, er)));
    EXPECT_EQ(vc_text(er), to_ebcdik(expected));
}

// ---- Differential test on DECIMAL -------------------------------------------

namespace {

using int128 = __int128;

int128 pow10(int n)
{
    // The largest power the callers need is 10^38, which still fits because a signed 128-bit
    // integer reaches about 1.7 * 10^38. One more step would overflow.
    int128 r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

std::string digits_of(int128 v, int width)
{
    // The value must not be negative. Zero with width 0 gives an empty string, so a zero integer
    // part has no significant digit and needs no position. A width pads on the left, as a fraction
    // needs: 5 with width 3 becomes "005".
    std::string s;
    while (v > 0) {
        s.insert(s.begin(), char('0' + int(v % 10)));
        v /= 10;
    }
    while (int(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}

// One item of a pattern made of "9", "0" and "," only.
struct item {
    char c;
    bool shown = false;
    char digit = 0;
};

// The expected NUMEDIT text of a value given by its magnitude's digits, from
// exact integer arithmetic and the layout rules stated plainly: an integer
// position shows when a significant digit or a "0" position stands at it or
// to its left, a fraction position when a nonzero digit or a "0" position
// stands at it or to its right, and a comma only between two shown digits.
// What is not shown is a blank in place (blank mode), a front blank (right
// mode) or nothing (left mode); a fraction "9" that is not shown vanishes.
// Patterns have no two commas in a row.
std::string reference(const std::string& all_digits, int s, bool negative, char mode, bool mark,
                      const std::string& int_pat, const std::string* frac_pat)
{
    int128 v = 0;
    for (char c : all_digits) v = v * 10 + (c - '0');
    // Commas are not digit positions and do not count. A null fraction pattern and an empty one
    // both give 0 positions here, but they differ later: the empty one still prints the point.
    int f = 0;
    if (frac_pat)
        for (char c : *frac_pat) f += c != ',';
    std::string int_digits, frac_digits;
    if (f >= s) {
        int_digits = digits_of(v / pow10(s), 0);
        frac_digits = digits_of(v % pow10(s), s);
    } else {
        // Adding 5 at the first dropped digit rounds half up. With digits 9996, s = 3 and f = 2
        // this is (9996 + 5) / 10 = 1000, which splits into "10" and "00". The sum stays below 1.5
        // * 10^38 for 38 digits, so it fits in int128.
        int128 r = (v + 5 * pow10(s - f - 1)) / pow10(s - f);
        int_digits = digits_of(r / pow10(f), 0);
        frac_digits = digits_of(r % pow10(f), f);
    }

    // Integer section, from the units leftwards.
    std::vector<item> ints;
    for (char c : int_pat) ints.push_back({c});
    int positions = 0;
    int idx = 0;
    bool zero_seen_left = false;
    // Walk left to right to know whether a "0" stands at or left of each position.
    std::vector<bool> zero_at_or_left(ints.size());
    for (size_t k = 0; k < ints.size(); ++k) {
        zero_seen_left |= ints[k].c == '0';
        zero_at_or_left[k] = zero_seen_left;
    }
    // The index counts digit positions from the units, skipping commas, and picks digits from the
    // end of the text. For 234 in 9,999 the positions get 4, 3 and 2; the fourth lies beyond the
    // text and stays hidden unless a "0" position stands at it or to its left.
    for (int k = int(ints.size()) - 1; k >= 0; --k) {
        if (ints[size_t(k)].c == ',') continue;
        int n = int(int_digits.size());
        ints[size_t(k)].shown = idx < n || zero_at_or_left[size_t(k)];
        ints[size_t(k)].digit = idx < n ? int_digits[size_t(n - 1 - idx)] : '0';
        ++idx;
        ++positions;
    }
    // This compares the rounded digits, so a carry such as 99.96 to 100.0 counts as overflow.
    if (int(int_digits.size()) > positions) return overflows;

    std::vector<item> fracs;
    if (frac_pat) {
        for (char c : *frac_pat) fracs.push_back({c});
        int j = 0;
        for (auto& it : fracs) {
            if (it.c == ',') continue;
            it.digit = j < int(frac_digits.size()) ? frac_digits[size_t(j)] : '0';
            ++j;
        }
        // Walking from the right lets one flag carry the rule: once a nonzero digit or a "0" is
        // met, everything further left shows. For 1.00 in 9.909 the last "9" is hidden, the "0"
        // sets the flag, and the first "9" shows its zero, giving 1.00.
        bool later = false;
        for (int k = int(fracs.size()) - 1; k >= 0; --k) {
            auto& it = fracs[size_t(k)];
            if (it.c == ',') continue;
            later |= it.c == '0' || it.digit != '0';
            it.shown = later;
        }
    }
    auto commas = [](std::vector<item>& items) {
        for (size_t k = 0; k < items.size(); ++k)
            if (items[k].c == ',')
                items[k].shown = k > 0 && k + 1 < items.size() && items[k - 1].c != ',' &&
                                 items[k + 1].c != ',' && items[k - 1].shown && items[k + 1].shown;
    };
    // Commas are settled after both sections have their digits marked, since the decision reads
    // the neighbours on both sides. A comma at either end of a section lacks a neighbour and is
    // hidden.
    commas(ints);
    commas(fracs);

    int pad = 0;
    std::string body;
    // A hidden fraction digit returns before the mode is considered, so it leaves no blank in any
    // mode. A hidden fraction comma does go on to the mode, which is why .123 in .999,999 ends
    // with one blank.
    auto emit = [&](const item& it, bool fraction) {
        if (it.shown)
            body += it.c == ',' ? ',' : it.digit;
        else if (fraction && it.c != ',')
            return;
        else if (mode == ' ')
            body += ' ';
        else if (mode == '>')
            ++pad;
    };
    for (const auto& it : ints) emit(it, false);
    if (frac_pat) {
        body += '.';
        for (const auto& it : fracs) emit(it, true);
    }
    char sign = negative ? '-' : (mark ? '+' : ' ');
    std::string head(1, sign);
    // Outside blank mode an unused sign slot is treated like a suppressed position: dropped for
    // "<", moved to the front for ">". For 12.5 in >999.99, one hidden digit and the sign slot
    // give two leading blanks. The minus depends on the flag and not on the value, so a negative
    // zero keeps it.
    if (mode != ' ' && sign == ' ') {
        head.clear();
        if (mode == '>') ++pad;
    }
    return repeat(' ', pad) + head + body;
}

// A section of digit positions and commas, no two commas in a row.
std::string random_section(std::mt19937_64& rng, int max_len)
{
    // The length can be 0, so a section may be empty. A draw gives "9" half the time and "0" or a
    // comma a quarter each; a second comma in a row becomes "9", because doubled commas end a run
    // of held digits, a rule that reference does not model.
    int len = int(rng() % unsigned(max_len + 1));
    std::string s;
    for (int k = 0; k < len; ++k) {
        unsigned r = rng() % 8;
        char c = r < 4 ? '9' : r < 6 ? '0' : ',';
        if (c == ',' && !s.empty() && s.back() == ',') c = '9';
        s += c;
    }
    return s;
}

} // namespace

TEST_F(numedit, decimal_agrees_with_exact_arithmetic_on_random_values_and_patterns)
{
    // The fixed seed makes a failing case come up again at the same iteration.
    std::mt19937_64 rng(20240917);
    for (int n = 0; n < 40000; ++n) {
        int p = 1 + int(rng() % 38);
        int s = int(rng() % unsigned(p + 1));
        // Digits biased towards 0 and 9, so that suppression and carries occur.
        std::string digits;
        // The leading zeros number from 0 to p, so some values are zero altogether and others have
        // far fewer significant digits than their precision. Without them, long precisions would
        // overflow the short integer sections nearly all the time.
        int lead = int(rng() % unsigned(p + 1));
        for (int k = 0; k < p; ++k) {
            unsigned r = rng() % 10;
            char c = k < lead ? '0' : r < 3 ? '9' : r < 5 ? '0' : char('0' + rng() % 10);
            digits += c;
        }
        bool negative = rng() % 3 == 0;
        char mode = " <>"[rng() % 3];
        bool mark = rng() % 4 == 0;
        std::string int_pat = random_section(rng, 16);
        bool has_frac = rng() % 4 != 0;
        std::string frac_pat = has_frac ? random_section(rng, 12) : "";
        // An empty body is refused, which reference cannot express, so a "9" takes its place. A
        // lone point counts as a body and needs no such help.
        if (int_pat.empty() && !has_frac) int_pat = "9";

        std::string pattern = std::string(mark ? "+" : "") +
                              (mode == ' ' ? "" : std::string(1, mode)) + int_pat +
                              (has_frac ? "." + frac_pat : "");
        // The digit text is split p - s digits from the left. With s = p nothing precedes the
        // point, and with s = 0 nothing follows it.
        std::string value = (negative ? "-" : "") + digits.substr(0, size_t(p - s)) + "." +
                            digits.substr(size_t(p - s));
        std::string expected =
            reference(digits, s, negative, mode, mark, int_pat, has_frac ? &frac_pat : nullptr);

        area v = dec(value, p, s), pat = vc(pattern), res = vc_result(result_capacity);
        auto o = call(p_f_sqa_fnumedit_d, {&v, &pat}, res);
        ASSERT_TRUE(gives(o, res, expected))
            << value << " (" << p << "," << s << ") with [" << pattern << "]";
    }
}

TEST_F(numedit, float_digits_agree_with_printf_on_random_values)
{
    // The fixed-point digits against snprintf "%.*f" over magnitudes from
    // 2^-80 to 2^78, halfway cases included, with every fraction count up
    // to 24; "0" positions show every fraction digit.
    std::mt19937_64 rng(4711);
    for (int n = 0; n < 30000; ++n) {
        double x;
        if (n % 4 == 0) {
            // k / 2^j: exact ties at some fraction count.
            x = std::ldexp(double(rng() % 100000), -int(rng() % 20));
        } else {
            // The shift leaves 53 bits, which a double holds exactly, and the exponent runs from
            // -133 to 25. Values stay below 2^78, about 3 * 10^23, so at most 24 integer digits
            // meet the 25 positions and overflow cannot occur.
            x = std::ldexp(double(rng() >> 11), int(rng() % 159) - 133);
        }
        if (rng() % 2) x = -x;
        int f = int(rng() % 25);
        std::string pattern = repeat('9', 25) + (f > 0 ? "." + repeat('0', f) : "");
        char buf[128];
        std::snprintf(buf, sizeof buf, "%.*f", f, std::fabs(x));
        std::string text = buf;
        std::string int_part = text.substr(0, text.find('.'));
        std::string frac_part = f > 0 ? text.substr(text.find('.')) : "";
        if (int_part == "0") int_part.clear();
        // The sign comes from x and not from the rounded text, so -0.3 without fraction digits
        // keeps its minus although no digit is shown. For -0.0 the comparison is false, which
        // matches the blank sign the fixed form gives it.
        std::string expected =
            (x < 0 ? "-" : " ") + repeat(' ', 25 - int(int_part.size())) + int_part + frac_part;
        area v = flt(x), pat = vc(pattern), res = vc_result(result_capacity);
        ASSERT_TRUE(gives(call(p_f_sqa_fnumedit_f, {&v, &pat}, res), res, expected))
            << std::hexfloat << x << " with " << f << " fraction digits";
    }
}
