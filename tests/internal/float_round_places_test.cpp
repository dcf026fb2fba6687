// ROUND and TRUNC on FLOAT at a place n read the kept units straight from the
// binary value where they can; the answer must be the decimal rule's bit for
// bit, for every threshold m and for TRUNC: exact decimal ties at place n + 1
// and their neighbours an ulp or a few away, ties of 15 digits, decimal
// fractions as people store them, quotients of them, seeded random doubles of
// every exponent and of the exponents where the place falls inside the
// digits, the edges of the binary reading's range (10^15 units, 2^52, places
// -22 and 21), signed zeros, subnormals, huge values, infinities and NaNs.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>

#include "numeric/float_rounding.hpp"
#include "sqafn.h"

namespace {

namespace fr = sqafn::float_rounding;

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }
double from_bits(uint64_t b) { return std::bit_cast<double>(b); }

constexpr int32_t cut = 10; // the threshold that stands for TRUNC

// The decimal rule's answer, with the frame's indicator and SQLSTATE.
struct decimal_answer {
    double value = -1.0;
    sqa_ind ind = 0;
    char state[5] = {};
};

decimal_answer decimal_rule(double x, int32_t n, int32_t m)
{
    decimal_answer a;
    if (m == cut) {
        fr::truncate_decimal_at(x, n, &a.value);
        std::memcpy(a.state, "00000", 5);
        return a;
    }
    sqa_message message;
    sqafn::call_frame call(&a.ind, a.state, &message, "ROUND");
    fr::round_decimal_at(call, x, n, m, &a.value);
    return a;
}

// x (a decimal text) as the nearest double.
double read(const char* text) { return std::strtod(text, nullptr); }

// Where the binary reading must answer: a finite x whose units at place
// n + 1 stay well below 10^15, at the places it covers.
bool must_take(double x, int32_t n)
{
    if (!std::isfinite(x)) return false;
    if (n >= 0 && std::fabs(x) >= 0x1p52) return true;
    return n >= -22 && n <= 21 && std::fabs(x) * std::pow(10.0, n + 1) < 1e14;
}

// Both ways for x and -x at place n with threshold m (cut for TRUNC).
void expect_same(double x, int32_t n, int32_t m)
{
    for (double v : {x, -x}) {
        double fast = -1.0;
        bool taken = fr::round_binary_at(v, n, m, fast);
        if (must_take(v, n)) {
            ASSERT_TRUE(taken) << std::hexfloat << v << " at " << n;
        }
        if (!taken) continue;
        ASSERT_TRUE(std::isfinite(v));
        decimal_answer d = decimal_rule(v, n, m);
        ASSERT_EQ(d.ind, 0) << v;
        ASSERT_EQ(std::memcmp(d.state, "00000", 5), 0) << v;
        ASSERT_EQ(bits(fast), bits(d.value))
            << std::hexfloat << v << " (" << std::defaultfloat << std::setprecision(17) << v
            << ") at " << n << " m " << m << " gives " << fast << ", the decimal rule "
            << d.value;
    }
}

// x and its neighbours a few ulps either way.
void expect_same_around(double x, int32_t n, int32_t m)
{
    double below = x, above = x;
    expect_same(x, n, m);
    for (int k = 0; k < 4; ++k) {
        below = std::nextafter(below, -HUGE_VAL);
        above = std::nextafter(above, HUGE_VAL);
        expect_same(below, n, m);
        expect_same(above, n, m);
    }
}

// The decimal (10 a + d) 10^-(n+1) as the nearest double: a tie at place n
// when d is the threshold.
double tie(uint64_t a, int d, int32_t n)
{
    char text[48];
    std::snprintf(text, sizeof text, "%llue%d", (unsigned long long)(a * 10 + uint64_t(d)),
                  -(n + 1));
    return read(text);
}

TEST(FloatRoundPlaces, TiesAndTheirNeighbours)
{
    // The classic ties: 2.675 reads as a double below it, 1.005 below, 0.125
    // exactly, 1.115 above.
    struct {
        const char* x;
        int32_t n;
    } const cases[] = {{"2.675", 2}, {"1.005", 2}, {"0.125", 2}, {"1.115", 2},  {"0.285", 2},
                       {"1.45", 1},  {"0.15", 1},  {"0.35", 1},  {"2.5", 0},    {"25", -1},
                       {"150", -2},  {"1e-22", 21}, {"5e-22", 21}, {"5e21", -22}, {"15e20", -21}};
    for (const auto& c : cases)
        for (int32_t m = 1; m <= cut; ++m) expect_same_around(read(c.x), c.n, m);
    // At every place and threshold, ties of short and long digit strings, up to
    // 15 digits, the longest a tie can have in the binary reading's range.
    std::mt19937_64 rng(20270103);
    for (int32_t n = -22; n <= 21; ++n)
        for (int32_t m = 1; m <= cut; ++m)
            for (int round = 0; round < 120; ++round) {
                int digits = int(rng() % 14) + 1;
                uint64_t a = rng() % sqafn::ten_to_u64[digits];
                expect_same_around(tie(a, m % 10, n), n, m);
                expect_same_around(tie(a, int(rng() % 10), n), n, m);
            }
}

