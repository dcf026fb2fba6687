// LTRIMS and RTRIMS on multibyte text take runs of bytes below 0x80 without
// the walk over the host's character lengths. Against that walk, kept here as
// the reference: random mixtures of ASCII blanks, full-width blanks of every
// server set, other multibyte characters, their lead and trail bytes alone and
// ASCII letters, in UTF-8, Shift_JIS and EUC-JP, with the result area checked
// for the bytes it holds, its length and the state of the call.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "sqafn.h"
#include "sqafn_codec.h"
#include "sqahost_control.h"
#include "string/trim.hpp"

namespace {

template <class Side>
std::string reference_trims(const std::string& s)
{
    sqafn::byte_span v{s.data(), int(s.size())};
    sqafn::byte_span kept = Side::kept(v, sqafn::multibyte::trims_blanks());
    return std::string(kept.data, size_t(kept.length));
}

using trims_fn = decltype(p_f_sqa_fltrims_m)*;

struct string_area {
    alignas(2) unsigned char bytes[4 + 128];
    sqa_string* get() { return reinterpret_cast<sqa_string*>(bytes); }
};

class trims_ascii_runs : public ::testing::Test {
protected:
    void TearDown() override { sqa_host_reset(); }
};

TEST_F(trims_ascii_runs, matches_the_walk_in_every_server_set)
{
    const char* pieces[] = {" ",        " ",        "  ",       "a",        "~",    "\xE3\x80\x80",
                            "\x81\x40", "\xA1\xA1", "\xC3\xA9", "\x82\xA0", "\x80", "\xE3",
                            "\x40",     "\xFF",     "\x81",     "\x8E\xB1", "\t",   "\x82\x40"};
    const unsigned short sets[] = {SQA_CHARSET_UTF8, SQA_CHARSET_SJIS, 3};
    std::mt19937 rng(20);
    for (unsigned short set : sets) {
        sqa_host_set_server_charset(set);
        for (int round = 0; round < 40000; ++round) {
            const bool leading = round % 2 == 0;
            const trims_fn fn = leading ? p_f_sqa_fltrims_m : p_f_sqa_frtrims_m;
            std::string s;
            for (int n = int(rng() % 10); n > 0; --n) s += pieces[rng() % std::size(pieces)];
            if (s.size() > 100) s.resize(100);
            string_area src, dst;
            sqa_string_put(src.bytes, int16_t(s.size()), s.data(), int16_t(s.size()));
            std::memset(dst.bytes, 0x5A, sizeof dst.bytes);
            dst.get()->defined_length = int16_t(s.size());
            sqa_ind z = 0, ind = 7;
            char state[5];
            sqa_message m{};
            fn(src.get(), dst.get(), &z, &ind, state, nullptr, nullptr, &m);
            const std::string want = leading ? reference_trims<sqafn::leading_side>(s)
                                             : reference_trims<sqafn::trailing_side>(s);
            ASSERT_EQ(ind, 0) << set;
            ASSERT_EQ(std::string(state, 5), "00000");
            ASSERT_EQ(dst.get()->actual_length, int16_t(want.size())) << set << " '" << s << "'";
            ASSERT_EQ(std::string(dst.get()->data, want.size()), want) << set << " '" << s << "'";
            // Nothing written behind the kept bytes.
            for (size_t k = want.size(); k < sizeof dst.bytes - 4; ++k)
                ASSERT_EQ(dst.get()->data[k], '\x5A') << k;
        }
    }
}

// The single-byte blank run, passed a word at a time, ends where the first
// word with another byte says: every run length from 0 to 20 at either end of
// values of up to 24 bytes, against a count byte by byte.
TEST(byte_blank_runs, end_at_the_first_other_byte)
{
    const sqafn::byte_blank blank{' '};
    for (int length = 0; length <= 24; ++length)
        for (int run = 0; run <= length && run <= 20; ++run)
            for (char other : {'a', '\x80', '\x00', '!'}) {
                std::string lead(size_t(length), other), trail(size_t(length), other);
                for (int k = 0; k < run; ++k) {
                    lead[size_t(k)] = ' ';
                    trail[size_t(length - 1 - k)] = ' ';
                }
                // Blanks behind the first other byte do not count.
                if (run + 2 < length) lead[size_t(run + 1)] = trail[size_t(length - run - 2)] = ' ';
                const char* l = lead.data();
                const char* t = trail.data();
                EXPECT_EQ(blank.leading(l, l + length) - l, run) << length << " " << run;
                EXPECT_EQ(t + length - blank.trailing(t, t + length), run) << length << " " << run;
            }
}

} // namespace
