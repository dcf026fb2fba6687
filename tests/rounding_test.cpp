// CEIL, FLOOR, SIGN, ROUND and TRUNC on DECIMAL, FLOAT and INTEGER: values,
// carries and overflows under both host policies, invalid places and
// thresholds, nulls, sign nibbles, and malformed DECIMAL heads.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "harness.hpp"

using namespace sqatest;

namespace {

// The tests are tables: each test walks its rows, builds argument and result areas, runs one entry
// point and compares the outcome, the result bytes and, in many of them, how often the host was
// asked about an overflow. The overflow policy and the call counter are host state that outlives a
// single call. Hence the counter is mostly read as a difference, and a loop that changes the
// policy decides what the code after it runs under: check() returns to 1, while the FLOAT and
// INTEGER loops over both policies end on 0.
class rounding : public host_test {};

// This marker stands in the expected column of the DECIMAL rows. It cannot be mistaken for a
// result, which has only digits, a point and a minus, nor for a message, which starts with a
// capital letter. check() compares it as a std::string, so the content counts and not the pointer.
constexpr const char* overflow = "overflow";

// ---- DECIMAL ----------------------------------------------------------------

enum class dop { ceil, floor, round0, round, round2, trunc0, trunc };

// Gives the name that a message carries, which is shared between forms: an overflow of dop::round2
// is expected as "Overflow error in function ROUND". The three ROUND forms arrive at the default,
// so a new enumerator without its own case would also be reported as ROUND.
const char* sql_name(dop op)
{
    switch (op) {
    case dop::ceil: return "CEIL";
    case dop::floor: return "FLOOR";
    case dop::trunc0:
    case dop::trunc: return "TRUNC";
    default: return "ROUND";
    }
}

// Unlike sql_name, this keeps the forms apart, so that a failing row's trace tells ROUND(x) from
// ROUND(x, n). It is for traces; the message checks must use sql_name.
const char* form_name(dop op)
{
    switch (op) {
    case dop::ceil: return "CEIL";
    case dop::floor: return "FLOOR";
    case dop::round0: return "ROUND(x)";
    case dop::round: return "ROUND(x, n)";
    case dop::round2: return "ROUND(x, n, m)";
    case dop::trunc0: return "TRUNC(x)";
    case dop::trunc: return "TRUNC(x, n)";
    }
    // Reached only by a value that is not one of the enumerators, since each of them returns from
    // the switch.
    return "?";
}

// Both n and m become areas, but only the forms that take them receive them, so a CEIL row may
// hold anything there. The indicators follow the argument order x, n, m, and the ordinary rows
// leave them empty. x comes in by reference because the caller builds it, sometimes from malformed
// bytes.
outcome run(dop op, area& x, int32_t n, int32_t m, area& res, std::vector<sqa_ind> inds = {})
{
    area an = i32(n), am = i32(m);
    switch (op) {
    case dop::ceil: return call(p_f_sqa_fceil_d, {&x}, res, inds);
    case dop::floor: return call(p_f_sqa_ffloor_d, {&x}, res, inds);
    case dop::round0: return call(p_f_sqa_fround0_d, {&x}, res, inds);
    case dop::round: return call(p_f_sqa_fround_d, {&x, &an}, res, inds);
    case dop::round2: return call(p_f_sqa_fround2_d, {&x, &an, &am}, res, inds);
    case dop::trunc0: return call(p_f_sqa_ftrunc0_d, {&x}, res, inds);
    case dop::trunc: return call(p_f_sqa_ftrunc_d, {&x, &an}, res, inds);
    }
    return {};
}

// The expected text also selects the kind of check. check() tests it for the overflow marker
// first, then for the prefix "Invalid", and takes what remains as the exact digits. These include
// the zeros of the whole scale, as in "124.00" for DECIMAL(5,2), and no leading zero when p equals
// s, as in ".90".
struct dec_row {
    dop op;
    const char* x; // value text; digits beyond the scale are placed as dec() does
    // The same precision and scale describe the argument and the result area, so a carry has no
    // more integer digits to grow into than x had: p - s of them.
    int p, s;
    int32_t n, m;         // place and threshold, where the form takes them
    const char* expected; // result digits as dec_text shows them, "overflow", or a message
    int sign = -1;        // sign nibble of x; -1: 0xD for a leading '-', else 0xC
};

// Checks one row: a value keeps x's sign nibble; an overflow is checked under
// both policies, asking the host exactly once each time; a message is a failure.
void check(const dec_row& r)
{
    SCOPED_TRACE(std::string(form_name(r.op)) + " of " + r.x + " as (" + std::to_string(r.p) + "," +
                 std::to_string(r.s) + "), n " + std::to_string(r.n) + ", m " +
                 std::to_string(r.m) + ", sign " + std::to_string(r.sign));
    area x = dec(r.x, r.p, r.s, r.sign);
    // Read back from the built argument, because r.sign may be -1, which is a request for the
    // default and not a nibble to compare with.
    unsigned sign = dec_sign(x.data());
    std::string expected = r.expected;
    if (expected == overflow) {
        std::string message = std::string("Overflow error in function ") + sql_name(r.op);
        // Policy 1 must turn the overflow into a failure with the message, policy 0 into a null
        // result with its own indicator. The row runs afresh for each, with a new result area, so
        // nothing written in the first pass can satisfy the second.
        for (int policy : {1, 0}) {
            sqa_host_set_overflow_error(policy);
            // The counter runs on across rows and policies, so only the difference around one call
            // tells how often that call asked.
            unsigned long before = sqa_host_overflow_calls();
            area res = dec_result(r.p, r.s);
            outcome o = run(r.op, x, r.n, r.m, res);
            if (policy) {
                EXPECT_TRUE(is_failure(o, message, SQA_IND_VALUE));
            } else {
                EXPECT_TRUE(is_null(o, SQA_IND_OVERFLOW_NULL));
            }
            EXPECT_EQ(sqa_host_overflow_calls() - before, 1u);
        }
        // The loop ends on policy 0. Without this line the rows that follow in the same table
        // would run under the null policy.
        sqa_host_set_overflow_error(1);
        return;
    }
    unsigned long before = sqa_host_overflow_calls();
    area res = dec_result(r.p, r.s);
    outcome o = run(r.op, x, r.n, r.m, res);
    // Rounding that fits, and arguments that are refused, must not consult the host at all. This
    // stands before the message check so that it covers both kinds of row.
    EXPECT_EQ(sqa_host_overflow_calls(), before);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    if (expected.rfind("Invalid", 0) == 0) {
        EXPECT_TRUE(is_failure(o, expected, SQA_IND_VALUE));
        return;
    }
    EXPECT_TRUE(is_value(o));
    EXPECT_EQ(dec_text(res), expected);
    // The text cannot stand in for this check: nibbles 0xA, 0xC and 0xF all show as a number
    // without a minus, so a function that replaced 0xF by 0xC would still give the expected
    // digits.
    EXPECT_EQ(dec_sign(res.data()), sign);
    EXPECT_EQ(res.data()[0], r.p) << "the result head is the server's";
    EXPECT_EQ(res.data()[1], r.s) << "the result head is the server's";
}

// Short forms for the last column of a row, for the nibbles that the default choice between 0xC
// and 0xD does not produce.
constexpr int A = 0xA, F = 0xF;

} // namespace

