// Whether a range is all bytes below 0x80, by words, SSE2 and AVX2 blocks,
// against a byte-by-byte test; the plain copy by aligned vector stores,
// checked for every byte and for the bytes around the result; and the copy
// that tests a head range in its own loop, against the test and copy done
// one after the other.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

// The copy with a head read alongside: the same answer as the head tested and
// the bytes copied one after the other, for a high byte anywhere in the head
// or the copied bytes or none, head and copy of different lengths (either may
// run out first), at several alignments; the copy is whole and nothing is
// written around it. The result bytes are compared only where it answers true,
// as a false answer leaves them to the walk that follows.
TEST(copy_ascii_after, answers_as_the_test_then_the_copy_and_writes_only_the_copy)
{
    std::mt19937 rng(59);
    for (int h : {0, 1, 127, 128, 129, 300, 2048, 5000})
        for (int n : {0, 1, 127, 128, 129, 255, 256, 300, 2048, 4100})
            for (int skew : {0, 1, 13, 31}) {
                std::string in(size_t(h + n) + 64, '\0');
                const int at = int(rng() % 32);
                std::vector<int> highs = {-1, h - 1, h, h + n - 1};
                for (int k = 0; k < h + n; k += k < 70 ? 1 : k < 300 ? 37 : 611) highs.push_back(k);
                for (int high : highs) {
                    if (high < -1 || high >= h + n) continue;
                    for (char& c : in) c = char(rng() % 0x80);
                    in[size_t(at + h + n)] = char(0xC3);         // just past the copy
                    if (at > 0) in[size_t(at - 1)] = char(0xE3); // just before the head
                    if (high >= 0) in[size_t(at + high)] = char(0x80 | rng() % 0x80);
                    const char* head = in.data() + at;
                    const char* from = head + h;
                    std::string area(size_t(skew + n + 40), '\x5A');
                    SCOPED_TRACE("h " + std::to_string(h) + " n " + std::to_string(n) + " skew " +
                                 std::to_string(skew) + " high " + std::to_string(high));
                    const bool ok = sqafn::copy_ascii_after(area.data() + skew, from, n, head, h);
                    ASSERT_EQ(ok, high < 0);
                    ASSERT_EQ(area.substr(0, size_t(skew)), std::string(size_t(skew), '\x5A'))
                        << "wrote before the result";
                    ASSERT_EQ(area.substr(size_t(skew + n)), std::string(40, '\x5A'))
                        << "wrote past the result";
                    if (ok) {
                        ASSERT_EQ(area.substr(size_t(skew), size_t(n)),
                                  std::string(from, size_t(n)));
                    }
                }
            }
}

} // namespace
