// STRTONUM to DECIMAL, FLOAT and INTEGER in ASCII and EBCDIK: the syntax of
// blanks, signs, points and exponents, half-up rounding to the result's scale,
// overflow through the host policy, the sign of zero, long texts, and
// randomised comparisons with a decimal string oracle and with strtod.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

#include "harness.hpp"
#include "sqafn_host.h"

using namespace sqatest;

namespace {

using decimal_fn = void (*)(const sqa_varchar*, const void*, sqa_decimal*, const sqa_ind*,
                            const sqa_ind*, sqa_ind*, char*, void*, void*, sqa_message*);
using float_fn = void (*)(const sqa_varchar*, const void*, double*, const sqa_ind*, const sqa_ind*,
                          sqa_ind*, char*, void*, void*, sqa_message*);
using integer_fn = void (*)(const sqa_varchar*, const void*, int32_t*, const sqa_ind*,
                            const sqa_ind*, sqa_ind*, char*, void*, void*, sqa_message*);

// Each table runs through the ASCII entry point with the text as written and
// through the EBCDIK entry point with the text converted by the host.
struct text_form {
    // Appears in failure traces to tell which entry points were running.
    const char* name;
    decimal_fn to_decimal;
    float_fn to_float;
    integer_fn to_integer;
    bool ebcdik;
};

// The order matters: the tests that need EBCDIK by itself take forms[1], and the random tests
// alternate the two with forms[i % 2].
const text_form forms[] = {
    {"ASCII", p_f_sqa_fstrtonum_d, p_f_sqa_fstrtonum_f, p_f_sqa_fstrtonum_i, false},
    {"EBCDIK", p_f_sqa_fstrtonum_d_ebcdik, p_f_sqa_fstrtonum_f_ebcdik, p_f_sqa_fstrtonum_i_ebcdik,
     true},
};

// Gives the text in the code the form's entry points expect. The ASCII form gets a plain copy; for
// EBCDIK the host converts into a buffer of the same byte count, so a result longer than its input
// would have no room.
std::string in_form(const text_form& f, std::string_view ascii)
{
    if (!f.ebcdik) return std::string(ascii);
    std::string out(ascii.size(), '\0');
    // n goes in as the room in out and comes back as the length written, to which the string is
    // then cut.
    int32_t n = int32_t(out.size());
    p_f_sqa_pconv_charcode(ascii.data(), int32_t(ascii.size()), CS_SERVER, out.data(), &n,
                           CS_EBCDIK);
    out.resize(size_t(n));
    return out;
}

const char* const decimal_bad = "Invalid value of 1st argument for function STRTONUM with DECIMAL";
const char* const float_bad = "Invalid value of 1st argument for function STRTONUM with FLOAT";
const char* const integer_bad = "Invalid value of 1st argument for function STRTONUM with INTEGER";
const char* const overflow_error = "Overflow error in function STRTONUM";

// Lets doubles be compared by representation. With == the values 0.0 and -0.0 are equal, so a lost
// sign of zero would go unnoticed; their bit patterns differ.
uint64_t bits(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

class strtonum : public host_test {
protected:
    // The second argument is never read: a poisoned byte stands for it.
    area type_arg{bytes{0xEE}};
};

// Labels a failing row with the form, the text as written in the table (before any conversion)
// and, when p is not negative, the precision and scale, as in "EBCDIK [1.25] as (5,1)".
std::string trace(const text_form& f, std::string_view text, int p = -1, int s = -1)
{
    std::string t = std::string(f.name) + " [" + std::string(text) + "]";
    if (p >= 0) t += " as (" + std::to_string(p) + "," + std::to_string(s) + ")";
    return t;
}

} // namespace

// The first dropped digit alone decides the rounding. "-12.555" at scale 2 drops a 5 and becomes
// 12.56, while "1.2449" drops "49", looks at the 4 and stays 1.24; rounding digit by digit from
// the right would wrongly reach 1.25.
TEST_F(strtonum, decimal_values_are_rounded_half_up_to_the_result_scale)
{
    // Expected values show every digit of the result and '-' for sign 0xD.
    struct row {
        const char* text;
        int p, s;
        // Padded with leading zeros to p digits, so 7 at (5,2) is "007.00". When s equals p there
        // is no integer digit and the text starts with the point, as in ".125".
        const char* expected;
    } rows[] = {
        {"  -12.555 ", 5, 2, "-012.56"},
        {"+ 7", 5, 2, "007.00"},
        {"-   7", 5, 2, "-007.00"},
        {"0000123.4500", 5, 2, "123.45"},
        {"5.", 5, 2, "005.00"},
        {".5", 5, 2, "000.50"},
        {"0.005", 5, 2, "000.01"},
        {"0.004", 5, 2, "000.00"},
        {"1.249", 5, 2, "001.25"},
        {"1.2449", 5, 2, "001.24"},
        {"999.99", 5, 2, "999.99"},
        {"-999.994", 5, 2, "-999.99"},
        {"12", 5, 2, "012.00"},
        {"100", 5, 2, "100.00"},
        {"1.25", 5, 1, "0001.3"},
        {"1.35", 5, 1, "0001.4"},
        {"-1.25", 5, 1, "-0001.3"},
        {"123.45", 4, 1, "123.5"},
        {"99.5", 3, 0, "100"},
        {"0.999", 3, 2, "1.00"},
        {"9.99", 3, 2, "9.99"},
        {"9.994", 3, 2, "9.99"},
        {"7", 1, 0, "7"},
        {"9.4", 1, 0, "9"},
        {".5", 1, 0, "1"},
        {".4", 1, 0, "0"},
        {"0.125", 3, 3, ".125"},
        {".9994", 3, 3, ".999"},
        {"-.1", 1, 1, "-.1"},
        {"123456789012345678901.1234567890", 31, 10, "123456789012345678901.1234567890"},
        {"99999999999999999999999999999999999999", 38, 0, "99999999999999999999999999999999999999"},
        {".12345678901234567890123456789012345678", 38, 38,
         ".12345678901234567890123456789012345678"},
        {"1234567890123456789012345678901234567890.5", 41, 0,
         "01234567890123456789012345678901234567891"},
        // Rounding carries through a run of nines.
        {"19.995", 5, 2, "020.00"},
        {"0.0099999", 5, 2, "000.01"},
        {"  9  ", 5, 2, "009.00"},
    };
    for (const auto& f : forms) {
        for (const auto& r : rows) {
            SCOPED_TRACE(trace(f, r.text, r.p, r.s));
            area t = vc(in_form(f, r.text)), res = dec_result(r.p, r.s);
            EXPECT_TRUE(is_value(call(f.to_decimal, {&t, &type_arg}, res)));
            EXPECT_EQ(dec_text(res), r.expected);
            // The sign half-byte is checked separately from the digits: 0xD for an expected text
            // that starts with '-', 0xC for the others.
            EXPECT_EQ(dec_sign(res.data()), r.expected[0] == '-' ? 0xDu : 0xCu);
        }
    }
    // Checked once after both forms, so a row that fits but still reports an overflow to the host
    // fails here.
    EXPECT_EQ(sqa_host_overflow_calls(), 0u);
}

// The sign comes from the text and not from the rounded value: "-0.004" at scale 2 has no digit
// left other than zero, yet its result is "-000.00" with sign 0xD.
TEST_F(strtonum, decimal_zero_keeps_the_sign_of_its_text)
{
    struct row {
        const char* text;
        unsigned sign;
    } rows[] = {
        {"0", 0xC},    {"0.", 0xC},    {".0", 0xC},     {"00", 0xC},
        {"+0", 0xC},   {"0.000", 0xC}, {"-0", 0xD},     {"-0.00", 0xD},
        {"- 0.", 0xD}, {"-.000", 0xD}, {"-0.004", 0xD}, {"  -000  ", 0xD},
    };
    for (const auto& f : forms) {
        for (const auto& r : rows) {
            SCOPED_TRACE(trace(f, r.text));
            area t = vc(in_form(f, r.text)), res = dec_result(5, 2);
            EXPECT_TRUE(is_value(call(f.to_decimal, {&t, &type_arg}, res)));
            EXPECT_EQ(dec_text(res), r.sign == 0xD ? "-000.00" : "000.00");
            EXPECT_EQ(dec_sign(res.data()), r.sign);
        }
    }
}

TEST_F(strtonum, decimal_refuses_texts_outside_its_syntax)
{
    const char* texts[] = {
        "1.2.3",
        ".",
        "-.",
        "+.",
        "+",
        "-",
        "",
        "   ",
        "12a",
        "1 2",
        "1e5",
        "--5",
        "+-5",
        "a",
        "5-",
        "1,5",
        "\t5",
        "5\t",
        "0x10",
        ". 5",
        "5 .",
        "1. 5",
        "0.0a",
        "1.23a",
        "1.2 .3",
        "..",
        "-- ",
        "+ -1",
        "1_000",
        // A letter is a fault even where the digits are too many for the result.
        "12345678a",
        "a12345678",
        "12345678.9x",
    };
    for (const auto& f : forms) {
        for (const char* text : texts) {
            SCOPED_TRACE(trace(f, text));
            area t = vc(in_form(f, text)), res = dec_result(5, 2);
            EXPECT_TRUE(is_failure(call(f.to_decimal, {&t, &type_arg}, res), decimal_bad));
        }
        // A length field below zero reads as an empty text.
        area t = vc_head(-3, "123"), res = dec_result(5, 2);
        // The bytes behind the negative length are valid digits, so a function that read them
        // anyway would return 123 and fail this check.
        EXPECT_TRUE(is_failure(call(f.to_decimal, {&t, &type_arg}, res), decimal_bad));
    }
    // Each form refuses the other's digits.
    area ascii = vc("12"), ebcdik = vc(in_form(forms[1], "12")), res = dec_result(5, 2);
    // The ASCII digits are 0x31 and 0x32, whereas the EBCDIK form reads 1 and 2 from 0xF1 and
    // 0xF2. The next call tries the opposite mix.
    EXPECT_TRUE(
        is_failure(call(p_f_sqa_fstrtonum_d_ebcdik, {&ascii, &type_arg}, res), decimal_bad));
    EXPECT_TRUE(is_failure(call(p_f_sqa_fstrtonum_d, {&ebcdik, &type_arg}, res), decimal_bad));
    // A syntax fault must not reach the overflow policy, even for "12345678a", whose eight digits
    // exceed the three integer places of (5,2).
    EXPECT_EQ(sqa_host_overflow_calls(), 0u);
}

// A value overflows when it needs more than p - s integer digits after rounding. "999.995" at
// (5,2) rounds to 1000.00 and needs four where three fit; ".996" at (2,2) rounds to 1.00 and needs
// one where none exists. Leading zeros do not count, so "-00001000.00" fails because of its 1000.
TEST_F(strtonum, decimal_overflow_follows_the_host_policy)
{
    struct row {
        const char* text;
        int p, s;
    } rows[] = {
        {"999.995", 5, 2},
        {"1000", 5, 2},
        {"-1000", 5, 2},
        {"99999999999999999999", 5, 2},
        {"999.5", 3, 0},
        {"123", 3, 2},
        {"9.999", 3, 2},
        {"1", 1, 1},
        {"9.5", 1, 0},
        {".996", 2, 2},
        {"1", 0, 0},
        {".5", 0, 0},
        {"-00001000.00", 5, 2},
        {"999999999999999999999999999999999999999", 38, 0},
    };
    for (const auto& f : forms) {
        for (const auto& r : rows) {
            for (int as_error : {1, 0}) {
                SCOPED_TRACE(trace(f, r.text, r.p, r.s) + (as_error ? " error" : " null"));
                // The reset has to come before the call in each pass, because the count checked at
                // the end must cover this one conversion.
                sqa_host_reset();
                sqa_host_set_overflow_error(as_error);
                area t = vc(in_form(f, r.text)), res = dec_result(r.p, r.s);
                auto o = call(f.to_decimal, {&t, &type_arg}, res);
                // Under the error policy the overflow is a failure with a message and the
                // indicator SQA_IND_NULL. Otherwise it is a plain null, marked by
                // SQA_IND_OVERFLOW_NULL so that a caller can tell why the value is null.
                if (as_error)
                    EXPECT_TRUE(is_failure(o, overflow_error, SQA_IND_NULL));
                else
                    EXPECT_TRUE(is_null(o, SQA_IND_OVERFLOW_NULL));
                EXPECT_EQ(sqa_host_overflow_calls(), 1u);
            }
        }
    }
}

// These are the extreme heads. At (0,0) there is no digit to store, so "-0.4" rounds to nothing
// but its sign. At (2,200) the scale is taken as 2: ".994" keeps 99 and drops the 4.
TEST_F(strtonum, decimal_heads_of_any_precision_stay_within_their_bytes)
{
    struct row {
        int p, s;
        std::string text;
        std::string expected;
    } rows[] = {
        {0, 0, "0", ""},
        {0, 0, "-0.4", "-"},
        {255, 0, "1", std::string(254, '0') + "1"},
        {255, 255, ".5", "." + std::string(1, '5') + std::string(254, '0')},
        {254, 2, std::string(252, '9') + ".994", std::string(252, '9') + ".99"},
        // A scale above the precision reads as the precision (the harness shows
        // such a value's digits without a point).
        {3, 5, "0.1234", "123"},
        {2, 200, ".994", "99"},
    };
    for (const auto& f : forms) {
        for (const auto& r : rows) {
            // Cuts the text to 20 characters, since some rows hold more than 250 digits.
            SCOPED_TRACE(trace(f, r.text.substr(0, 20), r.p, r.s));
            area t = vc(in_form(f, r.text)), res = dec_result(r.p, r.s);
            EXPECT_TRUE(is_value(call(f.to_decimal, {&t, &type_arg}, res)));
            EXPECT_EQ(dec_text(res), r.expected);
        }
        // A rounding carry through every digit finds no place left.
        area t = vc(in_form(f, std::string(252, '9') + ".995")), res = dec_result(254, 2);
        // The 252 nines fill the integer places of (254,2) completely; ".995" carries through them
        // and would need a 253rd. No policy is set here, so the expected error depends on the one
        // in force when the test begins.
        EXPECT_TRUE(is_failure(call(f.to_decimal, {&t, &type_arg}, res), overflow_error, -1));
    }
}

TEST_F(strtonum, float_values_are_the_correctly_rounded_double)
{
    struct row {
        const char* text;
        double expected;
    } rows[] = {
        {"  -12 ", -12.0},
        {"+ 7", 7.0},
        {"1e5", 1e5},
        {"1e+5", 1e5},
        {"1E5", 1e5},
        {"1.5e-3", 1.5e-3},
        {".5", 0.5},
        {"5.", 5.0},
        {"5.e3", 5e3},
        {"0.1", 0.1},
        {"00012.5000", 12.5},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"2.2250738585072014e-308", 2.2250738585072014e-308},
        {"4.9e-324", 4.9e-324}, // the smallest subnormal
        {"1e-310", 1e-310},
        {"1e-400", 0.0}, // below any subnormal: 0 and no error
        {"-1e-400", -0.0},
        {"0", 0.0},
        {"-0", -0.0},
        {"-0.0e5", -0.0},
        {"0e999999999999", 0.0},
        {"9007199254740993", 9007199254740992.0}, // halfway, to even
    };
    for (const auto& f : forms) {
        for (const auto& r : rows) {
            SCOPED_TRACE(trace(f, r.text));
            area t = vc(in_form(f, r.text)), res(8);
            EXPECT_TRUE(is_value(call(f.to_float, {&t, &type_arg}, res)));
            // Compared by bits because several rows expect -0.0, including "-1e-400", which
            // underflows but keeps its sign. The streamed value makes a mismatch readable.
            EXPECT_EQ(bits(as_double(res)), bits(r.expected)) << as_double(res);
        }
    }
    // Values too small for a double give zero without consulting the host, so rows such as
    // "1e-400" must leave the count at 0.
    EXPECT_EQ(sqa_host_overflow_calls(), 0u);
}