// Whether a raise overflows depends on the integer digits, p - s. 999.5 as (4,1) has three, and
// 1000 needs four, so it overflows; the same value as (5,1) has a leading zero for the carry to
// fill and gives 1000.0. The zeros for n and m in these rows are not passed on by run().
TEST_F(rounding, ceil_and_floor_on_decimal)
{
    const dec_row rows[] = {
        // Positive values rise under CEIL and are cut under FLOOR; negative the reverse.
        {dop::ceil, "123.45", 5, 2, 0, 0, "124.00"},
        {dop::floor, "123.45", 5, 2, 0, 0, "123.00"},
        {dop::floor, "-123.45", 5, 2, 0, 0, "-124.00"},
        {dop::ceil, "-123.45", 5, 2, 0, 0, "-123.00"},
        // Carries through nines, odd and even precisions, scale 1 and 2.
        {dop::ceil, "999.5", 4, 1, 0, 0, overflow},
        {dop::ceil, "0999.5", 5, 1, 0, 0, "1000.0"},
        {dop::floor, "-999.5", 4, 1, 0, 0, overflow},
        {dop::floor, "-0999.5", 5, 1, 0, 0, "-1000.0"},
        {dop::ceil, "99.01", 4, 2, 0, 0, overflow},
        {dop::ceil, "099.01", 5, 2, 0, 0, "100.00"},
        {dop::ceil, "19.9", 3, 1, 0, 0, "20.0"},
        {dop::ceil, "8.5", 2, 1, 0, 0, "9.0"},
        {dop::ceil, "9.5", 2, 1, 0, 0, overflow},
        {dop::ceil, "0.0000001", 10, 7, 0, 0, "001.0000000"},
        // No integer digit: any raise overflows, a cut or a zero fraction does not.
        {dop::ceil, "0.001", 3, 3, 0, 0, overflow},
        {dop::ceil, "0.50", 2, 2, 0, 0, overflow},
        {dop::floor, "-0.50", 2, 2, 0, 0, overflow},
        {dop::ceil, "-0.50", 2, 2, 0, 0, "-.00"},
        {dop::floor, "0.5", 1, 1, 0, 0, ".0"},
        {dop::ceil, "0.00", 2, 2, 0, 0, ".00"},
        {dop::floor, "-0.00", 2, 2, 0, 0, "-.00"},
        // Scale 0 and zero fractions come back unchanged, whatever the sign.
        {dop::ceil, "-7", 1, 0, 0, 0, "-7"},
        {dop::floor, "42", 2, 0, 0, 0, "42"},
        {dop::ceil, "99999999999999999999999999999999999999", 38, 0, 0, 0,
         "99999999999999999999999999999999999999"},
        {dop::floor, "12.0", 3, 1, 0, 0, "12.0", F},
        {dop::ceil, "-12.000", 5, 3, 0, 0, "-12.000"},
        // Every nibble but 0xD is positive, and the nibble is kept as it came.
        {dop::ceil, "1.5", 2, 1, 0, 0, "2.0", F},
        {dop::ceil, "1.5", 2, 1, 0, 0, "2.0", A},
        {dop::floor, "1.5", 2, 1, 0, 0, "1.0", A},
        {dop::floor, "0.5", 2, 1, 0, 0, "0.0", F},
        {dop::floor, "-0.5", 2, 1, 0, 0, "-1.0"},
        // The largest precision, the carry running the whole length.
        {dop::ceil, "0999999999999999999999999999999999999.1", 38, 1, 0, 0,
         "1000000000000000000000000000000000000.0"},
        {dop::floor, "-999999999999999999999999999999999999.1", 38, 1, 0, 0,
         "-1000000000000000000000000000000000000.0"},
        {dop::floor, "-9999999999999999999999999999999999999.1", 38, 1, 0, 0, overflow},
    };
    for (const auto& r : rows) check(r);
}

