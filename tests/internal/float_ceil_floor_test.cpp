// CEIL and FLOOR on FLOAT round by one instruction where the processor has
// SSE4.1; the value must be std::ceil's and std::floor's bit for bit: signed
// zeros from (-1, 0) and (0, 1), halves, the edges of 2^52 and 2^53 where
// every double is whole, infinities, subnormals, NaNs with their payloads,
// and seeded random doubles of every exponent.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "numeric/float_result.hpp"

namespace {

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }
double from_bits(uint64_t b) { return std::bit_cast<double>(b); }

void expect_same(double x)
{
    // The standard functions may quiet a signalling NaN; a NaN stays a NaN.
    if (std::isnan(x)) {
        EXPECT_TRUE(std::isnan(sqafn::float_ceil(x)));
        EXPECT_TRUE(std::isnan(sqafn::float_floor(x)));
        return;
    }
    EXPECT_EQ(bits(sqafn::float_ceil(x)), bits(std::ceil(x))) << x;
    EXPECT_EQ(bits(sqafn::float_floor(x)), bits(std::floor(x))) << x;
}

TEST(FloatCeilFloor, EdgeValues)
{
    const double two52 = 4503599627370496.0, two53 = 9007199254740992.0;
    const double values[] = {0.0,
                             0.25,
                             0.5,
                             0.75,
                             1.0,
                             1.5,
                             2.5,
                             123456.789,
                             two52 - 0.5,
                             two52,
                             two52 + 1,
                             two53 - 1,
                             two53,
                             two53 + 2,
                             1e300,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::signaling_NaN(),
                             from_bits(0x7FF8000000000123ull)};
    for (double v : values) {
        expect_same(v);
        expect_same(-v);
    }
    // A signalling NaN stays a NaN, a quiet one keeps its payload.
    const double snan = from_bits(0x7FF0000000000001ull);
    EXPECT_TRUE(std::isnan(sqafn::float_ceil(snan)));
    const double qnan = from_bits(0xFFF8000000000ABCull);
    EXPECT_EQ(bits(sqafn::float_ceil(qnan)), bits(qnan));
    EXPECT_EQ(bits(sqafn::float_floor(qnan)), bits(qnan));
}

TEST(FloatCeilFloor, RandomDoubles)
{
    std::mt19937_64 rng(52);
    for (int round = 0; round < 200000; ++round) {
        // Random bits give every exponent; a scaled uniform value gives many
        // fractions near small whole numbers.
        expect_same(from_bits(rng()));
        expect_same(std::uniform_real_distribution<double>(-1e6, 1e6)(rng));
    }
}

} // namespace
