// The count of a run of bytes below 0x80, by words and by SSE2 vectors,
// against counting byte by byte: every length up to 80, every place of the
// first high byte, and every alignment of the start.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "string/ascii_run.hpp"

namespace {

int bytewise(const char* p, const char* e)
{
    int n = 0;
    while (p + n < e && static_cast<unsigned char>(p[n]) < 0x80) ++n;
    return n;
}

TEST(ascii_run, both_paths_count_the_run_before_the_first_high_byte)
{
    std::mt19937 rng(5);
    std::string buf(96, 'a');
    for (int offset = 0; offset < 16; ++offset)
        for (int length = 0; offset + length <= 96 && length <= 80; ++length)
            for (int high = -1; high < length; ++high) {
                for (char& c : buf) c = char(rng() % 0x80);
                if (high >= 0) buf[size_t(offset + high)] = char(0x80 | rng() % 0x80);
                // A high byte just past the end must not count.
                if (offset + length < 96) buf[size_t(offset + length)] = char(0xE3);
                const char* p = buf.data() + offset;
                const char* e = p + length;
                SCOPED_TRACE("offset " + std::to_string(offset) + " length " +
                             std::to_string(length) + " high " + std::to_string(high));
                const int expected = high < 0 ? length : high;
                ASSERT_EQ(bytewise(p, e), expected);
                ASSERT_EQ(sqafn::ascii_run_portable(p, e), expected);
#if defined(__SSE2__)
                ASSERT_EQ(sqafn::ascii_run_sse2(p, e), expected);
#endif
                ASSERT_EQ(sqafn::ascii_run(p, e), expected);
            }
}

} // namespace