// The valid places run from s - p + 1 to s. For DECIMAL(5,2) that is -2 to 2, so 3 and -3 are the
// first refused; for DECIMAL(3,3) it is 1 to 3, which leaves out the 0 that the one-argument forms
// imply. At the lowest valid place one digit is kept: 950 as (3,0) at -2 keeps the 9, raises it on
// the dropped 5, and 1000 no longer fits.
TEST_F(rounding, round_and_trunc_on_decimal)
{
    const char* bad2r = "Invalid value of 2nd argument for function ROUND";
    const char* bad3r = "Invalid value of 3rd argument for function ROUND";
    const char* bad2t = "Invalid value of 2nd argument for function TRUNC";
    // Only the first dropped digit decides, not the whole remainder: 949 at place -2 drops 49,
    // looks at the 4 and gives 900. The dop::round rows leave m at 0, which run() does not pass
    // on; there a digit of 5 or more raises. Only in dop::round2 rows is a 0 in that column a
    // real, and invalid, threshold.
    const dec_row rows[] = {
        // Every place of DECIMAL(5,2) 123.45, and the first invalid one on each side.
        {dop::round, "123.45", 5, 2, 2, 0, "123.45"},
        {dop::round, "123.45", 5, 2, 1, 0, "123.50"},
        {dop::round, "123.45", 5, 2, 0, 0, "123.00"},
        {dop::round, "123.45", 5, 2, -1, 0, "120.00"},
        {dop::round, "123.45", 5, 2, -2, 0, "100.00"},
        {dop::round, "123.45", 5, 2, 3, 0, bad2r},
        {dop::round, "123.45", 5, 2, -3, 0, bad2r},
        {dop::trunc, "123.45", 5, 2, 2, 0, "123.45"},
        {dop::trunc, "123.45", 5, 2, 1, 0, "123.40"},
        {dop::trunc, "123.45", 5, 2, 0, 0, "123.00"},
        {dop::trunc, "123.45", 5, 2, -1, 0, "120.00"},
        {dop::trunc, "123.45", 5, 2, -2, 0, "100.00"},
        {dop::trunc, "123.45", 5, 2, 3, 0, bad2t},
        {dop::trunc, "123.45", 5, 2, -3, 0, bad2t},
        {dop::round, "123.45", 5, 2, 2147483647, 0, bad2r},
        {dop::trunc, "123.45", 5, 2, -2147483647 - 1, 0, bad2t},
        // Negative values round on the magnitude, away from zero.
        {dop::round, "-123.45", 5, 2, 1, 0, "-123.50"},
        {dop::round, "-123.44", 5, 2, 1, 0, "-123.40"},
        {dop::trunc, "-123.45", 5, 2, 0, 0, "-123.00"},
        // The threshold: m or more rounds up; it is tested after n.
        {dop::round2, "123.45", 5, 2, 1, 6, "123.40"},
        {dop::round2, "123.45", 5, 2, 1, 5, "123.50"},
        {dop::round2, "123.41", 5, 2, 1, 1, "123.50"},
        {dop::round2, "123.40", 5, 2, 1, 1, "123.40"},
        {dop::round2, "123.49", 5, 2, 1, 9, "123.50"},
        {dop::round2, "123.48", 5, 2, 1, 9, "123.40"},
        {dop::round2, "123.45", 5, 2, 1, 0, bad3r},
        {dop::round2, "123.45", 5, 2, 1, 10, bad3r},
        {dop::round2, "123.45", 5, 2, 1, -1, bad3r},
        {dop::round2, "123.45", 5, 2, 3, 0, bad2r},
        {dop::round2, "123.45", 5, 2, 2, 0, bad3r}, // n = s still checks m
        // Carries and overflows, odd and even precisions.
        {dop::round, "950", 3, 0, -2, 0, overflow},
        {dop::round, "0950", 4, 0, -2, 0, "1000"},
        {dop::round, "949", 3, 0, -2, 0, "900"},
        {dop::round, "9.995", 4, 3, 2, 0, overflow},
        {dop::round, "09.995", 5, 3, 2, 0, "10.000"},
        {dop::round, "-9.995", 4, 3, 2, 0, overflow},
        {dop::round2, "9.91", 3, 2, 1, 1, overflow},
        {dop::round2, "9.90", 3, 2, 1, 1, "9.90"},
        {dop::trunc, "9.999", 4, 3, 0, 0, "9.000"},
        {dop::round, "0.95", 2, 2, 1, 0, overflow},
        {dop::round, "0.94", 2, 2, 1, 0, ".90"},
        {dop::round, "0.995", 3, 3, 2, 0, overflow},
        {dop::round, "0.5", 1, 1, 1, 0, ".5"},
        {dop::round, "5", 1, 0, 0, 0, "5"},
        {dop::round, "99999999999999999999999999999999999999", 38, 0, -37, 0, overflow},
        {dop::round, "49999999999999999999999999999999999999", 38, 0, -37, 0,
         "50000000000000000000000000000000000000"},
        {dop::round, "1.9999999999999999999999999999999999995", 38, 37, 36, 0,
         "2.0000000000000000000000000000000000000"},
        // One-argument forms keep no fraction digit; with no integer digit the
        // implied place 0 is invalid.
        {dop::round0, "2.5", 2, 1, 0, 0, "3.0"},
        {dop::round0, "-2.5", 2, 1, 0, 0, "-3.0"},
        {dop::round0, "2.4", 2, 1, 0, 0, "2.0"},
        {dop::round0, "9.5", 2, 1, 0, 0, overflow},
        {dop::round0, "17", 2, 0, 0, 0, "17"},
        {dop::trunc0, "-2.9", 2, 1, 0, 0, "-2.0"},
        {dop::trunc0, "17", 2, 0, 0, 0, "17"},
        {dop::round0, "0.125", 3, 3, 0, 0, bad2r},
        {dop::trunc0, "0.125", 3, 3, 0, 0, bad2t},
        // Sign nibbles other than 0xC and 0xD are positive and kept.
        {dop::round, "2.5", 2, 1, 0, 0, "3.0", F},
        {dop::round, "2.5", 2, 1, 0, 0, "3.0", A},
        {dop::trunc, "2.5", 2, 1, 0, 0, "2.0", F},
        {dop::round, "-0.04", 3, 2, 1, 0, "-0.00"}, // a negative zero keeps 0xD
    };
    for (const auto& r : rows) check(r);
}

