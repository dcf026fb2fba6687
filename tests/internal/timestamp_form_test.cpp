// The word-at-a-time form test of timestamp texts against the byte-by-byte
// digit and separator checks, for every byte value at every position.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "datetime/timestamp_interval.hpp"

using namespace sqafn;

namespace {

template <const text_codes& C>
void expect_same_verdicts(const char* valid_text)
{
    alignas(2) unsigned char area[2 + 19];
    int16_t len = 19;
    std::memcpy(area, &len, 2);
    auto* text = reinterpret_cast<sqa_varchar*>(area);
    for (int pos = 0; pos < 19; ++pos) {
        for (int b = 0; b < 256; ++b) {
            std::memcpy(area + 2, valid_text, 19);
            area[2 + pos] = static_cast<unsigned char>(b);
            bool by_bytes = text_rules::check_timestamp_digits<C>(text->data) &&
                            text_rules::check_timestamp_separators<C>(text->data);
            ASSERT_EQ(timestamp_text::has_form<C>(text), by_bytes)
                << "position " << pos << " byte " << b;
        }
    }
}

} // namespace

TEST(timestamp_form, agrees_with_the_byte_checks_for_every_byte_at_every_position)
{
    expect_same_verdicts<ascii_codes>("2024-03-09 23:59:07");
    const unsigned char ebcdik[19] = {0xF2, 0xF0, 0xF2, 0xF4, 0x60, 0xF0, 0xF3, 0x60, 0xF0, 0xF9,
                                      0x40, 0xF2, 0xF3, 0x7A, 0xF5, 0xF9, 0x7A, 0xF0, 0xF7};
    expect_same_verdicts<ebcdik_codes>(reinterpret_cast<const char*>(ebcdik));
}
