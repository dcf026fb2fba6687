// ROUND on FLOAT at the units place with threshold 5 rounds the binary value
// half away from zero instead of reading x's decimal digits; the answer must
// be the decimal rule's bit for bit: halves and their neighbours, the largest
// double below one half, the edges of 2^52 and 2^53, signed zeros, subnormals,
// values near the largest double, and seeded random doubles of every exponent,
// of the exponents where rounding does something, and of decimal fractions.
// An infinity and a NaN are left to the decimal rule (an overflow, a NaN).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "numeric/float_rounding.hpp"
#include "sqafn.h"

namespace {

namespace fr = sqafn::float_rounding;

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }
double from_bits(uint64_t b) { return std::bit_cast<double>(b); }

// The decimal rule's answer, with the frame's indicator and SQLSTATE.
struct decimal_answer {
    double value = -1.0;
    sqa_ind ind = 0;
    char state[5] = {};
};

decimal_answer decimal_rule(double x)
{
    decimal_answer a;
    sqa_message message;
    sqafn::call_frame call(&a.ind, a.state, &message, "ROUND");
    fr::round_decimal_at(call, x, 0, 5, &a.value);
    return a;
}

// Both ways for x and -x; the fast way for every finite value.
void expect_same(double x)
{
    for (double v : {x, -x}) {
        double fast = -1.0;
        bool taken = fr::round_units_binary(v, fast);
        ASSERT_EQ(taken, std::isfinite(v)) << v;
        if (!taken) continue;
        decimal_answer d = decimal_rule(v);
        ASSERT_EQ(d.ind, 0) << v;
        ASSERT_EQ(std::memcmp(d.state, "00000", 5), 0) << v;
        ASSERT_EQ(bits(fast), bits(d.value)) << std::hexfloat << v << " gives " << fast
                                             << ", the decimal rule " << d.value;
    }
}

// x and its neighbours a few units in the last place either way.
void expect_same_around(double x)
{
    double below = x, above = x;
    expect_same(x);
    for (int k = 0; k < 4; ++k) {
        below = std::nextafter(below, -HUGE_VAL);
        above = std::nextafter(above, HUGE_VAL);
        expect_same(below);
        expect_same(above);
    }
}

TEST(FloatRoundUnits, EdgeValues)
{
    const double two52 = 0x1p52, two53 = 0x1p53;
    const double max = std::numeric_limits<double>::max();
    const double values[] = {0.0,
                             0.49999999999999994, // the largest double below one half
                             0.5,
                             1.0,
                             1.5,
                             2.5,
                             0.1,
                             0.3,
                             0.7,
                             0.9999999999999999,
                             1.4999999999999998,
                             2.675,
                             123456.5,
                             999999999999999.5,
                             0x1p51 + 0.5,
                             0x1p51 - 0.5,
                             two52 - 1.5,
                             two52 - 0.5,
                             two52,
                             two52 + 1,
                             two53 - 1,
                             two53,
                             two53 + 2,
                             1e15,
                             1e16,
                             1e22,
                             1e23,
                             1e300,
                             max,
                             max / 2,
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             from_bits(0x000FFFFFFFFFFFFFull), // the largest subnormal
                             1e-300};
    for (double v : values) expect_same_around(v);
    // Every half from 0.5 to 4096.5, and halves near powers of two and ten.
    for (int k = 0; k <= 4096; ++k) expect_same_around(k + 0.5);
    for (int e = 1; e < 52; ++e) {
        expect_same_around(std::ldexp(1.0, e) + 0.5);
        expect_same_around(std::ldexp(1.0, e) - 0.5);
    }
    for (double p = 10.0; p < two52; p *= 10.0) {
        expect_same_around(p + 0.5);
        expect_same_around(p - 0.5);
    }
}

TEST(FloatRoundUnits, InfinityAndNanAreLeftToTheDecimalRule)
{
    double r = 7.0;
    EXPECT_FALSE(fr::round_units_binary(HUGE_VAL, r));
    EXPECT_FALSE(fr::round_units_binary(-HUGE_VAL, r));
    EXPECT_FALSE(fr::round_units_binary(std::numeric_limits<double>::quiet_NaN(), r));
    EXPECT_FALSE(fr::round_units_binary(from_bits(0xFFF8000000000ABCull), r));
    EXPECT_EQ(r, 7.0);
}