// Each null row pairs a negative indicator with arguments that would fail or overflow if they were
// looked at, so a null result shows the order of the checks. The two rows with positive indicators
// show the other side: the same arguments then reach validation and arithmetic and fail.
TEST_F(rounding, decimal_null_arguments_come_before_validation)
{
    // 0.125 as (3,3) has no valid place 0, its CEIL overflows, and m = 0 is
    // invalid: any negative indicator must win over all of these; 1 is not null.
    struct row {
        dop op;
        // One indicator for each argument the form takes, so the length of the list follows the
        // form: {0, 0, -1} marks the threshold of ROUND(x, n, m) as null and leaves x and n as
        // values.
        std::vector<sqa_ind> inds;
        const char* failure; // nullptr: a null result
    } rows[] = {
        {dop::ceil, {-1}, nullptr},
        {dop::floor, {-2}, nullptr},
        {dop::round0, {-1}, nullptr},
        {dop::trunc0, {-32768}, nullptr},
        {dop::round, {0, -1}, nullptr},
        {dop::round2, {0, 0, -1}, nullptr},
        {dop::round2, {-1, 0, 0}, nullptr},
        {dop::trunc, {0, -1}, nullptr},
        {dop::ceil, {1}, "Overflow error in function CEIL"},
        {dop::round2, {1, 2, 3}, "Invalid value of 2nd argument for function ROUND"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(form_name(r.op));
        area x = dec("0.125", 3, 3), res = dec_result(3, 3);
        outcome o = run(r.op, x, 0, 0, res, r.inds);
        if (r.failure) {
            EXPECT_TRUE(is_failure(o, r.failure, SQA_IND_VALUE));
        } else {
            EXPECT_TRUE(is_null(o, SQA_IND_NULL));
        }
    }
    // This is an absolute count over the whole test, not a difference, so it relies on the counter
    // starting from zero here. The CEIL row also needs the error policy in force, since under the
    // other one it would give a null instead of the message.
    EXPECT_EQ(sqa_host_overflow_calls(), 1u) << "only the CEIL that overflowed asks the host";
}

// Worked through for the head {3, 5} with bytes 12 5C: the digits are 1, 2, 5, and the scale 5 is
// taken as 3, so the value is .125. ROUND at place 2 drops the 5, raises the 2 and leaves 13 0C;
// FLOOR cuts everything to 00 0C; CEIL has no integer digit to raise and overflows. Place 4 lies
// beyond the scale as it is read, so TRUNC refuses it.
TEST_F(rounding, malformed_decimal_heads_stay_inside_their_areas)
{
    // A scale above the precision reads as the precision; a precision of 0 is a
    // value without digits; nibbles above 9 carry like 9. The guards around every
    // area catch any access beyond the bytes that the heads describe.
    struct row {
        dop op;
        bytes x; // head and packed bytes
        int32_t n;
        // The expected bytes exclude the two head bytes. For {4, 1} with 0E 12 5C the leading 0 is
        // filler and the digits are E, 1, 2 and, after the point, 5. Rounding to units raises the
        // 2 to 3 and stops there, so the E is copied through unchanged.
        const char* expected; // result digits as hex, or a message
    } rows[] = {
        {dop::ceil, {3, 5, 0x12, 0x5C}, 0, "Overflow error in function CEIL"},
        {dop::floor, {3, 5, 0x12, 0x5C}, 0, "00 0C"},
        {dop::round, {3, 5, 0x12, 0x5C}, 2, "13 0C"},
        {dop::trunc, {3, 200, 0x12, 0x5C}, 1, "10 0C"},
        {dop::trunc, {3, 5, 0x12, 0x5C}, 4, "Invalid value of 2nd argument for function TRUNC"},
        {dop::ceil, {0, 0, 0x0C}, 0, "0C"},
        {dop::floor, {0, 9, 0x0D}, 0, "0D"},
        {dop::round0, {0, 0, 0x0C}, 0, "Invalid value of 2nd argument for function ROUND"},
        {dop::round, {0, 0, 0x0C}, 1, "Invalid value of 2nd argument for function ROUND"},
        {dop::ceil, {3, 1, 0x1F, 0x5C}, 0, "20 0C"}, // F carries like 9
        {dop::round, {3, 1, 0x1A, 0x5C}, 0, "20 0C"},
        {dop::round, {3, 0, 0xFF, 0xFC}, -1, "Overflow error in function ROUND"},
        {dop::ceil, {3, 1, 0x12, 0xFC}, 0, "13 0C"},           // a fraction nibble above 9 is not 0
        {dop::round, {4, 1, 0x0E, 0x12, 0x5C}, 0, "0E 13 0C"}, // untouched digits stay
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(form_name(r.op)) + " of " + hex(r.x));
        area x = raw(r.x);
        int p = r.x[0];
        area res = raw([&] {
            bytes b{r.x[0], r.x[1]};
            // p digits and a sign nibble take p / 2 + 1 bytes, after 2 bytes of head: p = 3 gives
            // 4 bytes in all, p = 4 gives 5 with one filler nibble, p = 0 gives 3 with the sign
            // alone. The 0xEE filling makes any packed byte that the function fails to write show
            // up in the hex comparison.
            b.resize(size_t(2 + p / 2 + 1), 0xEE);
            return b;
        }());
        // The 5 is a placeholder for the threshold; no row here uses the form that takes it.
        outcome o = run(r.op, x, r.n, 5, res);
        std::string expected = r.expected;
        // The expected hex text starts with a digit, so these two prefixes are enough to tell a
        // message from bytes.
        if (expected.rfind("Overflow", 0) == 0 || expected.rfind("Invalid", 0) == 0) {
            EXPECT_TRUE(is_failure(o, expected, SQA_IND_VALUE));
        } else {
            EXPECT_TRUE(is_value(o));
            EXPECT_EQ(hex(bytes(res.data() + 2, res.data() + res.size())), expected);
        }
    }
}

// The argument (5,2) needs 5 / 2 + 1 = 3 packed bytes. The heads listed have precisions 0 to 3 and
// so describe 1 or 2 bytes, which is too few; precision 4 describes 3 and is accepted at the end
// of the test.
TEST_F(rounding, decimal_result_head_too_small_is_refused_unwritten)
{
    // The result is laid out by the argument's precision; a result head that
    // describes fewer packed bytes fails before any digit is written.
    struct row {
        dop op;
        int p, s; // head of the result area
    } rows[] = {
        {dop::ceil, 3, 2},   {dop::floor, 2, 2},  {dop::round, 1, 0},
        {dop::round2, 3, 3}, {dop::trunc0, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(form_name(r.op)) + " into (" + std::to_string(r.p) + "," +
                     std::to_string(r.s) + ")");
        area x = dec("123.45", 5, 2), res = dec_result(r.p, r.s);
        // A copy of the whole area, head included, taken before the call. Checking the message
        // alone would not notice a function that wrote some digits first and failed afterwards.
        bytes before = res.content();
        // Place 1 and threshold 5 are valid for DECIMAL(5,2), and 123.45 overflows in none of
        // these forms, so the size of the result is the one thing left to fail on.
        outcome o = run(r.op, x, 1, 5, res);
        EXPECT_TRUE(
            is_failure(o, std::string("Result data too long for returned data type in function ") +
                              sql_name(r.op)));
        EXPECT_EQ(res.content(), before);
    }
    // A result head with as many packed bytes (here an even precision one less)
    // holds the value.
    area x = dec("123.45", 5, 2), res = dec_result(4, 2);
    EXPECT_TRUE(is_value(call(p_f_sqa_fceil_d, {&x}, res)));
    // 124.00 has five digits, which with the sign fill all six nibbles. The first digit therefore
    // lands in the nibble that a value of precision 4 would leave as filler, so the bytes are
    // compared directly instead of through dec_text.
    EXPECT_EQ(hex(bytes(res.data() + 2, res.data() + res.size())), "12 40 0C");
}

TEST_F(rounding, decimal_result_may_share_the_argument_area)
{
    // Rounding in place: the server may pass one area as argument and result.
    bytes value = dec_bytes("0999.5", 5, 1);
    // The result indicator starts at 7, a value the call is not expected to leave, so the later
    // check for 0 shows that it was really set.
    sqa_ind x_ind = 0, n_ind = 0, ind = 7;
    int32_t n = 0;
    char state[5];
    sqa_message message;
    auto* d = reinterpret_cast<sqa_decimal*>(value.data());
    // This calls the entry point directly, because the same pointer has to be passed for the
    // argument and the result. 0999.5 is a demanding value for that: the dropped 5 raises the last
    // 9 and the carry runs through all three nines into the leading zero, so digits are
    // overwritten while the same number is still being rounded.
    p_f_sqa_fround_d(d, &n, d, &x_ind, &n_ind, &ind, state, nullptr, nullptr, &message);
    EXPECT_EQ(ind, 0);
    EXPECT_EQ(dec_text(value.data()), "1000.0");
}

