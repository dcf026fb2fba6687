// The substitute host: character lengths in every character set, the blanks,
// the EBCDIK conversion, the configuration block and the control API.
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "harness.hpp"
#include "sqafn_host.h"

using namespace sqatest;

namespace {

// Gives the suite its name and inherits the reset before and after each test, so settings can't
// leak from one test to the next.
class host : public host_test {};

// Offers the service the whole text, so the result is the length of its first character. Tests for
// cut-off characters call `rq_sfn_mblen` directly with a shorter length.
int char_length(std::string_view s, int32_t charset = CS_SERVER)
{
    return rq_sfn_mblen(s.data(), int32_t(s.size()), charset);
}

// Copied bytewise because the field lies inside a character block and need not be aligned.
unsigned short config_charset()
{
    unsigned short c;
    std::memcpy(&c, zr10 + SQA_CONFIG_SERVER_CHARSET, 2);
    return c;
}

} // namespace

TEST_F(host, reset_sets_the_documented_defaults)
{
    // Moves each setting off its default first; otherwise a reset that did nothing could pass.
    sqa_host_set_overflow_error(0);
    sqa_host_set_leap_seconds(1);
    sqa_host_set_server_charset(1);
    (void)rq_sfn_overflow_error();
    sqa_host_reset();
    EXPECT_EQ(rq_sfn_overflow_error(), 1);
    // The one call counted is the expectation just above. The call before the reset would make it
    // 2 if the counter were not cleared.
    EXPECT_EQ(sqa_host_overflow_calls(), 1u);
    EXPECT_NE(zr10[SQA_CONFIG_LEAP_SECONDS], 'Y');
    EXPECT_EQ(config_charset(), 5);
}

TEST_F(host, control_api_writes_the_configuration_block)
{
    sqa_host_set_leap_seconds(1);
    // The literal offset pins the position in the block itself, which a check through the named
    // constant would not do.
    EXPECT_EQ(zr10[1906], 'Y');
    sqa_host_set_leap_seconds(0);
    EXPECT_NE(zr10[1906], 'Y');
    sqa_host_set_server_charset(1);
    EXPECT_EQ(config_charset(), 1);
    sqa_host_set_overflow_error(0);
    EXPECT_EQ(rq_sfn_overflow_error(), 0);
    // Asking twice shows that reading the setting does not use it up, and it brings the call count
    // to 2.
    EXPECT_EQ(rq_sfn_overflow_error(), 0);
    EXPECT_EQ(sqa_host_overflow_calls(), 2u);
}

// Every call of the character-length service is counted, whatever it is
// asked, until the next reset.
TEST_F(host, character_length_calls_are_counted_until_a_reset)
{
    EXPECT_EQ(sqa_host_mblen_calls(), 0u);
    (void)char_length("a");
    (void)char_length("\xE3\x81\x82");
    (void)char_length(std::string("\x00\x41", 2), CS_UTF16);
    (void)rq_sfn_mblen("x", 0, CS_SERVER);
    // The four calls include a UTF-16 one and one with length 0, so neither the character set nor
    // an empty input escapes the count.
    EXPECT_EQ(sqa_host_mblen_calls(), 4u);
    sqa_host_reset();
    EXPECT_EQ(sqa_host_mblen_calls(), 0u);
}

// The declaration of standard lengths names the encoding of the character set
// the calling thread has at the call, UTF-16 for CS_UTF16, nothing for a code
// it does not measure, and nothing at all once switched off, until a reset.
TEST_F(host, standard_lengths_follow_the_set_the_thread_has)
{
    struct row {
        unsigned short block;
        int thread;
        int server, utf16;
    } rows[] = {
        {charset_utf8, -1, SQA_MBLEN_UTF8, SQA_MBLEN_UTF16BE},
        {charset_sjis, -1, SQA_MBLEN_SJIS, SQA_MBLEN_UTF16BE},
        {charset_eucjp, -1, SQA_MBLEN_EUCJP, SQA_MBLEN_UTF16BE},
        {7, -1, SQA_MBLEN_EUCJP, SQA_MBLEN_UTF16BE},
        {charset_utf8, charset_sjis, SQA_MBLEN_SJIS, SQA_MBLEN_UTF16BE},
        {charset_sjis, charset_utf8, SQA_MBLEN_UTF8, SQA_MBLEN_UTF16BE},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.block) + " thread " + std::to_string(r.thread));
        sqa_host_set_server_charset(r.block);
        sqa_host_set_thread_server_charset(r.thread);
        EXPECT_EQ(rq_sfn_mblen_standard(CS_SERVER), r.server);
        EXPECT_EQ(rq_sfn_mblen_standard(CS_UTF16), r.utf16);
        EXPECT_EQ(rq_sfn_mblen_standard(CS_EBCDIK), SQA_MBLEN_HOST);
        sqa_host_set_standard_lengths(0);
        EXPECT_EQ(rq_sfn_mblen_standard(CS_SERVER), SQA_MBLEN_HOST);
        EXPECT_EQ(rq_sfn_mblen_standard(CS_UTF16), SQA_MBLEN_HOST);
        sqa_host_reset();
    }
    EXPECT_EQ(rq_sfn_mblen_standard(CS_SERVER), SQA_MBLEN_UTF8);
}

