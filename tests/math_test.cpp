// Elementary math functions: values, domain errors, overflow through the host
// policy, nulls and POWER's division by zero.
#include <cmath>
#include <limits>

#include "harness.hpp"

using namespace sqatest;

namespace {

using float1 = void (*)(const double*, double*, const sqa_ind*, sqa_ind*, char*, void*, void*,
                        sqa_message*);

struct named1 {
    const char* name;
    float1 fn;
};

// The null test runs through this table and also calls each function with 0.5, so an entry must
// accept 0.5 as a valid argument. ATAN2, POWER and PI take a different number of arguments and are
// tested on their own.
const named1 all_unary[] = {
    {"ACOS", p_f_sqa_facos},       {"ASIN", p_f_sqa_fasin}, {"ATAN", p_f_sqa_fatan},
    {"COS", p_f_sqa_fcos},         {"COSH", p_f_sqa_fcosh}, {"DEGREES", p_f_sqa_fdegrees},
    {"EXP", p_f_sqa_fexp},         {"LOG", p_f_sqa_flog},   {"LOG10", p_f_sqa_flog10},
    {"RADIANS", p_f_sqa_fradians}, {"SIN", p_f_sqa_fsin},   {"SINH", p_f_sqa_fsinh},
    {"SQRT", p_f_sqa_fsqrt},       {"TAN", p_f_sqa_ftan},   {"TANH", p_f_sqa_ftanh},
};

class math : public host_test {};

// Comparing the bits tells apart what == does not, such as 0.0 and -0.0, and shows a difference in
// the last place that EXPECT_DOUBLE_EQ would let pass.
uint64_t bits(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

} // namespace

// EXPECT_DOUBLE_EQ allows four units in the last place, which leaves room for rows whose argument
// is itself rounded, such as the logarithm of exp(2.0).
TEST_F(math, values_are_the_library_function_of_the_argument)
{
    struct row {
        float1 fn;
        double x;
        double expected;
    } rows[] = {
        {p_f_sqa_facos, 1.0, 0.0},
        {p_f_sqa_facos, -1.0, M_PI},
        {p_f_sqa_fasin, 1.0, M_PI / 2},
        {p_f_sqa_fatan, 1.0, std::atan(1.0)},
        {p_f_sqa_fcos, 0.0, 1.0},
        {p_f_sqa_fsin, 0.5, std::sin(0.5)},
        {p_f_sqa_ftan, 0.5, std::tan(0.5)},
        {p_f_sqa_ftanh, 0.5, std::tanh(0.5)},
        {p_f_sqa_fcosh, 1.0, std::cosh(1.0)},
        {p_f_sqa_fsinh, 1.0, std::sinh(1.0)},
        {p_f_sqa_fexp, 1.0, std::exp(1.0)},
        {p_f_sqa_flog, std::exp(2.0), 2.0},
        {p_f_sqa_flog10, 100.0, 2.0},
        {p_f_sqa_fsqrt, 2.0, std::sqrt(2.0)},
        {p_f_sqa_fdegrees, M_PI, 180.0},
        {p_f_sqa_fradians, 180.0, M_PI},
        {p_f_sqa_fexp, -1000.0, 0.0}, // underflow is a value, not an error
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.x);
        area x = flt(r.x), res(8);
        auto o = call(r.fn, {&x}, res);
        EXPECT_TRUE(is_value(o));
        EXPECT_DOUBLE_EQ(as_double(res), r.expected);
    }
    // The row with exp(-1000) is included in this count: a result too small for a double becomes
    // 0.0 without asking the host.
    EXPECT_EQ(sqa_host_overflow_calls(), 0u);
}

TEST_F(math, degrees_and_radians_divide_then_multiply)
{
    // The order of the two roundings is visible in the last bit for some inputs.
    for (double x : {1.0, 3.0, 1e-300, 12345.678, -0.1}) {
        area a = flt(x), res(8);
        EXPECT_TRUE(is_value(call(p_f_sqa_fdegrees, {&a}, res)));
        // The expected value is computed in the same order, division first. Multiplying by a ready
        // quotient of 180 and pi would round differently and could fail this exact comparison.
        EXPECT_EQ(bits(as_double(res)), bits(x / 3.141592653589793 * 180.0)) << x;
        EXPECT_TRUE(is_value(call(p_f_sqa_fradians, {&a}, res)));
        EXPECT_EQ(bits(as_double(res)), bits(x / 180.0 * 3.141592653589793)) << x;
    }
}