// The list matters for an implementation built on strtod, which would accept "inf", "nan" and
// "0x10", skip the tab of "\t1", and stop after the 1 of "1e+" without complaint. A point or an
// exponent also needs a mantissa digit, hence "." and ".e5".
TEST_F(strtonum, float_refuses_texts_outside_its_syntax)
{
    const char* texts[] = {
        ".",     "e5",   ".e5", "E5",       ".E5",  "1e",    "1e+",  "1e-", "1e5.5",
        "1e5e2", "12a",  "1 2", "",         "   ",  "+",     "- ",   "+-1", "--1",
        "inf",   "-inf", "nan", "infinity", "0x10", "1e+-5", "1..2", "1,5", "1.5 e3",
        "1e 5",  "\t1",  "1d5", "+.",       "e",    "1ee5",
    };
    for (const auto& f : forms) {
        for (const char* text : texts) {
            SCOPED_TRACE(trace(f, text));
            area t = vc(in_form(f, text)), res(8);
            EXPECT_TRUE(is_failure(call(f.to_float, {&t, &type_arg}, res), float_bad));
        }
    }
}

TEST_F(strtonum, float_overflow_follows_the_host_policy)
{
    // "1.8e308" lies just above the largest double, about 1.7977e308. The last exponent has twenty
    // digits and does not fit in 64 bits, so a wrapped exponent would show up as a wrong outcome.
    const char* texts[] = {"1e400", "-1e400", "1.8e308", "1e99999999999999999999"};
    for (const auto& f : forms) {
        for (const char* text : texts) {
            for (int as_error : {1, 0}) {
                SCOPED_TRACE(trace(f, std::string_view(text).substr(0, 30)) +
                             (as_error ? " error" : " null"));
                sqa_host_reset();
                sqa_host_set_overflow_error(as_error);
                area t = vc(in_form(f, text)), res(8);
                auto o = call(f.to_float, {&t, &type_arg}, res);
                if (as_error)
                    EXPECT_TRUE(is_failure(o, overflow_error, SQA_IND_NULL));
                else
                    EXPECT_TRUE(is_null(o, SQA_IND_OVERFLOW_NULL));
                // The stored value is the infinity of the text's sign.
                EXPECT_TRUE(std::isinf(as_double(res)));
                // Reads the sign from the first character, so a text added to this table must not
                // begin with a blank.
                EXPECT_EQ(std::signbit(as_double(res)), text[0] == '-');
                EXPECT_EQ(sqa_host_overflow_calls(), 1u);
            }
        }
    }
}

