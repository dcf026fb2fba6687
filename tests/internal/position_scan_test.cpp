// The byte search behind POSSTR: the portable memchr search (used where the C
// library has no memmem) and the chosen one against a plain offset-by-offset
// comparison, and the even-offset rule of the national form.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "string/position_scan.hpp"

namespace {

// Comparing the search string at every offset in turn.
int naive(const std::string& s, const std::string& t)
{
    for (size_t i = 0; i + t.size() <= s.size(); ++i)
        if (s.compare(i, t.size(), t) == 0) return int(i);
    return -1;
}

int offset(const char* hit, const std::string& s) { return hit ? int(hit - s.data()) : -1; }

TEST(position_scan, both_searches_agree_with_comparing_at_every_offset)
{
    struct row {
        std::string s, t;
    } rows[] = {
        {"abcabc", "bc"},
        {"abc", "abcd"},
        {"aab", "ab"},
        {"abc", "c"},
        {"", "a"},
        {"aaaa", "aa"},
        {std::string("a\0b", 3), std::string("\0b", 2)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.s + " / " + r.t);
        int n = int(r.s.size()), m = int(r.t.size());
        EXPECT_EQ(offset(sqafn::search_bytes_portable(r.s.data(), n, r.t.data(), m), r.s),
                  naive(r.s, r.t));
        EXPECT_EQ(offset(sqafn::search_bytes(r.s.data(), n, r.t.data(), m), r.s), naive(r.s, r.t));
    }
    std::mt19937 rng(99);
    for (int i = 0; i < 20000; ++i) {
        std::string s(rng() % 40, 'a'), t(1 + rng() % 4, 'a');
        for (char& c : s) c = char('a' + rng() % 3);
        for (char& c : t) c = char('a' + rng() % 3);
        SCOPED_TRACE(s + " / " + t);
        int n = int(s.size()), m = int(t.size());
        ASSERT_EQ(offset(sqafn::search_bytes_portable(s.data(), n, t.data(), m), s), naive(s, t));
        ASSERT_EQ(offset(sqafn::search_bytes(s.data(), n, t.data(), m), s), naive(s, t));
    }
}

// With step 2 a match at an odd offset from the start is skipped, and the
// next even one is still found; occurrences overlap.
TEST(position_scan, find_block_tries_the_places_of_its_step)
{
    struct row {
        std::string s, t;
        int from, step, occurrence, expected;
    } rows[] = {
        {"xabyab", "ab", 0, 2, 1, 4}, // offset 1 is odd
        {"xabab", "ab", 0, 2, 1, -1}, // both odd
        {"xabab", "ab", 0, 1, 1, 1},  {"xabab", "ab", 0, 1, 2, 3},  {"xaab", "ab", 0, 2, 1, 2},
        {"xab", "ab", 0, 2, 1, -1},   {"aaaaaa", "aa", 2, 2, 2, 4}, {"aaaa", "aa", 0, 1, 3, 2},
        {"aaaa", "aa", 0, 1, 4, -1},  {"abc", "c", 5, 1, 1, -1}, // from beyond the value
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.s + " / " + r.t + " from " + std::to_string(r.from) + " step " +
                     std::to_string(r.step) + " occurrence " + std::to_string(r.occurrence));
        EXPECT_EQ(sqafn::find_block(r.s.data(), int(r.s.size()), r.t.data(), int(r.t.size()),
                                    r.from, r.step, r.occurrence),
                  r.expected);
    }
}

} // namespace
