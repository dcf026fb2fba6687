// DECIMAL ROUND against the routine it replaced for values of up to 8 packed
// bytes, kept here as the reference: the bytes moved into the result area,
// the dropped digits cleared nibble by nibble, and the unit carried digit by
// digit (by add_unit, which wider values still use). Both run with the same frame on random values of every precision 1
// to 20 and every scale, at every valid place, with every threshold 1 to 9,
// with malformed digit and sign nibbles among them, in a separate result area
// and in the argument's own, and with result heads too small; every byte of
// the result area, the indicator, SQLSTATE and message must agree, with
// overflow as an error and as a null.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "harness.hpp"
#include "numeric/decimal_rounding.hpp"
#include "sqafn.h"
#include "sqafn_codec.h"
#include "sqahost_control.h"

namespace reference {

using namespace sqafn;

void round2_d(const sqa_decimal* arg, const int32_t* n, const int32_t* m, sqa_decimal* result,
              sqa_ind* ind, char* state, sqa_message* message)
{
    call_frame call(ind, state, message, "ROUND");
    const_decimal_view x(arg);
    if (*n < x.scale() - x.precision() + 1 || *n > x.scale()) return call.invalid_argument(2);
    if (*m < 1 || *m > 9) return call.invalid_argument(3);
    if (packed_length(result->precision) < x.byte_length()) return call.too_long();
    std::memmove(result->digits, x.bytes(), size_t(x.byte_length()));
    packed_digits r(result->digits, x.precision());
    int k = x.scale() - *n;
    if (k <= 0) return;
    unsigned first_dropped = r.digit(r.precision() - k);
    for (int i = r.precision() - k; i < r.precision(); ++i) r.set_digit(i, 0);
    if (first_dropped < unsigned(*m)) return;
    if (!decimal_rounding::add_unit(r, r.precision() - k - 1)) call.overflow();
}

} // namespace reference

namespace {

// A result area with everything a call writes, starting from the same marks.
struct outcome {
    alignas(8) uint8_t area[SQA_DECIMAL_MAX_SIZE + 2];
    sqa_ind ind = 0x5555;
    char state[5] = {'?', '?', '?', '?', '?'};
    sqa_message message;

    outcome() { std::memset(&message, 0xAB, sizeof message); }
    bool operator==(const outcome& o) const
    {
        return std::memcmp(area, o.area, sizeof area) == 0 && ind == o.ind &&
               std::memcmp(state, o.state, 5) == 0 && message.length == o.message.length &&
               std::memcmp(message.text, o.message.text, sizeof message.text) == 0;
    }
};

std::string hex(const uint8_t* p, size_t n) { return sqatest::hex(sqatest::bytes(p, p + n)); }

class decimal_round_differential : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        sqa_host_reset();
        sqa_host_set_overflow_error(GetParam());
    }
    void TearDown() override { sqa_host_reset(); }
};

TEST_P(decimal_round_differential, random_values_of_every_precision_scale_and_place)
{
    std::mt19937 rng(20261224u + unsigned(GetParam()));
    const sqa_ind zero = 0;
    long failures = 0, calls = 0;
    for (int p = 1; p <= 20; ++p)
        for (int s = 0; s <= p; ++s)
            for (int round = 0; round < 300; ++round) {
                // The digits: mostly nines (long carries), some zeros, some
                // anything, now and then a nibble above 9.
                uint8_t value[SQA_DECIMAL_MAX_SIZE + 2] = {uint8_t(p), uint8_t(s)};
                int bytes = p / 2 + 1;
                for (int i = 0; i < bytes; ++i) {
                    auto nibble = [&] {
                        unsigned r = rng() % 16;
                        return r < 6 ? 9u : r < 8 ? 0u : r < 15 ? unsigned(rng() % 10) : rng() % 16;
                    };
                    value[2 + i] = uint8_t(nibble() << 4 | nibble());
                }
                const uint8_t signs[] = {0xC, 0xD, 0xF, 0xA, 0x3};
                value[1 + bytes] = uint8_t((value[1 + bytes] & 0xF0) | signs[rng() % 5]);
                for (int32_t n = s - p; n <= s + 1; ++n) {
                    int32_t m = int32_t(rng() % 10); // 0 is refused
                    // The result head: the argument's, one too small now and then.
                    int result_p = rng() % 16 == 0 && p > 1 ? p - 2 : p;
                    bool in_place = rng() % 4 == 0;
                    outcome got, want;
                    for (outcome* o : {&got, &want}) {
                        std::memset(o->area, 0xEE, sizeof o->area);
                        if (in_place) {
                            std::memcpy(o->area, value, sizeof value);
                        } else {
                            o->area[0] = uint8_t(result_p);
                            o->area[1] = uint8_t(s);
                        }
                    }
                    uint8_t arg_copy[sizeof value];
                    std::memcpy(arg_copy, value, sizeof value);
                    const auto* x =
                        reinterpret_cast<const sqa_decimal*>(in_place ? got.area : arg_copy);
                    p_f_sqa_fround2_d(x, &n, &m, reinterpret_cast<sqa_decimal*>(got.area), &zero,
                                      &zero, &zero, &got.ind, got.state, nullptr, nullptr,
                                      &got.message);
                    const auto* rx =
                        reinterpret_cast<const sqa_decimal*>(in_place ? want.area : value);
                    reference::round2_d(rx, &n, &m, reinterpret_cast<sqa_decimal*>(want.area),
                                        &want.ind, want.state, &want.message);
                    ++calls;
                    if (!(got == want) && ++failures <= 5)
                        ADD_FAILURE() << "ROUND(" << hex(value, size_t(2 + bytes)) << ", " << n
                                      << ", " << m << ")" << (in_place ? " in place" : "") << ": "
                                      << hex(got.area, size_t(2 + bytes)) << " instead of "
                                      << hex(want.area, size_t(2 + bytes));
                }
            }
    EXPECT_EQ(failures, 0) << "of " << calls << " calls";
}

// Overflow as an error (1) and as a null result (0).
INSTANTIATE_TEST_SUITE_P(overflow_policy, decimal_round_differential, ::testing::Values(1, 0));

} // namespace