TEST_F(strtonum, integer_values_and_their_range)
{
    struct row {
        const char* text;
        // The smallest value is written as -2147483647 - 1 because the literal 2147483648 does not
        // fit in an int.
        int32_t expected;
    } rows[] = {
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"00012", 12},
        {"- 5", -5},
        {"  42  ", 42},
        {"+0", 0},
        {"-0", 0},
        {"0000000000002147483647", 2147483647},
    };
    for (const auto& f : forms) {
        for (const auto& r : rows) {
            SCOPED_TRACE(trace(f, r.text));
            area t = vc(in_form(f, r.text)), res(4);
            EXPECT_TRUE(is_value(call(f.to_integer, {&t, &type_arg}, res)));
            EXPECT_EQ(as_int(res), r.expected);
        }
        // The INTEGER form takes digits only: "1.0", "5." and "1e5" are refused although their
        // values are whole numbers.
        for (const char* text :
             {"1.0", ".5", "5.", "1e5", "", " ", "-", "12a", "1 2", "0x1", "+-1", "1,000", "\t1"}) {
            SCOPED_TRACE(trace(f, text));
            area t = vc(in_form(f, text)), res(4);
            EXPECT_TRUE(is_failure(call(f.to_integer, {&t, &type_arg}, res), integer_bad));
        }
        // The first two texts lie one step outside each end of the range. The longer ones exceed
        // 64 bits as well, so a wider accumulator that wraps around would not detect them.
        for (const char* text : {"2147483648", "-2147483649", "99999999999999999999",
                                 "-99999999999999999999999999999999999999999"}) {
            for (int as_error : {1, 0}) {
                SCOPED_TRACE(trace(f, text) + (as_error ? " error" : " null"));
                sqa_host_reset();
                sqa_host_set_overflow_error(as_error);
                area t = vc(in_form(f, text)), res(4);
                auto o = call(f.to_integer, {&t, &type_arg}, res);
                if (as_error)
                    EXPECT_TRUE(is_failure(o, overflow_error, SQA_IND_NULL));
                else
                    EXPECT_TRUE(is_null(o, SQA_IND_OVERFLOW_NULL));
                EXPECT_EQ(sqa_host_overflow_calls(), 1u);
            }
        }
    }
}

