// SIGN on FLOAT over the edges of the double format, compared bit for bit:
// the result is found from the bits of its argument, so each class of them
// (subnormal, largest finite, NaN of either sign, signalling NaN) is covered.
#include <bit>
#include <cstdint>
#include <limits>

#include "harness.hpp"

using namespace sqatest;

TEST(SignFloat, EveryClassOfDoubleGivesItsSignBitForBit)
{
    using limits = std::numeric_limits<double>;
    const uint64_t one = std::bit_cast<uint64_t>(1.0), minus_one = std::bit_cast<uint64_t>(-1.0),
                   zero = 0;
    const struct {
        double x;
        uint64_t expected;
    } cases[] = {
        {limits::denorm_min(), one},
        {-limits::denorm_min(), minus_one},
        {limits::min(), one},
        {-limits::min(), minus_one},
        {std::bit_cast<double>(uint64_t{0x000FFFFFFFFFFFFF}), one}, // the largest subnormal
        {limits::max(), one},
        {-limits::max(), minus_one},
        {limits::infinity(), one},
        {-limits::infinity(), minus_one},
        {0.0, zero},
        {-0.0, zero},
        {limits::quiet_NaN(), zero},
        {-limits::quiet_NaN(), zero},
        {limits::signaling_NaN(), zero},
        {std::bit_cast<double>(uint64_t{0x7FF0000000000001}), zero}, // the NaN nearest infinity
        {std::bit_cast<double>(uint64_t{0xFFFFFFFFFFFFFFFF}), zero},
        {0.5, one},
        {-123456.789, minus_one},
    };
    for (const auto& c : cases) {
        area a = flt(c.x), res(8);
        ASSERT_TRUE(is_value(call(p_f_sqa_fsign_f, {&a}, res)))
            << std::hex << std::bit_cast<uint64_t>(c.x);
        EXPECT_EQ(std::bit_cast<uint64_t>(as_double(res)), c.expected)
            << std::hex << std::bit_cast<uint64_t>(c.x);
    }
}