// Several rows sit right at the edge of the domain. LOG10 refuses -0.0, which compares equal to
// zero, and SQRT refuses even -1e-300. The library's logarithm of zero is minus infinity, yet it
// has to be reported here as a domain error and not as an overflow, which is why the host must not
// have been asked.
TEST_F(math, domain_errors_leave_the_result_unwritten)
{
    struct row {
        float1 fn;
        double x;
        const char* message;
    } rows[] = {
        {p_f_sqa_facos, 1.0000001, "Domain error in function ACOS"},
        {p_f_sqa_facos, -1.5, "Domain error in function ACOS"},
        {p_f_sqa_fasin, 2.0, "Domain error in function ASIN"},
        {p_f_sqa_flog, 0.0, "Domain error in function LOG"},
        {p_f_sqa_flog, -1.0, "Domain error in function LOG"},
        {p_f_sqa_flog10, -0.0, "Domain error in function LOG10"},
        {p_f_sqa_fsqrt, -1e-300, "Domain error in function SQRT"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.message);
        area x = flt(r.x), res(8);
        auto o = call(r.fn, {&x}, res);
        EXPECT_TRUE(is_failure(o, r.message));
        EXPECT_EQ(res.content(), bytes(8, 0xEE));
    }
    EXPECT_EQ(sqa_host_overflow_calls(), 0u);
}

// Comparisons with NaN are false, so a test such as x > 1 does not catch it. These functions are
// expected to return the library's NaN as a value, and a check rewritten as "not within the range"
// would break that.
TEST_F(math, domain_tests_let_nan_through_to_the_library_function)
{
    double nan = std::numeric_limits<double>::quiet_NaN();
    for (float1 fn : {p_f_sqa_facos, p_f_sqa_fasin, p_f_sqa_flog, p_f_sqa_flog10, p_f_sqa_fsqrt}) {
        area x = flt(nan), res(8);
        EXPECT_TRUE(is_value(call(fn, {&x}, res)));
        EXPECT_TRUE(std::isnan(as_double(res)));
    }
}

// The IEEE square root of -0.0 is -0.0, so the sign has to be removed by the function under test.
// Only the comparison of bits can show it, as the two zeros compare equal.
TEST_F(math, sqrt_of_either_zero_is_positive_zero)
{
    for (double z : {0.0, -0.0}) {
        area x = flt(z), res(8);
        EXPECT_TRUE(is_value(call(p_f_sqa_fsqrt, {&x}, res)));
        EXPECT_EQ(bits(as_double(res)), bits(0.0));
    }
}

// The first two rows fix the argument order: y = 0, x = 1 gives 0, and y = 1, x = 0 gives pi/2, so
// swapping them would exchange the results. For two zeros the library returns a number, 0 or pi
// with a sign, so the domain error needs a test of its own.
TEST_F(math, atan2_takes_y_first_and_rejects_two_zeros)
{
    struct row {
        double y, x;
        double expected;
    } values[] = {{0.0, 1.0, 0.0}, {1.0, 0.0, M_PI / 2}, {-1.0, -1.0, std::atan2(-1.0, -1.0)}};
    for (const auto& r : values) {
        area y = flt(r.y), x = flt(r.x), res(8);
        EXPECT_TRUE(is_value(call(p_f_sqa_fatan2, {&y, &x}, res)));
        EXPECT_DOUBLE_EQ(as_double(res), r.expected);
    }
    for (auto [y0, x0] : {std::pair{0.0, -0.0}, {-0.0, 0.0}, {0.0, 0.0}}) {
        area y = flt(y0), x = flt(x0), res(8);
        EXPECT_TRUE(
            is_failure(call(p_f_sqa_fatan2, {&y, &x}, res), "Domain error in function ATAN2"));
    }
}