TEST_F(host, isinf)
{
    EXPECT_NE(vfm_isinf(HUGE_VAL), 0);
    EXPECT_NE(vfm_isinf(-HUGE_VAL), 0);
    // Large but still finite: the largest double is about 1.8e308.
    EXPECT_EQ(vfm_isinf(1e308), 0);
    EXPECT_EQ(vfm_isinf(NAN), 0);
}

TEST_F(host, utf8_lengths)
{
    EXPECT_EQ(char_length("a"), 1);
    EXPECT_EQ(char_length("\xC3\xA9"), 2);
    EXPECT_EQ(char_length("\xE3\x81\x82"), 3);
    EXPECT_EQ(char_length("\xF0\x9F\x98\x80"), 4);
    EXPECT_EQ(char_length("\x80"), 1);                        // stray continuation
    // Only two of the three bytes are offered, so the answer is 2. Code that advances by the
    // result stays inside its text.
    EXPECT_EQ(rq_sfn_mblen("\xE3\x81\x82", 2, CS_SERVER), 2); // never past the end
    EXPECT_EQ(rq_sfn_mblen("\xF0\x9F\x98\x80", 1, CS_SERVER), 1);
    // A loop that steps by the result always moves forward, but it has to test for the end itself,
    // since 1 is returned even when nothing is left.
    EXPECT_EQ(rq_sfn_mblen("a", 0, CS_SERVER), 1); // at least 1
}

