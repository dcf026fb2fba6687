// SIGN on FLOAT over the edges of the double format, compared bit for bit:
// the result is found from the bits of its argument, so each class of them
// (subnormal, largest finite, NaN of either sign, signalling NaN) is covered.
#include <cstdint>
#include <cstring>
#include <limits>

#include "harness.hpp"

using namespace sqatest;

namespace {

uint64_t bits_of(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

double from_bits(uint64_t b)
{
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

} // namespace

TEST(SignFloat, EveryClassOfDoubleGivesItsSignBitForBit)
{
    using limits = std::numeric_limits<double>;
    const uint64_t one = bits_of(1.0), minus_one = bits_of(-1.0), zero = 0;
    const struct {
        double x;
        uint64_t expected;
    } cases[] = {
        {limits::denorm_min(), one},
        {-limits::denorm_min(), minus_one},
        {limits::min(), one},
        {-limits::min(), minus_one},
        {from_bits(0x000FFFFFFFFFFFFF), one}, // the largest subnormal
        {limits::max(), one},
        {-limits::max(), minus_one},
        {limits::infinity(), one},
        {-limits::infinity(), minus_one},
        {0.0, zero},
        {-0.0, zero},
        {limits::quiet_NaN(), zero},
        {-limits::quiet_NaN(), zero},
        {limits::signaling_NaN(), zero},
        {from_bits(0x7FF0000000000001), zero}, // the NaN nearest infinity
        {from_bits(0xFFFFFFFFFFFFFFFF), zero},
        {0.5, one},
        {-123456.789, minus_one},
    };
    for (const auto& c : cases) {
        area a = flt(c.x), res(8);
        ASSERT_TRUE(is_value(call(p_f_sqa_fsign_f, {&a}, res))) << std::hex << bits_of(c.x);
        EXPECT_EQ(bits_of(as_double(res)), c.expected) << std::hex << bits_of(c.x);
    }
}