TEST(FloatRoundUnits, NegativeZeroAndSmallNegativesGivePositiveZero)
{
    for (double v : {-0.0, -0.49999999999999994, -0.25, -1e-300, -4.9e-324}) {
        double r = -1.0;
        ASSERT_TRUE(fr::round_units_binary(v, r));
        EXPECT_EQ(bits(r), bits(0.0)) << v;
    }
    double r = 0.0;
    ASSERT_TRUE(fr::round_units_binary(-0.5, r));
    EXPECT_EQ(r, -1.0);
}

TEST(FloatRoundUnits, RandomDoubles)
{
    std::mt19937_64 rng(20270102);
    std::uniform_int_distribution<int> exponent(-3, 54);
    std::uniform_int_distribution<int> places(0, 17);
    for (int round = 0; round < 300000; ++round) {
        // Every exponent; the exponents where a fraction exists; decimal
        // fractions as people store them, k / 10^p; halves off by an ulp.
        expect_same(from_bits(rng()));
        expect_same(std::ldexp(1.0 + double(rng() >> 12) * 0x1p-52, exponent(rng)));
        int p = places(rng);
        expect_same(double(rng() % 100000000000000000ull) / std::pow(10.0, p));
        double half = double(rng() % (uint64_t{1} << 52)) + 0.5;
        expect_same(std::nextafter(half, rng() & 1 ? HUGE_VAL : -HUGE_VAL));
    }
}

// The entry point takes the fast way and answers as the decimal rule.
TEST(FloatRoundUnits, EntryPointAnswers)
{
    std::mt19937_64 rng(7);
    for (int round = 0; round < 20000; ++round) {
        double x = std::ldexp(1.0 + double(rng() >> 12) * 0x1p-52, int(rng() % 60) - 4);
        if (rng() & 1) x = -x;
        double r = -1.0;
        sqa_ind x_ind = 0, ind = -9;
        char state[5];
        sqa_message message;
        p_f_sqa_fround0_f(&x, &r, &x_ind, &ind, state, nullptr, nullptr, &message);
        decimal_answer d = decimal_rule(x);
        ASSERT_EQ(ind, 0);
        ASSERT_EQ(bits(r), bits(d.value)) << x;
    }
}

// The one-argument entry point answers as the two-argument one at place 0 in
// everything it writes: result, indicator, SQLSTATE and message, also for a
// NULL, an infinity, a NaN, signed zeros and the edges of 2^52.
TEST(FloatRoundUnits, OneArgumentFormIsPlaceZero)
{
    struct answer {
        double value = -7.0;
        sqa_ind ind = -9;
        char state[5] = {'x', 'x', 'x', 'x', 'x'};
        sqa_message message{};
    };
    auto same = [](double x, sqa_ind x_ind) {
        answer one, two;
        const int32_t place = 0;
        const sqa_ind place_ind = 0;
        p_f_sqa_fround0_f(&x, &one.value, &x_ind, &one.ind, one.state, nullptr, nullptr,
                          &one.message);
        p_f_sqa_fround_f(&x, &place, &two.value, &x_ind, &place_ind, &two.ind, two.state, nullptr,
                         nullptr, &two.message);
        ASSERT_EQ(bits(one.value), bits(two.value)) << std::hexfloat << x;
        ASSERT_EQ(one.ind, two.ind) << x;
        ASSERT_EQ(std::memcmp(one.state, two.state, 5), 0) << x;
        ASSERT_EQ(one.message.length, two.message.length) << x;
        ASSERT_EQ(std::memcmp(one.message.text, two.message.text, size_t(one.message.length)), 0)
            << x;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {0.0, -0.0, 0.5, -0.5, 0.49999999999999994, 2.5, -2.5, 0x1p52 - 0.5, 0x1p52,
                     0x1p53 + 2, HUGE_VAL, -HUGE_VAL, nan, -nan, from_bits(0xFFF8000000000ABCull),
                     std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::denorm_min()}) {
        same(v, 0);
        same(v, -1);
    }
    std::mt19937_64 rng(28);
    for (int round = 0; round < 100000; ++round) {
        same(from_bits(rng()), 0);
        same(std::ldexp(1.0 + double(rng() >> 12) * 0x1p-52, int(rng() % 60) - 4), 0);
    }
}

} // namespace