TEST_F(rounding, sign_on_decimal_float_and_integer)
{
    struct drow {
        const char* x;
        int p, s, sign;
        // The whole result is one packed byte: the digit 1 for a nonzero x or 0 for zero, then x's
        // own sign nibble. So -123.45 gives 0x1D, a value with nibble 0xF gives 0x1F, and a zero
        // that carries 0xD gives 0x0D.
        uint8_t expected;
    } drows[] = {
        {"0.01", 5, 2, -1, 0x1C},    {"0.00", 5, 2, -1, 0x0C},
        {"-123.45", 5, 2, -1, 0x1D}, {"0.00", 5, 2, 0xD, 0x0D},
        {"7", 1, 0, 0xF, 0x1F},      {"0.001", 3, 3, 0xA, 0x1A},
        {"10", 2, 0, -1, 0x1C},      {"0", 2, 0, -1, 0x0C},
        {"1", 38, 0, -1, 0x1C},      {"10000000000000000000000000000000000000", 38, 0, 0xD, 0x1D},
    };
    for (const auto& r : drows) {
        SCOPED_TRACE(std::string(r.x) + " as (" + std::to_string(r.p) + "," + std::to_string(r.s) +
                     ")");
        area x = dec(r.x, r.p, r.s, r.sign), res(1);
        EXPECT_TRUE(is_value(call(p_f_sqa_fsign_d, {&x}, res)));
        EXPECT_EQ(res.data()[0], r.expected);
    }
    // The filler nibble of an even precision is no digit; a precision of 0 has none.
    for (auto [b, expected] :
         {std::pair<bytes, uint8_t>{{2, 0, 0x10, 0x0C}, 0x0C}, {{0, 3, 0x0D}, 0x0D}}) {
        // In the first pair precision 2 makes the leading nibble of 10 0C filler, so the digits
        // are 0 and 0 and the answer is zero although a nibble of 1 is present. The second pair
        // consists of a sign nibble alone, and its scale of 3 must not lead to any digit being
        // looked for.
        area x = raw(b), res(1);
        EXPECT_TRUE(is_value(call(p_f_sqa_fsign_d, {&x}, res))) << hex(b);
        EXPECT_EQ(res.data()[0], expected) << hex(b);
    }

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // An infinity answers by its sign and a NaN gives 0.
    for (auto [x, expected] : {std::pair{2.5, 1.0},
                               {-1e-300, -1.0},
                               {0.0, 0.0},
                               {-0.0, 0.0},
                               {nan, 0.0},
                               {inf, 1.0},
                               {-inf, -1.0}}) {
        area a = flt(x), res(8);
        EXPECT_TRUE(is_value(call(p_f_sqa_fsign_f, {&a}, res))) << x;
        EXPECT_EQ(as_double(res), expected) << x;
        // The comparison above cannot see this, since -0.0 == 0.0 holds for doubles. The second
        // half of the condition limits the check to zero results, as -1.0 has its sign bit set
        // rightly.
        EXPECT_FALSE(std::signbit(as_double(res)) && expected == 0.0) << "zero is +0.0, " << x;
    }
    // The smallest int is written as a difference because 2147483648 does not fit an int, so
    // negating that literal would give a wider type.
    for (auto [x, expected] : {std::pair{5, 1}, {-2147483647 - 1, -1}, {0, 0}, {2147483647, 1}}) {
        area a = i32(x), res(4);
        EXPECT_TRUE(is_value(call(p_f_sqa_fsign_i, {&a}, res))) << x;
        EXPECT_EQ(as_int(res), expected) << x;
    }
    // One area of 8 bytes can serve all three types, as only the null outcome is looked at and not
    // the result bytes.
    area f = flt(1.0), i = i32(1), x = dec("1", 1, 0), res(8);
    EXPECT_TRUE(is_null(call(p_f_sqa_fsign_f, {&f}, res, {-1})));
    EXPECT_TRUE(is_null(call(p_f_sqa_fsign_i, {&i}, res, {-1})));
    EXPECT_TRUE(is_null(call(p_f_sqa_fsign_d, {&x}, res, {-1})));
}

// ---- FLOAT ------------------------------------------------------------------