TEST_F(math, overflow_follows_the_host_policy_and_keeps_the_infinite_value)
{
    // exp(710) lies just past the limit, which is near 709.78. RADIANS divides by 180 before it
    // multiplies by pi, so no finite argument can overflow there and the row uses infinity.
    struct row {
        float1 fn;
        double x;
        const char* message;
        sqa_ind error_ind; // DEGREES and RADIANS make the result null with the error
    } rows[] = {
        {p_f_sqa_fexp, 710.0, "Overflow error in function EXP", 0},
        {p_f_sqa_fcosh, 1000.0, "Overflow error in function COSH", 0},
        {p_f_sqa_fsinh, -1000.0, "Overflow error in function SINH", 0},
        {p_f_sqa_fdegrees, 1e308, "Overflow error in function DEGREES", -1},
        {p_f_sqa_fradians, std::numeric_limits<double>::infinity(),
         "Overflow error in function RADIANS", -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.message);
        for (int error : {1, 0}) {
            // The reset clears the call counter for each pass and has to come before the policy is
            // set.
            sqa_host_reset();
            sqa_host_set_overflow_error(error);
            area x = flt(r.x), res(8);
            auto o = call(r.fn, {&x}, res);
            if (error)
                EXPECT_TRUE(is_failure(o, r.message, r.error_ind));
            else
                EXPECT_TRUE(is_null(o, SQA_IND_OVERFLOW_NULL));
            // The infinite value is in the result area under both policies, even when the
            // indicator says null. This differs from POWER's division by zero, which leaves the
            // area untouched.
            EXPECT_TRUE(std::isinf(as_double(res)));
            EXPECT_EQ(sqa_host_overflow_calls(), 1u);
        }
    }
}

TEST_F(math, a_nan_result_is_a_value_not_an_overflow)
{
    // No double is close enough to pi/2 for tan to overflow, so an infinite
    // argument's NaN is a value and nothing asks the host.
    area x = flt(std::numeric_limits<double>::infinity()), res(8);
    EXPECT_TRUE(is_value(call(p_f_sqa_ftan, {&x}, res)));
    EXPECT_TRUE(std::isnan(as_double(res)));
    EXPECT_EQ(sqa_host_overflow_calls(), 0u);
}

TEST_F(math, null_arguments_give_a_null_result_before_any_test)
{
    for (const auto& f : all_unary) {
        SCOPED_TRACE(f.name);
        for (sqa_ind null_ind : {-1, -2, -32768}) {
            area x = flt(-5.0), res(8); // invalid for several, but null comes first
            auto o = call(f.fn, {&x}, res, {null_ind});
            EXPECT_TRUE(is_null(o));
            EXPECT_EQ(res.content(), bytes(8, 0xEE));
        }
        area x = flt(0.5), res(8);
        EXPECT_TRUE(is_value(call(f.fn, {&x}, res, {1}))) << "indicator 1 is not null";
    }
    // Without the null these arguments would be a domain error for ATAN2, and 0 to the power -1 a
    // division by zero for the integer POWER. The count of zero below shows that the host was not
    // asked about it.
    area a = flt(0.0), b = flt(0.0), res(8);
    EXPECT_TRUE(is_null(call(p_f_sqa_fatan2, {&a, &b}, res, {0, -1})));
    area i0 = i32(0), i1 = i32(-1), ires(4);
    EXPECT_TRUE(is_null(call(p_f_sqa_fpower_i, {&i0, &i1}, ires, {-1, 0})));
    EXPECT_TRUE(is_null(call(p_f_sqa_fpower_f, {&a, &b}, res, {0, -1})));
    EXPECT_EQ(sqa_host_overflow_calls(), 0u);
}

TEST_F(math, pi_is_the_nearest_double)
{
    area res(8);
    EXPECT_TRUE(is_value(call(p_f_sqa_fpi, {}, res)));
    EXPECT_EQ(bits(as_double(res)), 0x400921FB54442D18u);
}

// Zero to the power zero is 1, and a negative base is accepted with a whole exponent. The double
// nearest to 1/3 is not whole, so -8 raised to it is a domain error and not -2.
TEST_F(math, power_float)
{
    struct row {
        double x, y;
        double expected;
    } values[] = {
        {0.0, 0.0, 1.0}, {2.0, 0.5, std::sqrt(2.0)}, {-8.0, 3.0, -512.0}, {2.0, -1.0, 0.5}};
    for (const auto& r : values) {
        area x = flt(r.x), y = flt(r.y), res(8);
        EXPECT_TRUE(is_value(call(p_f_sqa_fpower_f, {&x, &y}, res)));
        EXPECT_DOUBLE_EQ(as_double(res), r.expected);
    }
    area x = flt(-8.0), y = flt(1.0 / 3.0), res(8);
    EXPECT_TRUE(
        is_failure(call(p_f_sqa_fpower_f, {&x, &y}, res), "Domain error in function POWER"));
    EXPECT_EQ(sqa_host_overflow_calls(), 0u);
}