TEST_F(strtonum, ebcdik_forms_read_ebcdik_code_values)
{
    // Builds the text from raw code values, so these cases do not depend on the conversion in
    // in_form.
    auto text = [](bytes b) { return vc(std::string(b.begin(), b.end())); };
    {
        // The bytes spell " -12.555 ": 0x40 is the blank, 0x60 the minus and 0x4B the point.
        // Rounding to scale 2 gives -12.56.
        area t = text({0x40, 0x60, 0xF1, 0xF2, 0x4B, 0xF5, 0xF5, 0xF5, 0x40}),
             res = dec_result(5, 2);
        EXPECT_TRUE(is_value(call(p_f_sqa_fstrtonum_d_ebcdik, {&t, &type_arg}, res)));
        EXPECT_EQ(dec_text(res), "-012.56");
    }
    // Both exponent letters, 0xC5 and 0x65, after the host's conversion.
    for (bytes b : {bytes{0xF1, 0x4B, 0xF5, 0xC5, 0x4E, 0xF3}, bytes{0xF1, 0x4B, 0xF5, 0x65, 0xF3},
                    bytes{0x40, 0x4E, 0x40, 0xF1, 0xF5, 0xF0, 0xF0, 0x40}}) {
        SCOPED_TRACE(hex(b));
        area t = text(b), res(8);
        EXPECT_TRUE(is_value(call(p_f_sqa_fstrtonum_f_ebcdik, {&t, &type_arg}, res)));
        // The three texts spell 1.5E+3, 1.5e3 and " + 1500 ", so one expected value serves them.
        EXPECT_EQ(as_double(res), 1500.0);
    }
    // An exponent letter first, or after a point first, is no number.
    for (bytes b : {bytes{0xC5, 0xF5}, bytes{0x65, 0xF5}, bytes{0x4B, 0xC5, 0xF5},
                    bytes{0x60, 0x4B, 0x65, 0xF1}, bytes{0x45, 0xF5}, bytes{0xF1, 0x45, 0xF5}}) {
        // 0x45 is the ASCII code of E. It stands first in one text and between two digits in
        // another, and must not pass for an exponent letter in either place.
        SCOPED_TRACE(hex(b));
        area t = text(b), res(8);
        EXPECT_TRUE(is_failure(call(p_f_sqa_fstrtonum_f_ebcdik, {&t, &type_arg}, res), float_bad));
    }
    {
        // Spells "- 42": a blank between sign and digits is allowed here too.
        area t = text({0x60, 0x40, 0xF4, 0xF2}), res(4);
        EXPECT_TRUE(is_value(call(p_f_sqa_fstrtonum_i_ebcdik, {&t, &type_arg}, res)));
        EXPECT_EQ(as_int(res), -42);
    }
}

