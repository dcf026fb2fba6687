// The byte search behind POSSTR and REPLACE: the portable memchr search (used
// where the C library has no memmem) and the chosen one against a plain
// offset-by-offset comparison, the enumeration of every occurrence by memchr
// and by the prefix table, and the even-offset rule of the national form.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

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

// Every occurrence from `from` on, by both paths, against comparing at every
// offset; the visitor goes on one byte behind a hit, behind the whole hit
// (as REPLACE does) or a few bytes on, and stops after a number of hits.
// Periodic texts and search strings make the candidates dense enough to hand
// over to the prefix table part of the way.
TEST(position_scan, every_occurrence_is_found_in_order_by_both_paths)
{
    std::mt19937 rng(2024);
    for (int iter = 0; iter < 6000; ++iter) {
        const int alphabet = 1 + int(rng() % 3);
        // Every seventh search string is long (found by its rarest byte), half
        // of those a run of one byte with one other byte in it, as a...ab.
        const bool long_t = iter % 7 == 0;
        std::string s(rng() % (iter % 10 == 0 ? 3000 : 60), 'a'),
            t(long_t ? 16 + rng() % 24 : 1 + rng() % 6, 'a');
        for (char& c : s) c = char('a' + rng() % alphabet);
        if (long_t && iter % 2 == 0)
            t[rng() % t.size()] = 'b';
        else
            for (char& c : t) c = char('a' + rng() % alphabet);
        for (int k = 0; long_t && s.size() >= t.size() && k < int(rng() % 4); ++k)
            s.replace(rng() % (s.size() - t.size() + 1), t.size(), t);
        const int from = int(rng() % (s.size() + 2));
        const int skip = int(rng() % 4); // 0: behind the hit, else hit + skip
        const int stop_after = 1 + int(rng() % 400);
        std::vector<int> expected;
        for (int h = from;
             h + int(t.size()) <= int(s.size()) && int(expected.size()) < stop_after;) {
            if (s.compare(size_t(h), t.size(), t) == 0) {
                expected.push_back(h);
                h = skip == 0 ? h + int(t.size()) : h + skip;
            } else {
                ++h;
            }
        }
        for (auto path : {sqafn::search_path::automatic, sqafn::search_path::prefix_table}) {
            SCOPED_TRACE(s.substr(0, 80) + " / " + t + " from " + std::to_string(from) +
                         (path == sqafn::search_path::automatic ? " memchr" : " prefix table"));
            std::vector<int> found;
            sqafn::for_each_occurrence<64>(
                {s.data(), int(s.size())}, {t.data(), int(t.size())}, from,
                [&](int h) {
                    found.push_back(h);
                    if (int(found.size()) == stop_after) return -1;
                    return skip == 0 ? h + int(t.size()) : h + skip;
                },
                path);
            ASSERT_EQ(found, expected);
        }
    }
}

// A value of one repeated byte: every offset is a hit, so memchr hands over to
// the prefix table early and the table must go on exactly where it stood.
TEST(position_scan, dense_hits_hand_over_without_losing_or_repeating_one)
{
    const std::string s(5000, 'a');
    for (int m : {1, 2, 3, 17, 255}) {
        SCOPED_TRACE("search string of " + std::to_string(m) + " bytes");
        const std::string t(size_t(m), 'a');
        std::vector<int> found;
        sqafn::for_each_occurrence<255>({s.data(), int(s.size())}, {t.data(), m}, 0, [&](int h) {
            found.push_back(h);
            return h + 1;
        });
        ASSERT_EQ(int(found.size()), 5000 - m + 1);
        for (int k = 0; k < int(found.size()); ++k) ASSERT_EQ(found[size_t(k)], k);
    }
}

// The byte finder of short stretches against memchr: every length up to past
// the word loop's reach, the byte at every place or absent, bytes above 0x7F
// and zero bytes around it (which a borrow between the word's bytes would
// confuse), and the value just below and above the byte sought.
TEST(position_scan, find_byte_agrees_with_memchr)
{
    std::mt19937 rng(3);
    const unsigned char sought[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 'a', 'z'};
    for (unsigned char c : sought)
        for (int n = 0; n <= 40; ++n)
            for (int at = -1; at < n; ++at)
                for (int fill = 0; fill < 4; ++fill) {
                    std::vector<char> bytes(size_t(n) + 1);
                    for (char& b : bytes) {
                        unsigned v = fill == 0 ? 0u : fill == 1 ? 0xFFu : fill == 2 ? c ^ 1u : rng() & 0xFFu;
                        b = char(v == c ? c ^ 0x80u : v);
                    }
                    if (at >= 0) bytes[size_t(at)] = char(c);
                    if (at + 1 < n && fill == 3) bytes[size_t(at + 1)] = char(c); // a second one
                    const void* want = std::memchr(bytes.data(), c, size_t(n));
                    ASSERT_EQ(sqafn::find_byte(bytes.data(), char(c), n), want)
                        << "byte " << int(c) << ", length " << n << ", at " << at << ", fill " << fill;
                }
}

} // namespace