namespace {

// Copies the representation, so that a comparison tells -0.0 from 0.0 and finds a difference in
// the last bit. memcpy is the permitted way to do this; reading the double through an integer
// pointer would break the aliasing rules.
uint64_t bits(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// A separate enumeration with the same members as dop, so that the type of the first argument
// selects between the two run() functions. The traces print these as numbers in the order given
// here, from 0 for ceil to 6 for trunc.
enum class fop { ceil, floor, round0, round, round2, trunc0, trunc };

// Takes the double itself and builds its area here, so unlike the DECIMAL version the caller
// cannot inspect the argument afterwards. n and m are again passed only to the forms that have
// them.
outcome run(fop op, double x, int32_t n, int32_t m, area& res, std::vector<sqa_ind> inds = {})
{
    area ax = flt(x), an = i32(n), am = i32(m);
    switch (op) {
    case fop::ceil: return call(p_f_sqa_fceil_f, {&ax}, res, inds);
    case fop::floor: return call(p_f_sqa_ffloor_f, {&ax}, res, inds);
    case fop::round0: return call(p_f_sqa_fround0_f, {&ax}, res, inds);
    case fop::round: return call(p_f_sqa_fround_f, {&ax, &an}, res, inds);
    case fop::round2: return call(p_f_sqa_fround2_f, {&ax, &an, &am}, res, inds);
    case fop::trunc0: return call(p_f_sqa_ftrunc0_f, {&ax}, res, inds);
    case fop::trunc: return call(p_f_sqa_ftrunc_f, {&ax, &an}, res, inds);
    }
    return {};
}

} // namespace

// Fifteen digits hide the binary error of a result, so the double nearest 2.68 reads as "2.68",
// while %g still writes a negative zero as "-0". The longest text, a sign with fifteen digits, a
// point and a three-digit exponent, fits the buffer easily.
std::string shown(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

TEST_F(rounding, float_values_read_as_the_rounded_decimals)
{
    // Expected values as they read at 15 significant digits, which also shows
    // the sign of a zero.
    struct row {
        fop op;
        double x;
        int32_t n, m;
        const char* expected;
    } rows[] = {
        {fop::ceil, 2.5, 0, 0, "3"},
        {fop::floor, -2.5, 0, 0, "-3"},
        {fop::ceil, -0.5, 0, 0, "-0"},
        {fop::floor, 1e300, 0, 0, "1e+300"},
        {fop::round, 2.5, 0, 0, "3"},
        {fop::round, -2.5, 0, 0, "-3"},
        {fop::round, 2.4999, 0, 0, "2"},
        {fop::round, 125.0, -1, 0, "130"},
        {fop::round, -125.0, -1, 0, "-130"},
        {fop::round, 124.9, -1, 0, "120"},
        {fop::round, 2.675, 2, 0, "2.68"},
        {fop::round, 1.005, 2, 0, "1.01"},
        {fop::round, -1.005, 2, 0, "-1.01"},
        {fop::round, 1.25, 1, 0, "1.3"},
        {fop::round, 1.24, 1, 0, "1.2"},
        {fop::round, 0.125, 2, 0, "0.13"},
        {fop::round, 0.0, 5, 0, "0"},
        {fop::round, -0.0, 5, 0, "0"},
        {fop::round0, 0.5, 0, 0, "1"},
        {fop::round0, -0.49, 0, 0, "0"},
        {fop::round, 1234.5, -307, 0, "0"},
        {fop::round, 5e306, -307, 0, "1e+307"},
        {fop::round2, 2.34, 1, 4, "2.4"},
        {fop::round2, 2.34, 1, 5, "2.3"},
        {fop::round2, -2.34, 1, 4, "-2.4"},
        {fop::round2, 2.95, 0, 9, "3"},
        {fop::round2, 2.89, 0, 9, "2"},
        {fop::round2, 0.11, 1, 1, "0.2"},
        {fop::trunc, 0.29, 1, 0, "0.2"},
        {fop::trunc, 0.3, 1, 0, "0.3"},
        {fop::trunc, 1.999, 2, 0, "1.99"},
        {fop::trunc, -123.456, 0, 0, "-123"},
        {fop::trunc, 123.456, -1, 0, "120"},
        {fop::trunc, -0.0, 3, 0, "0"},
        {fop::trunc, -0.7, 0, 0, "0"},
        {fop::trunc0, -2.9, 0, 0, "-2"},
        {fop::trunc, 1e308, -307, 0, "1e+308"},
        {fop::trunc, 0.58, 2, 0, "0.58"},
        // Dropped digits just below the deciding digit do not count as it: the
        // allowance for binary error is far less than a tenth of a digit.
        {fop::round, 0.0491, 1, 0, "0"},
        {fop::round, -0.0491, 1, 0, "0"},
        {fop::round, 0.1249, 2, 0, "0.12"},
        {fop::round2, 0.0391, 1, 4, "0"},
        {fop::trunc, 0.1991, 1, 0, "0.1"},
        {fop::trunc, 0.79999999, 2, 0, "0.79"},
        {fop::trunc, -506.0979999, 4, 0, "-506.0979"},
        // A deciding digit far above the threshold, or a value that already ends
        // at the place, still rounds as its digits say.
        {fop::round2, -0.000085, 4, 2, "-0.0001"},
        {fop::round2, 0.005, 5, 3, "0.005"},
        {fop::round2, -0.00020207, 10, 2, "-0.00020207"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "op " << int(r.op) << ", x " << r.x << ", n " << r.n << ", m " << r.m);
        area res(8);
        EXPECT_TRUE(is_value(run(r.op, r.x, r.n, r.m, res)));
        EXPECT_EQ(shown(as_double(res)), r.expected);
    }
    EXPECT_EQ(sqa_host_overflow_calls(), 0u);
}

// Two pairs show how the digits are counted. 0.30000000000000004 has 17 decimals, so place 16
// drops the 4 and gives 0.3, while place 17 drops nothing and must return x itself. At the small
// end, 5e-324 has its one digit at place 324; place 323 drops that 5, which raises to 1e-323 under
// ROUND and leaves 0 under TRUNC.
TEST_F(rounding, float_results_are_the_doubles_nearest_the_decimals)
{
    // The digits of x are those it reads as, and the result is the double nearest
    // to the rounded decimal, to the last bit: neither binary error of x nor of a
    // power of ten may show through. A zero result is +0.0.
    struct row {
        fop op;
        double x;
        int32_t n, m;
        // Written as the rounded decimal, so the literal is itself the double that this decimal
        // reads as, and no arithmetic of the test can add an error of its own.
        double expected;
    } rows[] = {
        {fop::round, 0.3, 1, 5, 0.3},
        {fop::round, 0.29, 1, 5, 0.3},
        {fop::round, 2.675, 2, 5, 2.68},
        {fop::round, -2.675, 2, 5, -2.68},
        {fop::round, 1.005, 2, 5, 1.01},
        {fop::round, 1.25, 1, 5, 1.3},
        {fop::round, 1.24, 1, 5, 1.2},
        {fop::round, 2.5, 0, 5, 3.0},
        {fop::round0, -2.5, 0, 5, -3.0},
        {fop::round, 125.0, -1, 5, 130.0},
        {fop::round, 0.30000000000000004, 16, 5, 0.3},
        {fop::round, 0.30000000000000004, 17, 5, 0.30000000000000004},
        {fop::round, 8.412345678, 10, 5, 8.412345678},
        {fop::round, 59033739116.17999, 4, 5, 59033739116.18},
        {fop::round, 9007199254740993e-5, 4, 5, 90071992547.4099},
        {fop::round, 1.2345678901234567e300, -299, 5, 1.2e300},
        {fop::round, 9.5e307, -307, 5, 1e308},
        {fop::round, 1.74e308, -307, 5, 1.7e308},
        {fop::round, 4.5e-300, 300, 5, 5e-300},
        {fop::round, 5e-324, 323, 5, 1e-323}, // the smallest double reads as 5e-324
        {fop::round, 1.5e-323, 323, 5, 2e-323},
        {fop::round, -0.04, 1, 5, 0.0},
        {fop::round, 5e-324, -307, 5, 0.0},
        {fop::round2, 0.2, 0, 2, 1.0},
        {fop::round2, 0.19, 0, 2, 0.0},
        {fop::round2, -0.2, 0, 2, -1.0},
        {fop::round2, 2.675, 2, 6, 2.67},
        {fop::round2, 0.1991, 1, 9, 0.2},
        {fop::trunc, 23657676077.0, 4, 0, 23657676077.0},
        {fop::trunc, 59033739116.17999, 2, 0, 59033739116.17},
        {fop::trunc, 8.412345678, 10, 0, 8.412345678},
        {fop::trunc, 0.29, 1, 0, 0.2},
        {fop::trunc, 0.3, 1, 0, 0.3},
        {fop::trunc, 1.999, 2, 0, 1.99},
        {fop::trunc, -123.456, 0, 0, -123.0},
        {fop::trunc, 123.456, -1, 0, 120.0},
        {fop::trunc, 0.58, 2, 0, 0.58},
        {fop::trunc, 1.7976931348623157e308, -307, 0, 1.7e308},
        {fop::trunc, 1.7976931348623157e308, 0, 0, 1.7976931348623157e308},
        {fop::trunc, 1.5e-323, 323, 0, 1e-323},
        {fop::trunc, 123456789012345.6, -1, 0, 123456789012340.0},
        {fop::round, 12345678901234.56, 1, 0, 12345678901234.6},
        {fop::trunc, 5e-324, 323, 0, 0.0},
        {fop::trunc, -0.7, 0, 0, 0.0},
        {fop::trunc0, -0.0, 0, 0, 0.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "op " << int(r.op) << ", x " << shown(r.x) << ", n "
                                        << r.n << ", m " << r.m);
        area res(8);
        EXPECT_TRUE(is_value(run(r.op, r.x, r.n, r.m, res)));
        // Comparing the doubles would accept -0.0 where +0.0 is required; comparing the bits does
        // not.
        EXPECT_EQ(bits(as_double(res)), bits(r.expected)) << "gave " << as_double(res);
    }
    EXPECT_EQ(sqa_host_overflow_calls(), 0u);
}

// Places from -307 to 323 are accepted, so 324 and -308 are the first on each side to be refused.
// A finite value can overflow only by a raise near the top: at place -307 the unit is 1e307, so
// 1.75e308 is 17 units with a dropped 5, and the raised 1.8e308 exceeds the largest double.
// 1.74e308 would stay at 1.7e308.
TEST_F(rounding, float_places_thresholds_and_overflows)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct row {
        fop op;
        double x;
        int32_t n, m;
        const char* failure; // message of the error policy
        sqa_ind error_ind;   // indicator with the error policy
    } rows[] = {
        {fop::round, 1.0, 324, 0, "Invalid value of 2nd argument for function ROUND", 0},
        {fop::round, 1.0, -308, 0, "Invalid value of 2nd argument for function ROUND", 0},
        {fop::round2, 1.0, 324, 0, "Invalid value of 2nd argument for function ROUND", 0},
        {fop::round2, 1.0, 0, 0, "Invalid value of 3rd argument for function ROUND", 0},
        {fop::round2, 1.0, 0, 10, "Invalid value of 3rd argument for function ROUND", 0},
        {fop::trunc, 1.0, 324, 0, "Invalid value of 2nd argument for function TRUNC", 0},
        {fop::trunc, 1.0, -308, 0, "Invalid value of 2nd argument for function TRUNC", 0},
        // Overflows: ROUND also makes the result null, CEIL and FLOOR keep 0.
        {fop::round, 1.7976931348623157e308, -307, 0, "Overflow error in function ROUND", -1},
        {fop::round2, -1.7976931348623157e308, -307, 1, "Overflow error in function ROUND", -1},
        {fop::round, 1.75e308, -307, 0, "Overflow error in function ROUND", -1},
        // An infinite argument rounds to itself, which is an overflow like any other.
        {fop::round, inf, 1, 0, "Overflow error in function ROUND", -1},
        {fop::round0, -inf, 0, 0, "Overflow error in function ROUND", -1},
        {fop::round2, inf, -307, 9, "Overflow error in function ROUND", -1},
        {fop::ceil, inf, 0, 0, "Overflow error in function CEIL", 0},
        {fop::floor, -inf, 0, 0, "Overflow error in function FLOOR", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "op " << int(r.op) << ", x " << r.x << ", n " << r.n << ", m " << r.m);
        // The kind of row is taken from its message, and the outcome, the number of host calls and
        // the check on the result all follow from it. A new row must therefore keep the message's
        // first word.
        bool is_overflow = std::string(r.failure).rfind("Overflow", 0) == 0;
        for (int policy : {1, 0}) {
            sqa_host_set_overflow_error(policy);
            unsigned long before = sqa_host_overflow_calls();
            area res(8);
            outcome o = run(r.op, r.x, r.n, r.m, res);
            // An invalid place or threshold fails under both policies; the policy decides only
            // what becomes of an overflow.
            if (!is_overflow || policy) {
                EXPECT_TRUE(is_failure(o, r.failure, r.error_ind));
            } else {
                EXPECT_TRUE(is_null(o, SQA_IND_OVERFLOW_NULL));
            }
            EXPECT_EQ(sqa_host_overflow_calls() - before, is_overflow ? 1u : 0u);
            if (is_overflow) {
                // Checked under both policies: the infinity stays in the result area even when the
                // indicator says null or the call fails.
                EXPECT_TRUE(std::isinf(as_double(res))) << "the infinity is kept";
            }
        }
    }
    // TRUNC keeps an infinity and asks nobody; a NaN stays NaN in every form.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // These rows run under policy 0, where the loop above ended. An infinity wrongly treated as an
    // overflow would thus come back as a null and fail the value check, besides raising the call
    // count.
    struct kept_row {
        fop op;
        double x;
        int32_t n;
    } kept_rows[] = {
        {fop::trunc, inf, 2},   {fop::trunc0, -inf, 0}, {fop::trunc, -inf, -307},
        {fop::round, nan, 2},   {fop::round0, -nan, 0}, {fop::round2, nan, -5},
        {fop::trunc, nan, 323}, {fop::trunc0, nan, 0},
    };
    for (const auto& r : kept_rows) {
        SCOPED_TRACE(testing::Message() << "op " << int(r.op) << ", x " << r.x << ", n " << r.n);
        unsigned long before = sqa_host_overflow_calls();
        area out(8);
        EXPECT_TRUE(is_value(run(r.op, r.x, r.n, 5, out)));
        if (std::isnan(r.x)) {
            // A NaN compares unequal even to itself, hence isnan. Its sign and payload are not
            // checked, whereas an infinity must match to the bit.
            EXPECT_TRUE(std::isnan(as_double(out)));
        } else {
            EXPECT_EQ(bits(as_double(out)), bits(r.x));
        }
        EXPECT_EQ(sqa_host_overflow_calls(), before);
    }
    // Nulls come before the place check.
    area res(8);
    // The place 999 and the threshold 99 would be refused if they were read, and here the null
    // indicator belongs to that very argument.
    EXPECT_TRUE(is_null(run(fop::round, 1.0, 999, 0, res, {0, -1})));
    EXPECT_TRUE(is_null(run(fop::round2, 1.0, 0, 99, res, {0, 0, -5})));
    EXPECT_TRUE(is_null(run(fop::trunc0, 1.0, 0, 0, res, {-1})));
    EXPECT_TRUE(is_null(run(fop::ceil, 1.0, 0, 0, res, {-1})));
}

// ---- INTEGER ----------------------------------------------------------------

TEST_F(rounding, integer_rounding_and_truncation)
{
    constexpr int32_t max = 2147483647, min = -2147483647 - 1;
    // An unscoped enumeration inside the function, so the rows and case labels can use the bare
    // names. Within this body they hide the <cmath> functions ceil, floor, round and trunc.
    enum iop { ceil, floor, round0, round, round2, trunc0, trunc };
    struct row {
        iop op;
        int32_t x, n, m;
        // Wider than the 32-bit results so that it can also hold the overflow marker, which no
        // INTEGER result can equal. Rows with a failure message put 0 here, and the count of host
        // calls at the end of the loop depends on that.
        int64_t expected; // a value, or 1 << 40 for an overflow
        const char* failure = nullptr;
    };
    constexpr int64_t ovf = int64_t{1} << 40;
    const char* bad2r = "Invalid value of 2nd argument for function ROUND";
    const char* bad2t = "Invalid value of 2nd argument for function TRUNC";
    const char* bad3r = "Invalid value of 3rd argument for function ROUND";
    // Valid places are -9 to 0. The limits are tested on the rounded value: 2147483645 at place -1
    // would become 2147483650, above the maximum of 2147483647, while 2147483644 drops a 4 and
    // stays at 2147483640. With threshold 1 a small digit is enough, as 2147483610 at place -2
    // drops 10 and would rise to 2147483700.
    const row rows[] = {
        {ceil, min, 0, 0, min},
        {floor, max, 0, 0, max},
        {round0, -17, 0, 0, -17},
        {trunc0, -17, 0, 0, -17},
        {round, 125, -1, 0, 130},
        {round, -125, -1, 0, -130},
        {round, 124, -1, 0, 120},
        {round, 5, -1, 0, 10},
        {round, -4, -1, 0, 0},
        {round, 0, -9, 0, 0},
        {round, 1999999999, -9, 0, 2000000000},
        {round, min, -9, 0, -2000000000},
        {round, max, -9, 0, 2000000000},
        {round, 1499999999, -9, 0, 1000000000},
        {round, max, -1, 0, ovf},
        {round, min, -1, 0, ovf},
        {round, 2147483645, -1, 0, ovf},
        {round, 2147483644, -1, 0, 2147483640},
        {round, 7, 1, 0, 0, bad2r},
        {round, 7, -10, 0, 0, bad2r},
        {round2, 124, -1, 4, 130},
        {round2, -124, -1, 4, -130},
        {round2, 124, -1, 5, 120},
        {round2, 2147483610, -2, 1, ovf},
        {round2, 191, -2, 9, 200},
        {round2, 189, -2, 9, 100},
        {round2, 124, -1, 0, 0, bad3r},
        {round2, 124, -1, 10, 0, bad3r},
        {round2, 124, 1, 0, 0, bad2r}, // n before m
        {trunc, -129, -1, 0, -120},
        {trunc, 129, -2, 0, 100},
        {trunc, max, -9, 0, 2000000000},
        {trunc, min, -9, 0, -2000000000},
        {trunc, min, 0, 0, min},
        {trunc, 5, 1, 0, 0, bad2t},
        {trunc, 5, -10, 0, 0, bad2t},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "op " << int(r.op) << ", x " << r.x << ", n " << r.n << ", m " << r.m);
        // Every row runs under both policies, not just those that overflow, which shows that
        // values and argument errors do not depend on the policy.
        for (int policy : {1, 0}) {
            sqa_host_set_overflow_error(policy);
            unsigned long before = sqa_host_overflow_calls();
            area x = i32(r.x), n = i32(r.n), m = i32(r.m), res(4);
            outcome o;
            switch (r.op) {
            case ceil: o = call(p_f_sqa_fceil_i, {&x}, res); break;
            case floor: o = call(p_f_sqa_ffloor_i, {&x}, res); break;
            case round0: o = call(p_f_sqa_fround0_i, {&x}, res); break;
            case round: o = call(p_f_sqa_fround_i, {&x, &n}, res); break;
            case round2: o = call(p_f_sqa_fround2_i, {&x, &n, &m}, res); break;
            case trunc0: o = call(p_f_sqa_ftrunc0_i, {&x}, res); break;
            case trunc: o = call(p_f_sqa_ftrunc_i, {&x, &n}, res); break;
            }
            if (r.failure) {
                EXPECT_TRUE(is_failure(o, r.failure, SQA_IND_VALUE));
            } else if (r.expected == ovf) {
                if (policy) {
                    // The name ROUND can be fixed here because only ROUND rows carry the overflow
                    // marker. An overflow row for another form would need its own message.
                    EXPECT_TRUE(is_failure(o, "Overflow error in function ROUND", -1));
                } else {
                    EXPECT_TRUE(is_null(o, SQA_IND_OVERFLOW_NULL));
                }
            } else {
                EXPECT_TRUE(is_value(o));
                EXPECT_EQ(as_int(res), r.expected);
            }
            EXPECT_EQ(sqa_host_overflow_calls() - before, r.expected == ovf ? 1u : 0u);
        }
    }
    // Both 99s are invalid as place and as threshold. In the first call only n is null while m
    // still holds its invalid value, so the null has to be found before either of them is
    // validated.
    area x = i32(5), n = i32(99), m = i32(99), res(4);
    EXPECT_TRUE(is_null(call(p_f_sqa_fround2_i, {&x, &n, &m}, res, {0, -1, 0})));
    EXPECT_TRUE(is_null(call(p_f_sqa_ftrunc_i, {&x, &n}, res, {0, -1})));
    EXPECT_TRUE(is_null(call(p_f_sqa_fceil_i, {&x}, res, {-1})));
    EXPECT_TRUE(is_null(call(p_f_sqa_fround0_i, {&x}, res, {-3})));
}