TEST(FloatRoundPlaces, EdgeValues)
{
    const double max = std::numeric_limits<double>::max();
    const double values[] = {0.0,
                             0.49999999999999994,
                             0.5,
                             1.0,
                             0.1,
                             0.3,
                             0.7,
                             0.9999999999999999,
                             1e-5,
                             1e15,
                             1e14,
                             999999999999999.0,
                             99999999999999.9,
                             9999999999999.99,
                             0x1p52 - 0.5,
                             0x1p52,
                             0x1p53,
                             1e22,
                             1e23,
                             1e300,
                             max,
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             from_bits(0x000FFFFFFFFFFFFFull),
                             1e-300,
                             1e-310};
    for (double v : values)
        for (int32_t n = -25; n <= 25; ++n)
            for (int32_t m = 1; m <= cut; ++m) expect_same_around(v, n, m);
    // The edge of 10^15 units at place n + 1, from both sides, at every place.
    for (int32_t n = -22; n <= 21; ++n) {
        char text[48];
        std::snprintf(text, sizeof text, "1e%d", 15 - (n + 1));
        for (int32_t m = 1; m <= cut; ++m) expect_same_around(read(text), n, m);
        std::snprintf(text, sizeof text, "999999999999995e%d", -(n + 1));
        for (int32_t m = 1; m <= cut; ++m) expect_same_around(read(text), n, m);
    }
    // Far places are left to the decimal rule, or keep a whole x as it is.
    for (int32_t n : {-307, -23, 22, 100, 323})
        for (double v : {1.5, 123.456, 1e-300, 1e300, 0x1p52 + 2})
            for (int32_t m = 1; m <= cut; ++m) expect_same(v, n, m);
}

TEST(FloatRoundPlaces, ZerosInfinitiesAndNans)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int32_t n : {-22, -1, 0, 2, 21}) {
        for (int32_t m = 1; m <= cut; ++m) {
            // Small negatives that round or cut to zero give +0.0, as -0.0 does.
            for (double v : {-0.0, -1e-30}) {
                double r = -1.0;
                ASSERT_TRUE(fr::round_binary_at(v, n, m, r));
                EXPECT_EQ(bits(r), bits(0.0)) << v << " at " << n;
            }
        }
    }
    for (int32_t n : {-307, -22, -1, 0, 2, 21, 100})
        for (int32_t m = 1; m <= cut; ++m)
            for (double v : {HUGE_VAL, -HUGE_VAL, nan, from_bits(0xFFF8000000000ABCull)}) {
                double r = 7.0;
                EXPECT_FALSE(fr::round_binary_at(v, n, m, r)) << v << " at " << n;
                EXPECT_EQ(r, 7.0);
            }
}

TEST(FloatRoundPlaces, RandomDoubles)
{
    std::mt19937_64 rng(20270102);
    std::uniform_int_distribution<int32_t> place(-24, 23);
    std::uniform_int_distribution<int32_t> threshold(1, cut);
    for (int round = 0; round < 200000; ++round) {
        int32_t n = place(rng), m = rng() % 3 ? 5 : threshold(rng);
        // Every exponent.
        expect_same(from_bits(rng()), n, m);
        // Exponents that put place n among the digits: |x| 10^n from 2^-6 to 2^52.
        double unit = std::pow(10.0, -n);
        int e = int(rng() % 59) - 6;
        expect_same(std::ldexp(1.0 + double(rng() >> 12) * 0x1p-52, e) * unit, n, m);
        // Decimal fractions as people store them, k / 10^p, and their quotients.
        char text[48];
        std::snprintf(text, sizeof text, "%llue%d",
                      (unsigned long long)(rng() % sqafn::ten_to_u64[rng() % 16 + 1]),
                      -int(rng() % 25));
        double stored = read(text);
        expect_same(stored, n, m);
        expect_same(stored / double(rng() % 7 + 3), n, m);
        // Off a tie by an ulp.
        double t = tie(rng() % sqafn::ten_to_u64[rng() % 14 + 1], m % 10, n);
        expect_same(std::nextafter(t, rng() & 1 ? HUGE_VAL : -HUGE_VAL), n, m);
    }
}

// The entry points answer as the decimal rule in everything they write.
TEST(FloatRoundPlaces, EntryPointsAnswer)
{
    std::mt19937_64 rng(11);
    for (int round = 0; round < 50000; ++round) {
        double x = std::ldexp(1.0 + double(rng() >> 12) * 0x1p-52, int(rng() % 80) - 30);
        if (round % 4 == 0) x = tie(rng() % 100000, 5, 2);
        if (rng() & 1) x = -x;
        int32_t n = int32_t(rng() % 13) - 4, m = int32_t(rng() % 9) + 1;
        sqa_ind x_ind = 0, n_ind = 0, m_ind = 0;
        struct {
            double value = -7.0;
            sqa_ind ind = -9;
            char state[5] = {};
            sqa_message message{};
        } round_, round2, trunc;
        p_f_sqa_fround_f(&x, &n, &round_.value, &x_ind, &n_ind, &round_.ind, round_.state,
                         nullptr, nullptr, &round_.message);
        p_f_sqa_fround2_f(&x, &n, &m, &round2.value, &x_ind, &n_ind, &m_ind, &round2.ind,
                          round2.state, nullptr, nullptr, &round2.message);
        p_f_sqa_ftrunc_f(&x, &n, &trunc.value, &x_ind, &n_ind, &trunc.ind, trunc.state, nullptr,
                         nullptr, &trunc.message);
        decimal_answer d5 = decimal_rule(x, n, 5), dm = decimal_rule(x, n, m),
                       dt = decimal_rule(x, n, cut);
        ASSERT_EQ(round_.ind, 0);
        ASSERT_EQ(round2.ind, 0);
        ASSERT_EQ(trunc.ind, 0);
        ASSERT_EQ(std::memcmp(round_.state, "00000", 5), 0);
        ASSERT_EQ(std::memcmp(trunc.state, "00000", 5), 0);
        ASSERT_EQ(bits(round_.value), bits(d5.value)) << x << " at " << n;
        ASSERT_EQ(bits(round2.value), bits(dm.value)) << x << " at " << n << " m " << m;
        ASSERT_EQ(bits(trunc.value), bits(dt.value)) << x << " at " << n;
    }
}

} // namespace
