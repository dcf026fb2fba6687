// The multibyte forms on pure ASCII text: in the server's character set a
// byte below 0x80 is one character, so no call asks the host for a length,
// and every result equals that of the single-byte form. Mixed text still asks
// the host, once per character that starts with a byte of 0x80 or more.
#include <string>

#include "harness.hpp"
#include "sqafn_host.h"

using namespace sqatest;

namespace {

// The host's calls are what these tests count, so the host declares no
// standard lengths, which would spare them all.
class ascii_walk : public host_test {
protected:
    void SetUp() override
    {
        host_test::SetUp();
        sqa_host_set_standard_lengths(0);
    }
};

// Printable ASCII and control bytes, long enough for the vector and word
// steps and their tails.
std::string ascii_value(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += char(i % 7 == 3 ? '\t' : 'a' + (i * 7) % 26);
    return s;
}

struct same_result {
    const char* name;
    outcome (*multibyte)(const std::string&, area&);
    outcome (*single_byte)(const std::string&, area&);
    bool integer; // the result is an INTEGER, else a string
};

template <class F>
outcome with_count(F fn, const std::string& v, area& res, int32_t k)
{
    area s = str(v, int(v.size()) + 8), n = i32(k);
    return call(fn, {&s, &n}, res);
}

outcome search(decltype(p_f_sqa_fposstr2_m) fn, const std::string& v, area& res)
{
    area s = str(v), t = vc(v.substr(v.size() / 2, 5)), st = i32(3);
    return call(fn, {&s, &t, &st}, res);
}

const same_result rows[] = {
    {"LEFTSTR",
     [](const std::string& v, area& r) { return with_count(p_f_sqa_fleftstr_m, v, r, 37); },
     [](const std::string& v, area& r) { return with_count(p_f_sqa_fleftstr_c, v, r, 37); }, false},
    {"RIGHTSTR",
     [](const std::string& v, area& r) { return with_count(p_f_sqa_frightstr_m, v, r, 41); },
     [](const std::string& v, area& r) { return with_count(p_f_sqa_frightstr_c, v, r, 41); },
     false},
    {"POSSTR", [](const std::string& v, area& r) { return search(p_f_sqa_fposstr2_m, v, r); },
     [](const std::string& v, area& r) { return search(p_f_sqa_fposstr2_c, v, r); }, true},
    {"REVERSESTR",
     [](const std::string& v, area& r) {
         area s = str(v);
         return call(p_f_sqa_freversestr_m, {&s}, r);
     },
     [](const std::string& v, area& r) {
         area s = str(v);
         return call(p_f_sqa_freversestr_c, {&s}, r);
     },
     false},
    {"LTRIM",
     [](const std::string& v, area& r) {
         area s = str(v), set = vc("abcdefghijklm\t");
         return call(p_f_sqa_fltrim_m, {&s, &set}, r);
     },
     [](const std::string& v, area& r) {
         area s = str(v), set = vc("abcdefghijklm\t");
         return call(p_f_sqa_fltrim_c, {&s, &set}, r);
     },
     false},
    {"RTRIM",
     [](const std::string& v, area& r) {
         area s = str(v), set = vc("nopqrstuvwxyz\t");
         return call(p_f_sqa_frtrim_m, {&s, &set}, r);
     },
     [](const std::string& v, area& r) {
         area s = str(v), set = vc("nopqrstuvwxyz\t");
         return call(p_f_sqa_frtrim_c, {&s, &set}, r);
     },
     false},
    {"REPLACE",
     [](const std::string& v, area& r) {
         area s = str(v), f = vc("hov"), t = vc("HOV!");
         return call(p_f_sqa_freplace_m, {&s, &f, &t}, r);
     },
     [](const std::string& v, area& r) {
         area s = str(v), f = vc("hov"), t = vc("HOV!");
         return call(p_f_sqa_freplace_c, {&s, &f, &t}, r);
     },
     false},
    {"TRANSL",
     [](const std::string& v, area& r) {
         area s = str(v), f = vc("abcxyz"), t = vc("ABC");
         return call(p_f_sqa_ftransl_m, {&s, &f, &t}, r);
     },
     [](const std::string& v, area& r) {
         area s = str(v), f = vc("abcxyz"), t = vc("ABC");
         return call(p_f_sqa_ftransl_c, {&s, &f, &t}, r);
     },
     false},
    {"INSERTSTR",
     [](const std::string& v, area& r) {
         area s = str(v), st = i32(int32_t(v.size()) / 2), n = i32(3), t = vc("<>");
         return call(p_f_sqa_finsertstr_m, {&s, &st, &n, &t}, r);
     },
     [](const std::string& v, area& r) {
         area s = str(v), st = i32(int32_t(v.size()) / 2), n = i32(3), t = vc("<>");
         return call(p_f_sqa_finsertstr_c, {&s, &st, &n, &t}, r);
     },
     false},
};

TEST_F(ascii_walk, pure_ascii_asks_the_host_nothing_and_matches_the_single_byte_form)
{
    for (int declared : {0, 1})
        for (unsigned short cs : {charset_utf8, charset_sjis, charset_eucjp})
            for (int n : {0, 1, 7, 8, 15, 16, 17, 33, 100, 1000}) {
                sqa_host_set_standard_lengths(declared);
                sqa_host_set_server_charset(cs);
                const std::string v = ascii_value(n);
                for (const auto& r : rows) {
                    SCOPED_TRACE(std::string(r.name) + " " + charset_name(cs) + " length " +
                                 std::to_string(n));
                    area m_res = r.integer ? area(4) : str_result(n + 64);
                    area c_res = r.integer ? area(4) : str_result(n + 64);
                    const unsigned long before = sqa_host_mblen_calls();
                    outcome m = r.multibyte(v, m_res);
                    EXPECT_EQ(sqa_host_mblen_calls(), before);
                    outcome c = r.single_byte(v, c_res);
                    ASSERT_TRUE(m.faults.empty() && c.faults.empty());
                    EXPECT_EQ(m.ind, c.ind);
                    EXPECT_EQ(m.state, c.state);
                    if (r.integer)
                        EXPECT_EQ(as_int(m_res), as_int(c_res));
                    else
                        EXPECT_EQ(str_text(m_res), str_text(c_res));
                }
            }
}

// A walk over mixed text asks the host for the characters that start with a
// byte of 0x80 or more, and for nothing else.
TEST_F(ascii_walk, mixed_text_asks_the_host_once_per_multibyte_character)
{
    struct row {
        std::string value;
        unsigned long multibyte_chars;
    } rows[] = {
        {"abc", 0},
        {"\xE3\x81\x82", 1},
        {"abcdefghijklmnopq\xE3\x81\x82xyz\xC3\xA9", 2},
        {std::string(40, 'x') + "\xF0\x9F\x98\x80" + std::string(40, 'y'), 1},
        {"\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86", 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(hex(to_bytes(r.value)));
        area s = str(r.value), n = i32(int32_t(r.value.size())), res = str_result(200);
        const unsigned long before = sqa_host_mblen_calls();
        ASSERT_EQ(call(p_f_sqa_fleftstr_m, {&s, &n}, res).ind, 0);
        EXPECT_EQ(sqa_host_mblen_calls() - before, r.multibyte_chars);
        EXPECT_EQ(str_text(res), r.value);
    }
}

// LEFTSTR of up to 8 characters is answered from one word when they are all
// ASCII; a multibyte character at any of the first places, or a value too
// short for a word, still goes to the walk. UTF-8 text of 3 to 14 bytes with
// one 3-byte character at each place, and every count from 0 to 10.
TEST_F(ascii_walk, short_leftstr_walks_only_into_a_multibyte_character)
{
    sqa_host_set_server_charset(charset_utf8);
    const std::string wide = "\xE3\x81\x82";
    for (int ascii : {0, 4, 7, 11})
        for (int at = 0; at <= ascii; ++at) {
            const std::string v = ascii_value(ascii).insert(size_t(at), wide);
            for (int32_t k = 0; k <= 10; ++k) {
                SCOPED_TRACE(hex(to_bytes(v)) + " n " + std::to_string(k));
                const bool into_wide = k > at;
                const size_t bytes = std::min(v.size(), size_t(k) + (into_wide ? 2 : 0));
                area s = str(v, int(v.size()) + 8), n = i32(k), res = str_result(64);
                const unsigned long before = sqa_host_mblen_calls();
                ASSERT_EQ(call(p_f_sqa_fleftstr_m, {&s, &n}, res).ind, 0);
                EXPECT_EQ(sqa_host_mblen_calls() - before, into_wide ? 1u : 0u);
                EXPECT_EQ(str_text(res), v.substr(0, bytes));
            }
        }
}

} // namespace
