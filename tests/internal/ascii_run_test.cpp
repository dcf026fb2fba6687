// The count of a run of bytes below 0x80, by words, SSE2 and AVX2 vectors,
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

// The portable, SSE2 and AVX2 counts (each where the build and processor have
// it) and the dispatching one all give the expected run; so do the copies.
void every_path_counts(const char* p, const char* e, int expected)
{
    ASSERT_EQ(sqafn::ascii_run_portable(p, e), expected);
#if defined(__SSE2__)
    ASSERT_EQ(sqafn::ascii_run_sse2(p, e), expected);
#endif
#if defined(SQAFN_ASCII_RUN_AVX2)
    if (sqafn::has_avx2()) {
        ASSERT_EQ(sqafn::ascii_run_avx2(p, e), expected);
    }
#endif
    ASSERT_EQ(sqafn::ascii_run(p, e), expected);
    // The copies that test as they go: the same bytes, and whether all are low.
    const int n = int(e - p);
    const bool all_low = expected == n;
    // The result lands at every alignment of 32 bytes, as the input's length
    // and place vary, so the vector stores start both aligned and not.
    const size_t skew = size_t(n * 7 + (reinterpret_cast<uintptr_t>(p) & 31)) % 32;
    auto copies = [&](bool (*copy)(char*, const char*, int), const char* name) {
        std::string area(skew + size_t(n) + 1, '\x7F');
        char* out = area.data() + skew;
        ASSERT_EQ(copy(out, p, n), all_low) << name;
        ASSERT_EQ(std::string(out, size_t(n)), std::string(p, e)) << name;
        ASSERT_EQ(out[n], '\x7F') << name << ": wrote past the end";
        ASSERT_EQ(area.substr(0, skew), std::string(skew, '\x7F'))
            << name << ": wrote before the start";
    };
    copies(sqafn::copy_ascii_portable, "portable copy");
#if defined(__SSE2__)
    copies(sqafn::copy_ascii_sse2, "SSE2 copy");
#endif
#if defined(SQAFN_ASCII_RUN_AVX2)
    if (sqafn::has_avx2()) copies(sqafn::copy_ascii_avx2, "AVX2 copy");
#endif
    copies(sqafn::copy_ascii, "copy");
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
                ASSERT_NO_FATAL_FAILURE(every_path_counts(p, e, expected));
            }
}

// Runs long enough for the four-vector steps of every path and for the
// dispatch to wide vectors: the first high byte anywhere in up to 700 bytes.
TEST(ascii_run, long_runs_stop_at_the_first_high_byte_on_every_path)
{
    std::mt19937 rng(11);
    std::string buf(720, 'a');
    for (int iter = 0; iter < 4000; ++iter) {
        for (char& c : buf) c = char(rng() % 0x80);
        const int offset = int(rng() % 16), length = int(rng() % 700);
        const int high = int(rng() % (length + 1)) - (iter % 3 == 0 ? 1 : 0); // -1: none
        if (high >= 0 && high < length) buf[size_t(offset + high)] = char(0x80 | rng() % 0x80);
        buf[size_t(offset + length)] = char(0xE3); // just past the end: must not count
        const char* p = buf.data() + offset;
        const char* e = p + length;
        const int expected = bytewise(p, e);
        SCOPED_TRACE("offset " + std::to_string(offset) + " length " + std::to_string(length) +
                     " run " + std::to_string(expected));
        ASSERT_NO_FATAL_FAILURE(every_path_counts(p, e, expected));
    }
}

} // namespace