namespace {

// Search strings of 2 to 15 bytes in values whose places number around the
// 16 and 32 that a vector tries: the search string at every place, a decoy
// with its first and last bytes but another middle (or, for 2 bytes, only
// its first) just before it, against comparing at every offset.
TEST(position_scan, short_search_strings_are_found_at_every_place_of_a_vector)
{
    for (int m = 2; m <= 15; ++m) {
        std::string t(size_t(m), 'b');
        t.front() = 'a';
        t.back() = 'c';
        std::string decoy = t;
        if (m > 2)
            decoy[size_t(m / 2)] = 'x';
        else
            decoy.back() = 'x';
        for (int places = 1; places <= 70; ++places) {
            const int n = places + m - 1;
            for (int at = -1; at < places; ++at) {
                std::string s(size_t(n), 'b');
                if (at > 0) s.replace(size_t(at - 1), size_t(m), decoy);
                if (at >= 0) s.replace(size_t(at), size_t(m), t);
                SCOPED_TRACE(s + " / " + t);
                // The value alone in its own heap block, so a read past it is seen.
                std::vector<char> bytes(s.begin(), s.end());
                std::vector<int> found, expected;
                for (int h = 0; h + m <= n; ++h)
                    if (s.compare(size_t(h), size_t(m), t) == 0) expected.push_back(h);
                for (int from : {0, 1, places / 2}) {
                    found.clear();
                    sqafn::for_each_occurrence<64>({bytes.data(), n}, {t.data(), m}, from,
                                                   [&](int h) {
                                                       found.push_back(h);
                                                       return h + 1;
                                                   });
                    std::vector<int> want;
                    for (int h : expected)
                        if (h >= from) want.push_back(h);
                    ASSERT_EQ(found, want) << "from " << from;
                }
            }
        }
    }
}

// The first occurrence, as POSSTR of single bytes finds it, in values of 0 to
// 70 bytes: the search string (1 to 17 bytes) at every place after a decoy,
// from every offset, in an area of exactly the value's length and in one of
// 40 bytes more whose bytes past the value would make matches there, against
// comparing at every offset.
TEST(position_scan, first_occurrence_reads_past_the_value_only_within_the_area)
{
    for (int m = 1; m <= 17; ++m) {
        std::string t(size_t(m), 'b');
        t.front() = 'a';
        t.back() = 'c';
        std::string decoy = t;
        decoy[size_t(m / 2)] = 'x';
        for (int n = 0; n <= 70; ++n) {
            for (int at = -1; at + m <= n; ++at) {
                std::string s(size_t(n), 'b');
                if (at > 0 && at - 1 + m <= n) s.replace(size_t(at - 1), size_t(m), decoy);
                if (at >= 0) s.replace(size_t(at), size_t(m), t);
                SCOPED_TRACE(s + " / " + t);
                std::vector<char> exact(s.begin(), s.end());
                std::string padded = s;
                for (int k = 0; k < 40; ++k) padded += t[size_t(k % m)];
                for (int from = 0; from <= n + 1; ++from) {
                    int want = -1;
                    for (int h = from; h + m <= n && want < 0; ++h)
                        if (s.compare(size_t(h), size_t(m), t) == 0) want = h;
                    ASSERT_EQ(sqafn::first_occurrence<64>({exact.data(), n}, {t.data(), m}, from, n),
                              want)
                        << "from " << from;
                    ASSERT_EQ(sqafn::first_occurrence<64>({padded.data(), n}, {t.data(), m}, from,
                                                          int(padded.size())),
                              want)
                        << "from " << from << " in the wider area";
                }
            }
        }
    }
    // No search string, or a longer one than the table allows: none.
    const std::string s = "abc";
    EXPECT_EQ(sqafn::first_occurrence<64>({s.data(), 3}, {s.data(), 0}, 0, 3), -1);
    const std::string big(65, 'a');
    EXPECT_EQ(sqafn::first_occurrence<64>({big.data(), 65}, {big.data(), 65}, 0, 65), -1);
}

} // namespace
