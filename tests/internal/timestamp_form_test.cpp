// The word-at-a-time checks of timestamp texts (the form test and the digit
// and separator checks) against a byte-by-byte reading of the form, for every
// byte value at every position.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "datetime/timestamp_interval.hpp"

using namespace sqafn;

namespace {

// Byte by byte: digits at the digit positions, the code's separators at 4, 7,
// 10, 13 and 16.
template <const text_codes& C>
bool digits_by_bytes(const char* t)
{
    for (int p : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) {
        unsigned c = static_cast<unsigned char>(t[p]);
        if (c < C.digit_zero || c > C.digit_zero + 9u) return false;
    }
    return true;
}

template <const text_codes& C>
bool separators_by_bytes(const char* t)
{
    auto at = [t](int p) { return static_cast<unsigned char>(t[p]); };
    return at(4) == C.hyphen && at(7) == C.hyphen && at(10) == C.blank && at(13) == C.colon &&
           at(16) == C.colon;
}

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
            bool digits = digits_by_bytes<C>(text->data);
            bool separators = separators_by_bytes<C>(text->data);
            ASSERT_EQ(text_rules::check_timestamp_digits<C>(text->data), digits)
                << "position " << pos << " byte " << b;
            ASSERT_EQ(text_rules::check_timestamp_separators<C>(text->data), separators)
                << "position " << pos << " byte " << b;
            ASSERT_EQ(timestamp_text::has_form<C>(text), digits && separators)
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