TEST_F(strtonum, long_texts)
{
    // The ASCII forms read the body in place: any length is accepted.
    std::string zeros(3000, '0');
    {
        // Neither run of 3000 zeros affects the result: leading zeros do not use up the three
        // integer places, and trailing ones are dropped after the scale.
        area t = vc("  " + zeros + "1.5" + zeros + "  "), res = dec_result(5, 2);
        EXPECT_TRUE(is_value(call(p_f_sqa_fstrtonum_d, {&t, &type_arg}, res)));
        EXPECT_EQ(dec_text(res), "001.50");
    }
    {
        area t = vc("-" + zeros + "12"), res(4);
        EXPECT_TRUE(is_value(call(p_f_sqa_fstrtonum_i, {&t, &type_arg}, res)));
        EXPECT_EQ(as_int(res), -12);
    }
    {
        // The mantissa alone is 1e-401 and would underflow to 0, and 1e400 alone would overflow,
        // but together they are 0.1. The exponent therefore has to be applied to the whole text at
        // once.
        std::string text = "0." + std::string(400, '0') + "1e400";
        area t = vc(text), res(8);
        EXPECT_TRUE(is_value(call(p_f_sqa_fstrtonum_f, {&t, &type_arg}, res)));
        EXPECT_EQ(bits(as_double(res)), bits(std::strtod(text.c_str(), nullptr)));
    }
    {
        // Without an exponent too, a long text can lie below or above a double.
        area tiny = vc("-0." + std::string(400, '0') + "1"), huge = vc("1" + std::string(400, '0'));
        area res(8);
        EXPECT_TRUE(is_value(call(p_f_sqa_fstrtonum_f, {&tiny, &type_arg}, res)));
        // The tiny text is -1e-401, which becomes zero with the minus kept; the huge one is 1e400
        // and overflows.
        EXPECT_EQ(bits(as_double(res)), bits(-0.0));
        EXPECT_TRUE(
            is_failure(call(p_f_sqa_fstrtonum_f, {&huge, &type_arg}, res), overflow_error, -1));
        EXPECT_TRUE(std::isinf(as_double(res)));
    }
    // The EBCDIK forms convert sign and body in a work area of 254 bytes and
    // a zero byte: what fits is read, a longer text is refused.
    struct row {
        std::string text;
        // True when sign and digits together take at most 254 bytes. A minus with 253 digits fits
        // and a minus with 254 does not. Blanks are not counted: the third row is longer than 254
        // bytes as a whole, but its plus and 253 digits fit.
        bool fits;
    } rows[] = {
        {std::string(253, '0') + "5", true},
        {"-" + std::string(252, '0') + "5", true},
        {"  +  " + std::string(252, '0') + "5    ", true},
        {std::string(254, '0') + "5", false},
        {"-" + std::string(253, '0') + "5", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text.size());
        double sign = r.text.find('-') != std::string::npos ? -1.0 : 1.0;
        area t = vc(in_form(forms[1], r.text)), res(8), ires(4);
        auto o = call(p_f_sqa_fstrtonum_f_ebcdik, {&t, &type_arg}, res);
        auto oi = call(p_f_sqa_fstrtonum_i_ebcdik, {&t, &type_arg}, ires);
        if (r.fits) {
            EXPECT_TRUE(is_value(o));
            EXPECT_EQ(as_double(res), 5.0 * sign);
            EXPECT_TRUE(is_value(oi));
            EXPECT_EQ(as_int(ires), int32_t(5 * sign));
        } else {
            // A text too long for the work area gets the same message as a syntax fault, not an
            // overflow.
            EXPECT_TRUE(is_failure(o, float_bad));
            EXPECT_TRUE(is_failure(oi, integer_bad));
        }
        // The DECIMAL form needs no work area.
        area d = dec_result(5, 2);
        EXPECT_TRUE(is_value(call(p_f_sqa_fstrtonum_d_ebcdik, {&t, &type_arg}, d)));
        EXPECT_EQ(dec_text(d), sign < 0 ? "-005.00" : "005.00");
    }
}

