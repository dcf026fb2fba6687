// Whether a range is all bytes below 0x80, by words, SSE2 and AVX2 blocks,
// against a byte-by-byte test; and the plain copy by aligned vector stores,
// checked for every byte and for the bytes around the result.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "string/ascii_run.hpp"

namespace {

bool bytewise_all_low(const char* p, const char* e)
{
    for (; p < e; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) return false;
    return true;
}

void every_path_answers(const char* p, const char* e, bool expected)
{
    ASSERT_EQ(sqafn::all_ascii_portable(p, e), expected) << "portable";
#if defined(__SSE2__)
    ASSERT_EQ(sqafn::all_ascii_sse2(p, e), expected) << "SSE2";
#endif
#if defined(SQAFN_ASCII_RUN_AVX2)
    if (sqafn::has_avx2()) {
        ASSERT_EQ(sqafn::all_ascii_avx2(p, e), expected) << "AVX2";
    }
#endif
    ASSERT_EQ(sqafn::all_ascii(p, e), expected) << "dispatch";
}

// A high byte at every place of ranges up to 600 bytes (past one block of
// eight vectors and into the overlapping last vector), or none; high bytes
// just before and just after the range must not count.
TEST(all_ascii, a_high_byte_anywhere_in_the_range_and_only_there_fails_it)
{
    std::mt19937 rng(23);
    std::string buf(640, 'a');
    for (int length = 0; length <= 600; length += length < 80 ? 1 : 37)
        for (int offset : {0, 1, 7, 16, 31}) {
            for (int high = -1; high < length; high += high < 70 ? 1 : 13) {
                for (char& c : buf) c = char(rng() % 0x80);
                if (offset > 0) buf[size_t(offset - 1)] = char(0xE3);
                buf[size_t(offset + length)] = char(0x80);
                if (high >= 0) buf[size_t(offset + high)] = char(0x80 | rng() % 0x80);
                const char* p = buf.data() + offset;
                const char* e = p + length;
                SCOPED_TRACE("offset " + std::to_string(offset) + " length " +
                             std::to_string(length) + " high " + std::to_string(high));
                ASSERT_EQ(bytewise_all_low(p, e), high < 0);
                ASSERT_NO_FATAL_FAILURE(every_path_answers(p, e, high < 0));
            }
        }
}

// The plain copy: every byte lands, none before or after the result, at every
// alignment of the result and the source.
TEST(copy_bytes, copies_exactly_the_bytes_at_every_alignment)
{
    std::mt19937 rng(41);
    for (int n : {0, 1, 31, 32, 33, 63, 64, 65, 255, 256, 257, 300, 511, 1000, 4096, 16001})
        for (int skew = 0; skew < 32; skew += n < 300 ? 1 : 5) {
            std::string in(size_t(n) + 40, '\0');
            for (char& c : in) c = char(rng());
            const int from = int(rng() % 32);
            std::string area(size_t(skew + n + 33), '\x5A');
            sqafn::copy_bytes(area.data() + skew, in.data() + from, n);
            SCOPED_TRACE("n " + std::to_string(n) + " skew " + std::to_string(skew));
            ASSERT_EQ(area.substr(size_t(skew), size_t(n)), in.substr(size_t(from), size_t(n)));
            ASSERT_EQ(area.substr(0, size_t(skew)), std::string(size_t(skew), '\x5A'))
                << "wrote before the start";
            ASSERT_EQ(area.substr(size_t(skew + n)), std::string(33, '\x5A'))
                << "wrote past the end";
#if defined(SQAFN_ASCII_RUN_AVX2)
            if (n >= 32 && sqafn::has_avx2()) {
                std::string again(area.size(), '\x5A');
                sqafn::copy_bytes_avx2(again.data() + skew, in.data() + from, n);
                ASSERT_EQ(again, area) << "AVX2 copy";
            }
#endif
        }
}

} // namespace