// An ill-formed sequence covers only the continuation bytes that follow its
// lead byte, so the character after it stands on its own.
TEST_F(host, utf8_lengths_of_ill_formed_text)
{
    struct row {
        const char* text;
        int length;
    } rows[] = {
        {"\xE3\x81\x41", 2},     // a three-byte lead with one continuation, then 'A'
        {"\xE3\x41\x42", 1},     // no continuation at all
        {"\xE3\xC3\xA9", 1},     // a lead where a continuation was due
        {"\xF0\x9F\x98\x41", 3}, // four-byte lead, three bytes of it
        {"\xF0\x9F\xE3\x81", 2}, {"\xC3\x41", 1},
        {"\xC3\xA9\xA9", 2}, // a complete character before a stray continuation
        {"\xF8\x80\x80", 1}, // no lead byte of UTF-8 at all
        {"\xBF\x80", 1},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(char_length(rows[i].text), rows[i].length) << "row " << i;
    // The count given bounds the bytes looked at, whatever follows them.
    EXPECT_EQ(rq_sfn_mblen("\xE3\x81\x82", 2, CS_SERVER), 2);
    EXPECT_EQ(rq_sfn_mblen("\xE3\x41\x82", 2, CS_SERVER), 1);
}

TEST_F(host, shift_jis_lengths)
{
    sqa_host_set_server_charset(1);
    EXPECT_EQ(char_length("\x82\xA0"), 2); // hiragana a
    EXPECT_EQ(char_length("\x81\x40"), 2); // full-width blank
    EXPECT_EQ(char_length("\xE0\x40"), 2);
    // A high first byte alone doesn't mean two bytes: B1 stands by itself, while 82, 81 and E0
    // lead a pair.
    EXPECT_EQ(char_length("\xB1"), 1); // half-width katakana
    EXPECT_EQ(char_length("A"), 1);
    EXPECT_EQ(rq_sfn_mblen("\x82\xA0", 1, CS_SERVER), 1);
}

TEST_F(host, euc_jp_lengths)
{
    sqa_host_set_server_charset(2);
    EXPECT_EQ(char_length("\xA4\xA2"), 2);     // hiragana a
    // The first byte decides: 8E introduces two bytes and 8F three.
    EXPECT_EQ(char_length("\x8E\xB1"), 2);     // half-width katakana
    EXPECT_EQ(char_length("\x8F\xB0\xA1"), 3); // JIS X 0212
    EXPECT_EQ(char_length("A"), 1);
}

TEST_F(host, utf16_lengths_ignore_the_server_charset)
{
    // One code for each name that `charset_name` can return.
    for (unsigned short cs : {5, 1, 3}) {
        sqa_host_set_server_charset(cs);
        // The explicit size is needed because the text starts with a zero byte; a plain literal
        // would end there and arrive empty.
        EXPECT_EQ(char_length(std::string("\x00\x41", 2), CS_UTF16), 2);
        EXPECT_EQ(char_length("\x30\x42", CS_UTF16), 2);
        EXPECT_EQ(char_length(std::string("\xD8\x3D\xDE\x00", 4), CS_UTF16), 4); // surrogate pair
        // A pair cut after three bytes yields the three that are left, not 2 or 4.
        EXPECT_EQ(rq_sfn_mblen("\xD8\x3D\xDE", 3, CS_UTF16), 3);
        EXPECT_EQ(rq_sfn_mblen("\x30", 1, CS_UTF16), 1);
    }
}

TEST_F(host, national_blank_follows_the_server_charset)
{
    struct row {
        // For code 5 the expected blank is 30 00, which is U+3000 in UTF-16 with the high byte
        // first, not its three-byte UTF-8 form.
        unsigned short cs;
        const char* blank;
    } rows[] = {{1, "\x81\x40"}, {2, "\xA1\xA1"}, {5, "\x30\x00"}};
    for (auto r : rows) {
        sqa_host_set_server_charset(r.cs);
        char area[8] = {};
        int16_t len = 0;
        rq_sfn_get_nchar_space(area, &len);
        EXPECT_EQ(len, 2);
        // Both strings get the size 2 because the blank 30 00 contains a zero byte, where a
        // comparison of C strings would stop.
        EXPECT_EQ(std::string(area, 2), std::string(r.blank, 2)) << r.cs;
    }
}

TEST_F(host, csinfo_blanks)
{
    sqa_csinfo info;
    char further[24];
    p_f_sqa_pncint_cs(CS_SERVER, &info, further);
    EXPECT_EQ(info.blank_len, 1);
    EXPECT_EQ(info.blank[0], 0x20);
    p_f_sqa_pncint_cs(CS_UTF16, &info, further);
    EXPECT_EQ(info.blank_len, 2);
    // The high byte comes first, as in the UTF-16 texts of the other tests.
    EXPECT_EQ(info.blank[0], 0x00);
    EXPECT_EQ(info.blank[1], 0x20);
}

TEST_F(host, ebcdik_conversion_round_trips_and_has_the_fixed_code_values)
{
    // The order matters: the checks below address characters by position, with the digits at 0 to
    // 9, then blank, minus, colon, point, plus, 'E' and 'e' at 10 to 16.
    std::string ascii = "0123456789 -:.+Ee ABCXYZ abcxyz !\"#$%&'()*,/;<=>?@[]_|";
    char e[255], back[255];
    // Goes in as the capacity of the target and comes back as the number of bytes written, so it
    // has to be set before each conversion.
    int32_t n = 255;
    p_f_sqa_pconv_charcode(ascii.data(), int32_t(ascii.size()), CS_SERVER, e, &n, CS_EBCDIK);
    ASSERT_EQ(n, int32_t(ascii.size()));
    const unsigned char* u = reinterpret_cast<const unsigned char*>(e);
    EXPECT_EQ(u[0], 0xF0);
    EXPECT_EQ(u[9], 0xF9);
    EXPECT_EQ(u[10], 0x40);
    EXPECT_EQ(u[11], 0x60);
    EXPECT_EQ(u[12], 0x7A);
    EXPECT_EQ(u[13], 0x4B);
    EXPECT_EQ(u[14], 0x4E);
    EXPECT_EQ(u[15], 0xC5);
    EXPECT_EQ(u[16], 0x65);
    int32_t m = 255;
    p_f_sqa_pconv_charcode(e, n, CS_EBCDIK, back, &m, CS_SERVER);
    EXPECT_EQ(std::string(back, size_t(m)), ascii);

    // Every byte with a place in both codes comes back unchanged, katakana included.
    unsigned char all[256], conv[256], again[256];
    for (int i = 0; i < 256; ++i) all[i] = static_cast<unsigned char>(i);
    int32_t k = 256;
    p_f_sqa_pconv_charcode(reinterpret_cast<char*>(all), 256, CS_SERVER,
                           reinterpret_cast<char*>(conv), &k, CS_EBCDIK);
    int32_t j = 256;
    p_f_sqa_pconv_charcode(reinterpret_cast<char*>(conv), 256, CS_EBCDIK,
                           reinterpret_cast<char*>(again), &j, CS_SERVER);
    // Samples three ASCII letters and, from the half-width katakana range A1 to DF, both ends and
    // one byte between them.
    for (int i : {0x41, 0x61, 0x7A, 0xA1, 0xB1, 0xDF}) EXPECT_EQ(again[i], i) << "byte " << i;
}

TEST_F(host, ebcdik_conversion_never_writes_past_the_capacity)
{
    std::string src(300, '7');
    // Larger than the capacity passed below. Bytes 250 to 254 are thus still poison inside the
    // area and reveal an overrun of even one byte, while the guards catch one beyond 255.
    area target(255);
    int32_t n = 250;
    p_f_sqa_pconv_charcode(src.data(), int32_t(src.size()), CS_SERVER,
                           reinterpret_cast<char*>(target.data()), &n, CS_EBCDIK);
    EXPECT_EQ(n, 250);
    bytes got = target.content();
    EXPECT_EQ(got[249], 0xF7);
    EXPECT_EQ(got[250], 0xEE);
    EXPECT_TRUE(target.guards_intact());
    // A negative source length must convert nothing, so the 10 offered here has to come back as 0.
    int32_t neg = 10;
    p_f_sqa_pconv_charcode(src.data(), -5, CS_SERVER, reinterpret_cast<char*>(target.data()), &neg,
                           CS_EBCDIK);
    EXPECT_EQ(neg, 0);
}