TEST_F(strtonum, a_null_argument_gives_a_null_result_before_any_check)
{
    for (const auto& f : forms) {
        // Any negative indicator means null, so the pairs try -1, -2 and -32768, on either
        // argument.
        for (auto inds : {std::vector<sqa_ind>{-1, 0}, {0, -1}, {-2, 0}, {0, -32768}}) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(inds[0]) + " " +
                         std::to_string(inds[1]));
            // The text would be refused if it were read, so a null outcome proves that the
            // indicators are tested first.
            area bad = vc("not a number"), d = dec_result(5, 2), x(8), i(4);
            EXPECT_TRUE(is_null(call(f.to_decimal, {&bad, &type_arg}, d, inds)));
            EXPECT_TRUE(is_null(call(f.to_float, {&bad, &type_arg}, x, inds)));
            EXPECT_TRUE(is_null(call(f.to_integer, {&bad, &type_arg}, i, inds)));
            // The result areas must still hold what they held when created: a fresh DECIMAL area
            // is the model here, and the fill byte 0xEE below.
            EXPECT_EQ(d.content(), dec_result(5, 2).content());
            EXPECT_EQ(x.content(), bytes(8, 0xEE));
        }
        area t = vc(in_form(f, "12")), x(8);
        // Positive indicators are not null, so 1 and 3 let the conversion go ahead.
        EXPECT_TRUE(is_value(call(f.to_float, {&t, &type_arg}, x, {1, 3})));
    }
}