TEST_F(math, power_float_zero_base_negative_exponent_and_overflow)
{
    for (int error : {1, 0}) {
        sqa_host_reset();
        sqa_host_set_overflow_error(error);
        for (double zero : {0.0, -0.0}) {
            area x = flt(zero), y = flt(-1.0), res(8);
            auto o = call(p_f_sqa_fpower_f, {&x, &y}, res);
            if (error)
                EXPECT_TRUE(is_failure(o, "Division by zero in function POWER"));
            else
                EXPECT_TRUE(is_null(o, SQA_IND_OVERFLOW_NULL));
            EXPECT_EQ(res.content(), bytes(8, 0xEE)) << "the result is not written";
        }
        area x = flt(10.0), y = flt(400.0), res(8);
        auto o = call(p_f_sqa_fpower_f, {&x, &y}, res);
        if (error)
            EXPECT_TRUE(is_failure(o, "Overflow error in function POWER"));
        else
            EXPECT_TRUE(is_null(o, SQA_IND_OVERFLOW_NULL));
        EXPECT_TRUE(std::isinf(as_double(res)));
        // The three calls are the two zero bases and the overflow: division by zero goes through
        // the same host policy, and the counter was reset at the start of the pass.
        EXPECT_EQ(sqa_host_overflow_calls(), 3u);
    }
}

// The rows reach the limits of 32 bits: -2 to the power 31 is exactly INT32_MIN, and 46340 is the
// largest base whose square fits. A negative exponent gives the quotient cut to an integer, so 2
// to the power -1 is 0, while bases 1 and -1 keep their magnitude.
TEST_F(math, power_integer)
{
    struct row {
        int32_t x, y, expected;
    } values[] = {{2, 10, 1024}, {-2, 31, INT32_MIN}, {2, -1, 0}, {-1, -3, -1},          {1, -7, 1},
                  {0, 0, 1},     {-3, 3, -27},        {7, 0, 1},  {46340, 2, 2147395600}};
    for (const auto& r : values) {
        SCOPED_TRACE(std::to_string(r.x) + "^" + std::to_string(r.y));
        area x = i32(r.x), y = i32(r.y), res(4);
        EXPECT_TRUE(is_value(call(p_f_sqa_fpower_i, {&x, &y}, res)));
        EXPECT_EQ(as_int(res), r.expected);
    }
    EXPECT_EQ(sqa_host_overflow_calls(), 0u);
}

// 2 to the power 31 is one above the largest value. 10 to the power 400 catches wrapping, since
// its low 32 bits are zero and a wrapped product would look like a plain 0. INT32_MIN as exponent
// has no positive counterpart in 32 bits, so it cannot simply be negated.
TEST_F(math, power_integer_failures_make_the_result_null)
{
    struct row {
        int32_t x, y;
        const char* message;
    } rows[] = {
        {0, -1, "Division by zero in function POWER"},
        {0, INT32_MIN, "Division by zero in function POWER"},
        {2, 31, "Overflow error in function POWER"},
        {-2, 33, "Overflow error in function POWER"},
        {10, 400, "Overflow error in function POWER"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.message);
        for (int error : {1, 0}) {
            sqa_host_reset();
            sqa_host_set_overflow_error(error);
            area x = i32(r.x), y = i32(r.y), res(4);
            auto o = call(p_f_sqa_fpower_i, {&x, &y}, res);
            if (error)
                EXPECT_TRUE(is_failure(o, r.message, SQA_IND_NULL));
            else
                EXPECT_TRUE(is_null(o, SQA_IND_OVERFLOW_NULL));
            EXPECT_EQ(res.content(), bytes(4, 0xEE));
            EXPECT_EQ(sqa_host_overflow_calls(), 1u);
        }
    }
}

TEST_F(math, unread_pointers_and_messages_have_exact_lengths)
{
    // The harness passes a null and a dangling pointer for the unread areas and
    // checks that nothing is written behind the counted message text.
    area x = flt(2.0), res(8);
    auto o = call(p_f_sqa_facos, {&x}, res);
    // This has to be an assertion that ends the test, because the next line dereferences the
    // message. The 29 is the length of "Domain error in function ACOS" without a terminator.
    ASSERT_TRUE(o.message);
    EXPECT_EQ(o.message->size(), 29u);
}
