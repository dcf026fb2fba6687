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

bool length_untouched(const area& result)
{
    return result.data()[0] == 0x77 && result.data()[1] == 0x77;
}

// A result text, or a refused pattern or an overflow error with the result
// length left unwritten.
::testing::AssertionResult gives(const outcome& o, const area& result, const std::string& expected)
{
    if (expected == refused || expected == overflows) {
        auto r = is_failure(o, expected == refused ? invalid_text : overflow_text);
        if (!r) return r;
        if (!length_untouched(result)) return ::testing::AssertionFailure() << "result length written";
        return r;
    }
    auto r = is_value(o);
    if (!r) return r << " (expected [" << expected << "])";
    std::string got = vc_text(result);
    if (got != expected)
        return ::testing::AssertionFailure() << "result [" << got << "], expected [" << expected << "]";
    return ::testing::AssertionSuccess();
}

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
    });
}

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
    check_decimal_rows({
        {"123.45", 5, 2, "E.2", " 1.23E+02"},
        {"0.00123", 5, 5, "e.1", " 1.2e-03"},
        {"9.96", 3, 2, "E.1", " 1.0E+01"},
        {"9.5", 2, 1, "E.0", " 1E+01"},
        {"0.000", 3, 3, "E.2", " 0.00E+00"},
        {"0", 1, 0, "E.0", " 0E+00"},
        {"12550", 5, 0, "E.1", " 1.3E+04"},
        {"12549", 5, 0, "E.1", " 1.3E+04"},  // only the first dropped digit decides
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
    check_float_rows({
        {1234.567, "9,999.99", " 1,234.57"},
        {0.126, "9.99", "  .13"},
        {-0.0, "+9.9", "+ ."},
        {-1.5, "9.9", "-1.5"},
        {2.5, "9", " 2"},   // the conversion rounds a tie to even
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

TEST_F(numedit, float_exponent_form_is_the_library_conversion)
{
    struct row {
        double value;
        const char* pattern;
        const char* format;  // printf format of the magnitude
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
        SCOPED_TRACE(std::string(r.pattern) + " with " + std::to_string(r.value));
        char buf[64];
        std::snprintf(buf, sizeof buf, r.format, std::fabs(r.value));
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
    for (double x : {0.1, 1.0 / 3, 5e-324, 123.456, 0.0}) {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.246f", x);
        std::string digits = buf;
        while (digits.back() == '0') digits.pop_back();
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
        {1500, "E.2", "%.2E", ""},
        {-1500, "E.2", "%.2E", ""},
        {1500, "E.0", "%.0E", ""},
        {7, R"(e.0"u")", "%.0e", "u"},
        {-2147483648, "E.12", "%.12E", ""},
        {0, "e.3", "%.3e", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.pattern) + " with " + std::to_string(r.value));
        char buf[64];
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
        sqa_host_reset();
        sqa_host_set_overflow_error(policy);
        area r1 = vc_result(16), r2 = vc_result(16), r3 = vc_result(16);
        const outcome outcomes[] = {call(p_f_sqa_fnumedit_d, {&d, &pat}, r1),
                                    call(p_f_sqa_fnumedit_f, {&f, &pat}, r2),
                                    call(p_f_sqa_fnumedit_i, {&i, &pat}, r3)};
        for (const auto& o : outcomes) {
            if (policy) EXPECT_TRUE(is_failure(o, overflow_text));
            else EXPECT_TRUE(is_null(o, SQA_IND_OVERFLOW_NULL));
        }
        EXPECT_TRUE(length_untouched(r1) && length_untouched(r2) && length_untouched(r3));
        EXPECT_EQ(sqa_host_overflow_calls(), 3u);
        area res = vc_result(16);
        EXPECT_TRUE(is_value(call(p_f_sqa_fnumedit_d, {&d, &fits}, res)));
        EXPECT_TRUE(is_value(call(p_f_sqa_fnumedit_f, {&f, &fits}, res)));
        EXPECT_TRUE(is_value(call(p_f_sqa_fnumedit_i, {&i, &fits}, res)));
        EXPECT_EQ(sqa_host_overflow_calls(), 3u);  // no overflow, no question
    }
}