namespace {

// Adds one to a string of decimal digits.
std::string plus_one(std::string digits)
{
    // Works from the right: "199" turns its nines to zeros and ends as "200", while "999" runs out
    // of digits and becomes "1000". The test comes before the decrement, so the unsigned index
    // stops at zero, and an empty string gives "1", which the oracle needs for ".5" at scale 0.
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return digits;
        }
        digits[i] = '0';
    }
    return "1" + digits;
}

// The value of integer and fraction digits rounded half up to scale s at
// precision p, written as the harness reads a DECIMAL back ("-012.56"); empty
// when it needs more than p - s integer digits.
std::string decimal_oracle(bool negative, const std::string& integer, const std::string& fraction,
                           int p, int s)
{
    // Cuts or pads the fraction to exactly s digits. For "12" and "555" at (5,2) this keeps "55";
    // digits becomes "1255", the dropped 5 raises it to "1256", and the later steps pad it to
    // "01256" and place the point: "012.56".
    std::string kept = fraction.substr(0, size_t(s));
    kept.resize(size_t(s), '0');
    std::string digits = integer + kept;
    if (fraction.size() > size_t(s) && fraction[size_t(s)] >= '5') digits = plus_one(digits);
    std::string whole = digits.substr(0, digits.size() - size_t(s));
    // Leading zeros take no place. "00012" needs two digits, and a whole part that is empty or
    // zero needs none.
    size_t nonzero = whole.find_first_not_of('0');
    size_t needed = nonzero == std::string::npos ? 0 : whole.size() - nonzero;
    // Requires s <= p, because a negative difference would turn into a huge unsigned bound. The
    // empty result is unambiguous while p is at least 1, as a value that fits then has at least
    // one digit.
    if (needed > size_t(p - s)) return {};
    std::string all =
        std::string(digits.size() < size_t(p) ? size_t(p) - digits.size() : 0, '0') + digits;
    // Drops surplus digits on the left. They can only be zeros, since the check above has already
    // limited the significant ones: "000125" at (4,1) becomes "0125" and then "012.5".
    all = all.substr(all.size() - size_t(p));
    if (s > 0) all.insert(size_t(p - s), ".");
    return (negative ? "-" : "") + all;
}

} // namespace

// STRTONUM to DECIMAL against rounding done on digit strings, over random
// precisions, scales and texts with blanks, signs, leading and trailing zeros
// and runs of nines that carry.
TEST_F(strtonum, decimal_matches_a_digit_string_oracle)
{
    // The fixed seed makes each run produce the same texts, so a failure can be repeated.
    std::mt19937_64 rng(5302);
    auto below = [&rng](int n) { return int(rng() % uint64_t(n)); };
    sqa_host_set_overflow_error(1);
    int overflows = 0, values = 0;
    for (int i = 0; i < 40000; ++i) {
        const text_form& f = forms[i % 2];
        // The scale runs from 0 to p inclusive, which covers both no fraction and no integer
        // places and keeps the oracle's condition s <= p.
        int p = 1 + below(40), s = below(p + 1);
        // About a third of the runs are mostly nines, with each digit forced to 9 seven times in
        // eight, so that rounding often carries across several places.
        auto digit_run = [&](int n) {
            std::string d;
            bool nines = below(3) == 0;
            for (int k = 0; k < n; ++k) d += char('0' + (nines && below(8) ? 9 : below(10)));
            return d;
        };
        // Draws up to two digits more than the p - s that fit, plus up to two leading zeros, so
        // overflow occurs regularly and zeros that must not count are present.
        std::string integer = std::string(size_t(below(3)), '0') + digit_run(below(p - s + 3));
        bool with_point = below(4) != 0;
        std::string fraction = with_point ? digit_run(below(s + 4)) : "";
        if (with_point && below(3) == 0) fraction += std::string(size_t(below(4)), '0');
        // A text without any digit would be a syntax fault, which the oracle does not model.
        if (integer.empty() && fraction.empty()) integer = "0";
        int sign = below(3); // none, '+' or '-'
        std::string text = std::string(size_t(below(3)), ' ');
        if (sign) text += std::string(sign == 1 ? "+" : "-") + std::string(size_t(below(2)), ' ');
        text += integer + (with_point ? "." : "") + fraction + std::string(size_t(below(3)), ' ');

        // The oracle gets the digit strings directly, so blanks, sign and point in the text are
        // for the function under test to handle.
        std::string expected = decimal_oracle(sign == 2, integer, fraction, p, s);
        SCOPED_TRACE(trace(f, text, p, s));
        area t = vc(in_form(f, text)), res = dec_result(p, s);
        auto o = call(f.to_decimal, {&t, &type_arg}, res);
        if (expected.empty()) {
            ++overflows;
            ASSERT_TRUE(is_failure(o, overflow_error, SQA_IND_NULL));
        } else {
            ++values;
            ASSERT_TRUE(is_value(o));
            ASSERT_EQ(dec_text(res), expected);
            ASSERT_EQ(dec_sign(res.data()), sign == 2 ? 0xDu : 0xCu);
        }
    }
    // The generator reaches both outcomes often.
    EXPECT_GT(overflows, 1000);
    EXPECT_GT(values, 1000);
}

// STRTONUM to FLOAT against strtod of the sign and body, over random valid
// texts from a few digits to long mantissas, exponents up to the overflow and
// underflow ranges included.
TEST_F(strtonum, float_matches_strtod)
{
    std::mt19937_64 rng(5303);
    auto below = [&rng](int n) { return int(rng() % uint64_t(n)); };
    sqa_host_set_overflow_error(0);
    for (int i = 0; i < 40000; ++i) {
        const text_form& f = forms[i % 2];
        auto digits = [&](int n) {
            std::string d;
            for (int k = 0; k < n; ++k) d += char('0' + below(10));
            return d;
        };
        // One text in eight draws runs of up to 39 digits, the others up to 19. Mantissas longer
        // than a double can hold exactly exercise the rounding.
        int length = below(8) == 0 ? 40 : 20;
        std::string body = digits(below(length));
        if (below(3)) body += "." + digits(below(length));
        // Makes sure the mantissa has a digit: an empty body becomes something like "123", and a
        // lone point "123.".
        if (body.empty() || body == ".") body = digits(1 + below(5)) + body;
        if (below(2)) {
            body += below(2) ? "e" : "E";
            int sign = below(3);
            if (sign) body += sign == 1 ? "+" : "-";
            // Two thirds of the exponents stay below 30; the rest go up to 399, past the range of
            // a double in both directions.
            body += std::to_string(below(3) ? below(30) : below(400));
        }
        std::string sign = below(3) == 0 ? "-" : below(2) ? "+" : "";
        std::string text = std::string(size_t(below(2)), ' ') + sign +
                           std::string(size_t(below(2)), ' ') + body +
                           std::string(size_t(below(2)), ' ');
        // strtod does not accept a blank between sign and digits, so the reference joins them
        // without the blank the text may have.
        double expected = std::strtod((sign + body).c_str(), nullptr);

        SCOPED_TRACE(trace(f, text));
        area t = vc(in_form(f, text)), res(8);
        auto o = call(f.to_float, {&t, &type_arg}, res);
        if (std::isinf(expected))
            ASSERT_TRUE(is_null(o, SQA_IND_OVERFLOW_NULL));
        else
            ASSERT_TRUE(is_value(o));
        // Runs after either outcome, so on overflow the result area must also hold the infinity
        // with the right sign.
        ASSERT_EQ(bits(as_double(res)), bits(expected)) << as_double(res) << " vs " << expected;
    }
}
