// LTRIM, RTRIM, LTRIMS, RTRIMS, LTRIMSTR and RTRIMSTR in every variant, through
// the call harness, with real multibyte data: UTF-8, Shift_JIS and EUC-JP by
// the host's server character set, UTF-16 with surrogate pairs, national data.
// Texts in the tables write bytes that are not plain ASCII as hex in angle
// brackets: "x<81 40>y" is the bytes 78 81 40 79.
#include "harness.hpp"

#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace sqatest;

namespace {

using trim2_fn = void (*)(const sqa_string*, const sqa_varchar*, sqa_string*, const sqa_ind*,
                          const sqa_ind*, sqa_ind*, char*, void*, void*, sqa_message*);
using trim1_fn = void (*)(const sqa_string*, sqa_string*, const sqa_ind*, sqa_ind*, char*, void*,
                          void*, sqa_message*);

constexpr unsigned short utf8 = charset_utf8;
constexpr unsigned short sjis = charset_sjis;
constexpr unsigned short euc = charset_eucjp;

// "a<81 40>b" -> the bytes 61 81 40 62.
std::string b(std::string_view text) { return text_bytes(text); }

// The inverse, for messages: printable ASCII as is, other bytes in brackets.
std::string show(std::string_view bytes)
{
    std::string out;
    bool open = false;
    for (unsigned char c : bytes) {
        bool plain = c >= 0x20 && c < 0x7F && c != '<' && c != '>';
        if (plain && open) out += '>', open = false;
        if (plain) {
            out += char(c);
            continue;
        }
        char buf[4];
        std::snprintf(buf, sizeof buf, open ? " %02X" : "%02X", c);
        if (!open) out += '<', open = true;
        out += buf;
    }
    if (open) out += '>';
    return '"' + out + '"';
}

struct trim2_row {
    const char* function;
    trim2_fn fn;
    unsigned short charset;
    const char* s;
    const char* arg;
    const char* expected;
};

struct trim1_row {
    const char* function;
    trim1_fn fn;
    unsigned short charset;
    const char* s;
    const char* expected;
};

// The source gets a defined length a little above its value, as a column
// would; the result area the same capacity.
void check_row(const trim2_row& r)
{
    SCOPED_TRACE(std::string(r.function) + " (" + charset_name(r.charset) + ") of " + show(b(r.s)) +
                 " with " + show(b(r.arg)));
    sqa_host_set_server_charset(r.charset);
    std::string s = b(r.s);
    auto src = str(s, int(s.size()) + 3);
    auto arg = vc(b(r.arg));
    auto result = str_result(int(s.size()) + 3);
    auto o = call(r.fn, {&src, &arg}, result);
    EXPECT_TRUE(is_value(o));
    EXPECT_EQ(show(str_text(result)), show(b(r.expected)));
}

void check_row(const trim1_row& r)
{
    SCOPED_TRACE(std::string(r.function) + " (" + charset_name(r.charset) + ") of " + show(b(r.s)));
    sqa_host_set_server_charset(r.charset);
    std::string s = b(r.s);
    auto src = str(s, int(s.size()) + 3);
    auto result = str_result(int(s.size()) + 3);
    auto o = call(r.fn, {&src}, result);
    EXPECT_TRUE(is_value(o));
    EXPECT_EQ(show(str_text(result)), show(b(r.expected)));
}

class trim_test : public host_test {};

// ---- LTRIM and RTRIM ---------------------------------------------------------

TEST_F(trim_test, trim_set_single_byte)
{
    const trim2_row rows[] = {
        {"LTRIM_c", p_f_sqa_fltrim_c, utf8, "xxabcxx", "x", "abcxx"},
        {"LTRIM_c", p_f_sqa_fltrim_c, utf8, "abcabcd", "cba", "d"},
        {"LTRIM_c", p_f_sqa_fltrim_c, utf8, "aab", "aaaa", "b"},
        {"LTRIM_c", p_f_sqa_fltrim_c, utf8, "xxabc", "", "xxabc"},
        {"LTRIM_c", p_f_sqa_fltrim_c, utf8, "abab", "ba", ""},
        {"LTRIM_c", p_f_sqa_fltrim_c, utf8, "", "ab", ""},
        {"LTRIM_c", p_f_sqa_fltrim_c, utf8, "<00 FF>a<00>", "<FF 00>", "a<00>"},
        // Single-byte data is bytes: the first byte of a UTF-8 character goes alone.
        {"LTRIM_c", p_f_sqa_fltrim_c, utf8, "<C3 A9>a", "<C3>", "<A9>a"},
        {"RTRIM_c", p_f_sqa_frtrim_c, utf8, "xxabcxx", "x", "xxabc"},
        {"RTRIM_c", p_f_sqa_frtrim_c, utf8, "dabcabc", "cba", "d"},
        {"RTRIM_c", p_f_sqa_frtrim_c, utf8, "abc  ", "", "abc  "},
        {"RTRIM_c", p_f_sqa_frtrim_c, utf8, "abab", "ab", ""},
        {"RTRIM_c", p_f_sqa_frtrim_c, utf8, "", "ab", ""},
        {"RTRIM_c", p_f_sqa_frtrim_c, utf8, "a<00><FF>", "<FF 00>", "a"},
        {"RTRIM_c", p_f_sqa_frtrim_c, utf8, "a<C3 A9>", "<A9>", "a<C3>"},
    };
    for (const auto& r : rows) check_row(r);
}

TEST_F(trim_test, trim_set_multibyte)
{
    const trim2_row rows[] = {
        // UTF-8: members are whole characters of 1 to 4 bytes.
        {"LTRIM_m", p_f_sqa_fltrim_m, utf8, "<C3 A9 C3 A9>a<C3 A9>", "<C3 A9>", "a<C3 A9>"},
        {"LTRIM_m", p_f_sqa_fltrim_m, utf8, "<E3 80 80> <F0 9F 98 80>b", "<F0 9F 98 80> <E3 80 80>",
         "b"},
        {"LTRIM_m", p_f_sqa_fltrim_m, utf8, "<E3 80 81>x", "<E3 80 80>", "<E3 80 81>x"},
        {"LTRIM_m", p_f_sqa_fltrim_m, utf8, "<C3 A9>a", "<C3>", "<C3 A9>a"},
        {"LTRIM_m", p_f_sqa_fltrim_m, utf8, "abc", "", "abc"},
        {"LTRIM_m", p_f_sqa_fltrim_m, utf8, "", "a", ""},
        // The same bytes measured differently: the set's E3 80 is cut short by
        // the end of the set, the source's E3 80 80 is whole.
        {"LTRIM_m", p_f_sqa_fltrim_m, utf8, "<E3 80 80>x", "<E3 80>", "<E3 80 80>x"},
        {"RTRIM_m", p_f_sqa_frtrim_m, utf8, "x<C3 A9>y<C3 A9>", "<C3 A9>", "x<C3 A9>y"},
        {"RTRIM_m", p_f_sqa_frtrim_m, utf8, "<C3 A9>", "<A9>", "<C3 A9>"},
        {"RTRIM_m", p_f_sqa_frtrim_m, utf8, "a<F0 9F 98 80><E3 80 80>", "<E3 80 80><F0 9F 98 80>",
         "a"},
        {"RTRIM_m", p_f_sqa_frtrim_m, utf8, "<C3 A9><C3 A9>", "<C3 A9>", ""},
        // A truncated character at the end of the value is measured to the end only.
        {"RTRIM_m", p_f_sqa_frtrim_m, utf8, "a<E3>", "<E3>", "a"},
        {"RTRIM_m", p_f_sqa_frtrim_m, utf8, "a<E3 80>", "<E3 80 80>", "a<E3 80>"},
        // Shift_JIS: 0x40 is the second byte of the full-width blank 81 40.
        {"LTRIM_m", p_f_sqa_fltrim_m, sjis, "<81 40 81 40 82 A0>a", "<81 40>", "<82 A0>a"},
        {"LTRIM_m", p_f_sqa_fltrim_m, sjis, "<81 40>a", "@", "<81 40>a"},
        {"RTRIM_m", p_f_sqa_frtrim_m, sjis, "a<81 40>", "@", "a<81 40>"},
        {"RTRIM_m", p_f_sqa_frtrim_m, sjis, "a<82 A0 81 40>@", "@<81 40>", "a<82 A0>"},
        // EUC-JP, with its three-byte characters that begin with 8F.
        {"LTRIM_m", p_f_sqa_fltrim_m, euc, "<A1 A1>a<A1 A1>", "<A1 A1>", "a<A1 A1>"},
        {"LTRIM_m", p_f_sqa_fltrim_m, euc, "<8F A1 A1>b", "<A1 A1>", "<8F A1 A1>b"},
        {"RTRIM_m", p_f_sqa_frtrim_m, euc, "b<8F A1 A1><A1 A1>", "<A1 A1 8F A1 A1>", "b"},
        // UTF-16, high byte first: a surrogate pair is one character.
        {"LTRIM_c_utf16", p_f_sqa_fltrim_c_utf16, utf8, "<00 20 00 20 00 41>", "<00 20>",
         "<00 41>"},
        {"LTRIM_c_utf16", p_f_sqa_fltrim_c_utf16, utf8, "<D8 3D DE 00 00 41>", "<D8 3D DE 00>",
         "<00 41>"},
        {"LTRIM_c_utf16", p_f_sqa_fltrim_c_utf16, utf8, "<D8 3D DE 00 00 41>", "<D8 3D>",
         "<D8 3D DE 00 00 41>"},
        {"RTRIM_c_utf16", p_f_sqa_frtrim_c_utf16, utf8, "<00 41 D8 3D DE 00>", "<D8 3D DE 00>",
         "<00 41>"},
        {"RTRIM_c_utf16", p_f_sqa_frtrim_c_utf16, utf8, "<00 41 D8 3D DE 00>", "<DE 00>",
         "<00 41 D8 3D DE 00>"},
        {"RTRIM_c_utf16", p_f_sqa_frtrim_c_utf16, utf8, "<00 41 30 00 00 20>", "<00 20 30 00>",
         "<00 41>"},
    };
    for (const auto& r : rows) check_row(r);
}

TEST_F(trim_test, trim_set_national)
{
    const trim2_row rows[] = {
        {"LTRIM_n", p_f_sqa_fltrim_n, sjis, "<81 40 81 40 82 A0>", "<81 40>", "<82 A0>"},
        {"LTRIM_n", p_f_sqa_fltrim_n, sjis, "<82 A0 81 40>", "<81 40 82 A0>", ""},
        {"LTRIM_n", p_f_sqa_fltrim_n, sjis, "<82 A0 81 40>", "", "<82 A0 81 40>"},
        // Units lie at even offsets: 81 40 straddling two units is not found.
        {"LTRIM_n", p_f_sqa_fltrim_n, sjis, "<41 81 40 42>", "<81 40>", "<41 81 40 42>"},
        // An odd last byte of the set is no unit; read past the set it would
        // pair with the byte behind it and match the source's first unit.
        {"LTRIM_n", p_f_sqa_fltrim_n, sjis, "<00 A5 00 41>", "<81 40 00>", "<00 A5 00 41>"},
        // An odd source keeps its lone last byte.
        {"LTRIM_n", p_f_sqa_fltrim_n, sjis, "<81 40 81>", "<81 40>", "<81>"},
        {"RTRIM_n", p_f_sqa_frtrim_n, sjis, "<82 A0 81 40 81 40>", "<81 40>", "<82 A0>"},
        {"RTRIM_n", p_f_sqa_frtrim_n, sjis, "<41 81 40 42>", "<40 42>", "<41 81>"},
        {"RTRIM_n", p_f_sqa_frtrim_n, sjis, "<81 40 81 40>", "<81 40>", ""},
        {"RTRIM_n", p_f_sqa_frtrim_n, sjis, "<41 81 40>", "<81 40>", "<41>"},
    };
    for (const auto& r : rows) check_row(r);
}

// The set may hold 30 bytes in the single-byte and server sets, 60 in the
// national and UTF-16 forms; one byte more is refused before the data is read.
TEST_F(trim_test, trim_set_limits)
{
    struct limit_row {
        const char* function;
        trim2_fn fn;
        int limit;
        const char* message;
    };
    const limit_row rows[] = {
        {"LTRIM_c", p_f_sqa_fltrim_c, 30, "Invalid value of 2nd argument for function LTRIM"},
        {"LTRIM_m", p_f_sqa_fltrim_m, 30, "Invalid value of 2nd argument for function LTRIM"},
        {"LTRIM_n", p_f_sqa_fltrim_n, 60, "Invalid value of 2nd argument for function LTRIM"},
        {"LTRIM_c_utf16", p_f_sqa_fltrim_c_utf16, 60,
         "Invalid value of 2nd argument for function LTRIM"},
        {"RTRIM_c", p_f_sqa_frtrim_c, 30, "Invalid value of 2nd argument for function RTRIM"},
        {"RTRIM_m", p_f_sqa_frtrim_m, 30, "Invalid value of 2nd argument for function RTRIM"},
        {"RTRIM_n", p_f_sqa_frtrim_n, 60, "Invalid value of 2nd argument for function RTRIM"},
        {"RTRIM_c_utf16", p_f_sqa_frtrim_c_utf16, 60,
         "Invalid value of 2nd argument for function RTRIM"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.function);
        auto src = str(std::string(8, '\0'));
        {
            // At the limit: a set of zero bytes trims the whole zero-filled value.
            auto set = vc(std::string(size_t(r.limit), '\0'));
            auto result = str_result(8);
            auto o = call(r.fn, {&src, &set}, result);
            EXPECT_TRUE(is_value(o));
            EXPECT_EQ(str_text(result), "");
        }
        {
            auto set = vc(std::string(size_t(r.limit + 1), '\0'));
            auto result = str_result(8);
            auto o = call(r.fn, {&src, &set}, result);
            EXPECT_TRUE(is_failure(o, r.message));
            EXPECT_EQ(std::string_view(r.message).size(), 48u);
        }
        {
            // A null source comes before the check of the set.
            auto set = vc(std::string(size_t(r.limit + 1), '\0'));
            auto result = str_result(8);
            EXPECT_TRUE(is_null(call(r.fn, {&src, &set}, result, {-1, 0})));
        }
    }
}

// ---- LTRIMS and RTRIMS ---------------------------------------------------------

TEST_F(trim_test, blanks_single_byte)
{
    const trim1_row rows[] = {
        {"LTRIMS_c", p_f_sqa_fltrims_c, utf8, "  a b  ", "a b  "},
        {"LTRIMS_c", p_f_sqa_fltrims_c, utf8, "   ", ""},
        {"LTRIMS_c", p_f_sqa_fltrims_c, utf8, "", ""},
        {"LTRIMS_c", p_f_sqa_fltrims_c, utf8, "<09 00> a", "<09 00> a"},
        {"LTRIMS_c", p_f_sqa_fltrims_c, utf8, "<40 40>a", "<40 40>a"},
        {"RTRIMS_c", p_f_sqa_frtrims_c, utf8, "  a b  ", "  a b"},
        {"RTRIMS_c", p_f_sqa_frtrims_c, utf8, "   ", ""},
        {"RTRIMS_c", p_f_sqa_frtrims_c, utf8, "", ""},
        {"RTRIMS_c", p_f_sqa_frtrims_c, utf8, "a <00>", "a <00>"},
        {"LTRIMS_c_ebcdik", p_f_sqa_fltrims_c_ebcdik, utf8, "<40 40 C1 40 C2>", "<C1 40 C2>"},
        {"LTRIMS_c_ebcdik", p_f_sqa_fltrims_c_ebcdik, utf8, "  <C1>", "  <C1>"},
        {"LTRIMS_c_ebcdik", p_f_sqa_fltrims_c_ebcdik, utf8, "<40 40>", ""},
        {"RTRIMS_c_ebcdik", p_f_sqa_frtrims_c_ebcdik, utf8, "<C1 40 C2 40 40>", "<C1 40 C2>"},
        {"RTRIMS_c_ebcdik", p_f_sqa_frtrims_c_ebcdik, utf8, "<C1>  ", "<C1>  "},
        {"RTRIMS_c_ebcdik", p_f_sqa_frtrims_c_ebcdik, utf8, "", ""},
        // Runs of blanks about eight bytes long, the size of a machine word.
        {"LTRIMS_c", p_f_sqa_fltrims_c, utf8, "        x", "x"},
        {"LTRIMS_c", p_f_sqa_fltrims_c, utf8, "       x ", "x "},
        {"LTRIMS_c", p_f_sqa_fltrims_c, utf8, "         x", "x"},
        {"LTRIMS_c", p_f_sqa_fltrims_c, utf8, "                 ", ""},
        {"LTRIMS_c", p_f_sqa_fltrims_c, utf8, "        <00>       ", "<00>       "},
        {"RTRIMS_c", p_f_sqa_frtrims_c, utf8, "x        ", "x"},
        {"RTRIMS_c", p_f_sqa_frtrims_c, utf8, " x       ", " x"},
        {"RTRIMS_c", p_f_sqa_frtrims_c, utf8, "x                ", "x"},
        {"RTRIMS_c", p_f_sqa_frtrims_c, utf8, "        ", ""},
        {"RTRIMS_c", p_f_sqa_frtrims_c, utf8, "         <00>        ", "         <00>"},
        {"LTRIMS_c_ebcdik", p_f_sqa_fltrims_c_ebcdik, utf8, "<40 40 40 40 40 40 40 40 40 C1>",
         "<C1>"},
        {"LTRIMS_c_ebcdik", p_f_sqa_fltrims_c_ebcdik, utf8, "<40 40 40 40 40 40 40 C1 40>",
         "<C1 40>"},
        {"RTRIMS_c_ebcdik", p_f_sqa_frtrims_c_ebcdik, utf8, "<C1 40 40 40 40 40 40 40 40 40>",
         "<C1>"},
        {"RTRIMS_c_ebcdik", p_f_sqa_frtrims_c_ebcdik, utf8, "<40 C1 40 40 40 40 40 40 40>",
         "<40 C1>"},
    };
    for (const auto& r : rows) check_row(r);
}

// The bytes behind the actual length are no part of the value, even when they
// are blanks that would extend a run.
TEST_F(trim_test, blanks_behind_the_value_are_not_read)
{
    struct row {
        const char* function;
        trim1_fn fn;
        const char* value;
        char blank;
        const char* expected;
    };
    const row rows[] = {
        {"LTRIMS_c", p_f_sqa_fltrims_c, "       ", ' ', ""},
        {"LTRIMS_c", p_f_sqa_fltrims_c, "      x", ' ', "x"},
        {"RTRIMS_c", p_f_sqa_frtrims_c, "xy       ", ' ', "xy"},
        {"RTRIMS_c", p_f_sqa_frtrims_c, "xy      ", ' ', "xy"},
        {"LTRIMS_c_ebcdik", p_f_sqa_fltrims_c_ebcdik, "<40 40 40 40 40 40 40>", '\x40', ""},
        {"RTRIMS_c_ebcdik", p_f_sqa_frtrims_c_ebcdik, "xy<40 40 40 40 40 40 40>", '\x40', "xy"},
    };
    for (const auto& r : rows) {
        std::string value = b(r.value);
        SCOPED_TRACE(std::string(r.function) + " of " + show(value));
        for (int behind : {1, 7, 8, 20}) {
            auto s = str_head(int16_t(value.size() + size_t(behind)), int16_t(value.size()),
                              value + std::string(size_t(behind), r.blank));
            auto result = str_result(40);
            EXPECT_TRUE(is_value(call(r.fn, {&s}, result)));
            EXPECT_EQ(show(str_text(result)), show(b(r.expected))) << behind << " blanks behind";
        }
    }
}

TEST_F(trim_test, blanks_multibyte)
{
    const trim1_row rows[] = {
        // UTF-8: 0x20 and U+3000 (E3 80 80), in any mixture.
        {"LTRIMS_m", p_f_sqa_fltrims_m, utf8, " <E3 80 80> <E3 80 80>x ", "x "},
        {"LTRIMS_m", p_f_sqa_fltrims_m, utf8, "<E3 80 81>x", "<E3 80 81>x"},
        {"LTRIMS_m", p_f_sqa_fltrims_m, utf8, "<81 40>x", "<81 40>x"},
        {"RTRIMS_m", p_f_sqa_frtrims_m, utf8, " x<E3 80 80> <E3 80 80>", " x"},
        {"RTRIMS_m", p_f_sqa_frtrims_m, utf8, "x<E3 80>", "x<E3 80>"},
        {"RTRIMS_m", p_f_sqa_frtrims_m, utf8, "<E3 80 80> ", ""},
        // Shift_JIS: 0x20 and 81 40. A character whose second byte is 0x20 or
        // 0x40 is no blank, so RTRIMS may not walk back byte by byte.
        {"LTRIMS_m", p_f_sqa_fltrims_m, sjis, " <81 40> <81 40>x", "x"},
        {"LTRIMS_m", p_f_sqa_fltrims_m, sjis, "<81 41>x", "<81 41>x"},
        {"LTRIMS_m", p_f_sqa_fltrims_m, sjis, "<E3 80 80>x", "<E3 80 80>x"},
        {"RTRIMS_m", p_f_sqa_frtrims_m, sjis, "x <81 40> ", "x"},
        {"RTRIMS_m", p_f_sqa_frtrims_m, sjis, "a<83 20>", "a<83 20>"},
        {"RTRIMS_m", p_f_sqa_frtrims_m, sjis, "a<83 81 40>", "a<83 81 40>"},
        // EUC-JP: 0x20 and A1 A1; 81 40 are two single bytes there.
        {"LTRIMS_m", p_f_sqa_fltrims_m, euc, "<A1 A1> <A1 A1>x", "x"},
        {"LTRIMS_m", p_f_sqa_fltrims_m, euc, "<81 40>x", "<81 40>x"},
        {"LTRIMS_m", p_f_sqa_fltrims_m, 0, "<A1 A1>x", "x"},
        {"RTRIMS_m", p_f_sqa_frtrims_m, euc, "x<A1 A1> ", "x"},
        {"RTRIMS_m", p_f_sqa_frtrims_m, euc, "x<8F A1 A1>", "x<8F A1 A1>"},
        // UTF-16: the host's blank 00 20 and the ideographic space 30 00.
        {"LTRIMS_c_utf16", p_f_sqa_fltrims_c_utf16, utf8, "<00 20 30 00 00 20 00 41 00 20>",
         "<00 41 00 20>"},
        {"LTRIMS_c_utf16", p_f_sqa_fltrims_c_utf16, utf8, "<20 00 00 41>", "<20 00 00 41>"},
        {"RTRIMS_c_utf16", p_f_sqa_frtrims_c_utf16, utf8, "<00 20 00 41 30 00 00 20>",
         "<00 20 00 41>"},
        {"RTRIMS_c_utf16", p_f_sqa_frtrims_c_utf16, utf8, "<00 41 D8 00 00 20>",
         "<00 41 D8 00 00 20>"},
        {"RTRIMS_c_utf16", p_f_sqa_frtrims_c_utf16, utf8, "<30 00 00 20>", ""},
        // National data: the host's national blank follows the server's set.
        {"LTRIMS_n", p_f_sqa_fltrims_n, sjis, "<81 40 81 40 82 A0 81 40>", "<82 A0 81 40>"},
        {"LTRIMS_n", p_f_sqa_fltrims_n, sjis, "<41 81 40 42>", "<41 81 40 42>"},
        {"LTRIMS_n", p_f_sqa_fltrims_n, euc, "<A1 A1 A1 A2>", "<A1 A2>"},
        {"LTRIMS_n", p_f_sqa_fltrims_n, utf8, "<30 00 00 20>", "<00 20>"},
        {"LTRIMS_n", p_f_sqa_fltrims_n, sjis, "<81 40 81>", "<81>"},
        {"RTRIMS_n", p_f_sqa_frtrims_n, sjis, "<81 40 82 A0 81 40 81 40>", "<81 40 82 A0>"},
        {"RTRIMS_n", p_f_sqa_frtrims_n, euc, "<A1 A2 A1 A1>", "<A1 A2>"},
        {"RTRIMS_n", p_f_sqa_frtrims_n, utf8, "<30 00 30 00>", ""},
        {"RTRIMS_n", p_f_sqa_frtrims_n, sjis, "<41 81 40>", "<41>"},
    };
    for (const auto& r : rows) check_row(r);
}

// ---- LTRIMSTR and RTRIMSTR --------------------------------------------------------

TEST_F(trim_test, repeated_string_single_byte)
{
    const trim2_row rows[] = {
        {"LTRIMSTR_c", p_f_sqa_fltrimstr_c, utf8, "ababx", "ab", "x"},
        {"LTRIMSTR_c", p_f_sqa_fltrimstr_c, utf8, "abab", "ab", ""},
        {"LTRIMSTR_c", p_f_sqa_fltrimstr_c, utf8, "aaa", "aa", "a"},
        {"LTRIMSTR_c", p_f_sqa_fltrimstr_c, utf8, "ab", "abc", "ab"},
        {"LTRIMSTR_c", p_f_sqa_fltrimstr_c, utf8, "abab", "", "abab"},
        {"LTRIMSTR_c", p_f_sqa_fltrimstr_c, utf8, "", "ab", ""},
        {"LTRIMSTR_c", p_f_sqa_fltrimstr_c, utf8, "xabab", "ab", "xabab"},
        {"RTRIMSTR_c", p_f_sqa_frtrimstr_c, utf8, "xabab", "ab", "x"},
        {"RTRIMSTR_c", p_f_sqa_frtrimstr_c, utf8, "abab", "ab", ""},
        {"RTRIMSTR_c", p_f_sqa_frtrimstr_c, utf8, "aaa", "aa", "a"},
        {"RTRIMSTR_c", p_f_sqa_frtrimstr_c, utf8, "abaab", "ab", "aba"},
        {"RTRIMSTR_c", p_f_sqa_frtrimstr_c, utf8, "ab", "xab", "ab"},
        {"RTRIMSTR_c", p_f_sqa_frtrimstr_c, utf8, "abab", "", "abab"},
        {"RTRIMSTR_c", p_f_sqa_frtrimstr_c, utf8, "", "", ""},
        // Single-byte data is bytes: any offset may be cut.
        {"RTRIMSTR_c", p_f_sqa_frtrimstr_c, sjis, "<81 40>", "@", "<81>"},
        {"LTRIMSTR_c", p_f_sqa_fltrimstr_c, sjis, "<81 40>", "<81>", "@"},
    };
    for (const auto& r : rows) check_row(r);
}

// In the multibyte and national forms a cut is made only on a character
// boundary of s: a match that would split a character stops the trimming.
TEST_F(trim_test, repeated_string_keeps_characters_whole)
{
    const trim2_row rows[] = {
        // Shift_JIS: @ is the second byte of the full-width blank 81 40.
        {"RTRIMSTR_m", p_f_sqa_frtrimstr_m, sjis, "<81 40>", "@", "<81 40>"},
        {"RTRIMSTR_m", p_f_sqa_frtrimstr_m, sjis, "a@@", "@", "a"},
        {"RTRIMSTR_m", p_f_sqa_frtrimstr_m, sjis, "<81 40 81 40>@", "@", "<81 40 81 40>"},
        {"RTRIMSTR_m", p_f_sqa_frtrimstr_m, sjis, "x<81 40 81 40>", "<81 40>", "x"},
        {"RTRIMSTR_m", p_f_sqa_frtrimstr_m, sjis, "<81 40 81 40>", "<40 81 40>", "<81 40 81 40>"},
        {"LTRIMSTR_m", p_f_sqa_fltrimstr_m, sjis, "<81 40>x", "<81>", "<81 40>x"},
        {"LTRIMSTR_m", p_f_sqa_fltrimstr_m, sjis, "<81 40 81 40>x", "<81 40>", "x"},
        {"LTRIMSTR_m", p_f_sqa_fltrimstr_m, sjis, "<81 40 81 40 81>x", "<81 40 81>",
         "<81 40 81 40 81>x"},
        {"LTRIMSTR_m", p_f_sqa_fltrimstr_m, sjis, "@@<81 40>", "@", "<81 40>"},
        // UTF-8.
        {"RTRIMSTR_m", p_f_sqa_frtrimstr_m, utf8, "<C3 A9>", "<A9>", "<C3 A9>"},
        {"RTRIMSTR_m", p_f_sqa_frtrimstr_m, utf8, "a<C3 A9 C3 A9>", "<C3 A9>", "a"},
        {"RTRIMSTR_m", p_f_sqa_frtrimstr_m, utf8, "<E3 80 80 80 80>", "<80 80>", "<E3 80 80>"},
        {"LTRIMSTR_m", p_f_sqa_fltrimstr_m, utf8, "<C3 A9 C3 A9> a", "<C3 A9>", " a"},
        {"LTRIMSTR_m", p_f_sqa_fltrimstr_m, utf8, "<C3 A9>a", "<C3>", "<C3 A9>a"},
        {"LTRIMSTR_m", p_f_sqa_fltrimstr_m, utf8, "abab", "ab", ""},
        {"LTRIMSTR_m", p_f_sqa_fltrimstr_m, utf8, "ab", "abc", "ab"},
        {"RTRIMSTR_m", p_f_sqa_frtrimstr_m, utf8, "abab", "", "abab"},
        // A truncated character at the end is one character up to the end.
        {"RTRIMSTR_m", p_f_sqa_frtrimstr_m, utf8, "ab<E3 80>", "<80>", "ab<E3 80>"},
        {"RTRIMSTR_m", p_f_sqa_frtrimstr_m, utf8, "ab<E3 80>", "<E3 80>", "ab"},
        // EUC-JP.
        {"RTRIMSTR_m", p_f_sqa_frtrimstr_m, euc, "<A1 A1 A1 A1>", "<A1 A1>", ""},
        {"RTRIMSTR_m", p_f_sqa_frtrimstr_m, euc, "<8F A1 A1>", "<A1 A1>", "<8F A1 A1>"},
        {"LTRIMSTR_m", p_f_sqa_fltrimstr_m, euc, "<A1 A1 A1 A1>", "<A1>", "<A1 A1 A1 A1>"},
        // National data: cuts only at even offsets.
        {"LTRIMSTR_n", p_f_sqa_fltrimstr_n, sjis, "<81 40 81 40>x<00>", "<81 40>", "x<00>"},
        {"LTRIMSTR_n", p_f_sqa_fltrimstr_n, sjis, "<81 81 81 81>", "<81>", "<81 81 81 81>"},
        {"LTRIMSTR_n", p_f_sqa_fltrimstr_n, sjis, "<81 81 81 81>", "<81 81>", ""},
        {"LTRIMSTR_n", p_f_sqa_fltrimstr_n, sjis, "<81 40 81 40 81 40>", "<81 40 81 40>",
         "<81 40>"},
        {"RTRIMSTR_n", p_f_sqa_frtrimstr_n, sjis, "<41 81 40 42>", "<40 42>", "<41 81>"},
        {"RTRIMSTR_n", p_f_sqa_frtrimstr_n, sjis, "<41 81 40 42>", "<81 40 42>", "<41 81 40 42>"},
        {"RTRIMSTR_n", p_f_sqa_frtrimstr_n, sjis, "<00 41 00 41>", "<00 41>", ""},
        {"RTRIMSTR_n", p_f_sqa_frtrimstr_n, sjis, "<00 41>", "<00 41 00>", "<00 41>"},
    };
    for (const auto& r : rows) check_row(r);
}

// ---- Every entry point: nulls, malformed heads, small result areas -----------------

struct entry {
    const char* name;
    const char* function; // the name in the messages
    trim1_fn one;
    trim2_fn two;
};

const entry all_entries[] = {
    {"LTRIM_c", "LTRIM", nullptr, p_f_sqa_fltrim_c},
    {"LTRIM_m", "LTRIM", nullptr, p_f_sqa_fltrim_m},
    {"LTRIM_c_utf16", "LTRIM", nullptr, p_f_sqa_fltrim_c_utf16},
    {"LTRIM_n", "LTRIM", nullptr, p_f_sqa_fltrim_n},
    {"RTRIM_c", "RTRIM", nullptr, p_f_sqa_frtrim_c},
    {"RTRIM_m", "RTRIM", nullptr, p_f_sqa_frtrim_m},
    {"RTRIM_c_utf16", "RTRIM", nullptr, p_f_sqa_frtrim_c_utf16},
    {"RTRIM_n", "RTRIM", nullptr, p_f_sqa_frtrim_n},
    {"LTRIMS_c", "LTRIMS", p_f_sqa_fltrims_c, nullptr},
    {"LTRIMS_c_ebcdik", "LTRIMS", p_f_sqa_fltrims_c_ebcdik, nullptr},
    {"LTRIMS_c_utf16", "LTRIMS", p_f_sqa_fltrims_c_utf16, nullptr},
    {"LTRIMS_m", "LTRIMS", p_f_sqa_fltrims_m, nullptr},
    {"LTRIMS_n", "LTRIMS", p_f_sqa_fltrims_n, nullptr},
    {"RTRIMS_c", "RTRIMS", p_f_sqa_frtrims_c, nullptr},
    {"RTRIMS_c_ebcdik", "RTRIMS", p_f_sqa_frtrims_c_ebcdik, nullptr},
    {"RTRIMS_c_utf16", "RTRIMS", p_f_sqa_frtrims_c_utf16, nullptr},
    {"RTRIMS_m", "RTRIMS", p_f_sqa_frtrims_m, nullptr},
    {"RTRIMS_n", "RTRIMS", p_f_sqa_frtrims_n, nullptr},
    {"LTRIMSTR_c", "LTRIMSTR", nullptr, p_f_sqa_fltrimstr_c},
    {"LTRIMSTR_m", "LTRIMSTR", nullptr, p_f_sqa_fltrimstr_m},
    {"LTRIMSTR_n", "LTRIMSTR", nullptr, p_f_sqa_fltrimstr_n},
    {"RTRIMSTR_c", "RTRIMSTR", nullptr, p_f_sqa_frtrimstr_c},
    {"RTRIMSTR_m", "RTRIMSTR", nullptr, p_f_sqa_frtrimstr_m},
    {"RTRIMSTR_n", "RTRIMSTR", nullptr, p_f_sqa_frtrimstr_n},
};

outcome call_entry(const entry& e, area& s, area& arg, area& result, std::vector<sqa_ind> inds)
{
    if (e.one) {
        inds.resize(1);
        return call(e.one, {&s}, result, inds);
    }
    return call(e.two, {&s, &arg}, result, inds);
}

TEST_F(trim_test, null_arguments_give_null_results)
{
    for (const auto& e : all_entries) {
        SCOPED_TRACE(e.name);
        auto s = str("  ab  ");
        auto arg = vc("a");
        for (sqa_ind null : {sqa_ind(-1), sqa_ind(-2), sqa_ind(-32768)}) {
            auto result = str_result(6);
            EXPECT_TRUE(is_null(call_entry(e, s, arg, result, {null, 0})));
            EXPECT_EQ(result.content(), str_result(6).content()) << "result written";
            if (e.two) {
                auto r2 = str_result(6);
                EXPECT_TRUE(is_null(call_entry(e, s, arg, r2, {0, null})));
            }
        }
        // A positive indicator is a value.
        auto result = str_result(6);
        EXPECT_TRUE(is_value(call_entry(e, s, arg, result, {1, 1})));
    }
}

// A source head that does not describe its area is read within what the
// defined length allows: a negative actual length as an empty value, one above
// the defined length as the defined length, a negative defined length as 0. A
// negative trim-set or trim-string length reads as empty. Results are checked
// against those readings, so a read past the bytes would show.
TEST_F(trim_test, malformed_heads_stay_inside_the_areas)
{
    for (const auto& e : all_entries) {
        SCOPED_TRACE(e.name);
        for (unsigned short cs : {utf8, sjis, euc}) {
            SCOPED_TRACE(charset_name(cs));
            sqa_host_set_server_charset(cs);
            auto arg = vc("z");
            {
                auto s = str_head(8, -4, "zzzzzzzz");
                auto result = str_result(8);
                EXPECT_TRUE(is_value(call_entry(e, s, arg, result, {})));
                EXPECT_EQ(str_text(result), "");
            }
            {
                auto s = str_head(-6, 3, "zab");
                auto result = str_result(8);
                EXPECT_TRUE(is_value(call_entry(e, s, arg, result, {})));
                EXPECT_EQ(str_text(result), "");
            }
            {
                // Actual length 30 over a defined length of 4: only "ab<E3 80>"
                // exists, ending in a character cut short.
                auto s = str_head(4, 30, b("ab<E3 80>zzzzzzzzzzzzzzzzzzzzzzzzzz"));
                auto result = str_result(40);
                EXPECT_TRUE(is_value(call_entry(e, s, arg, result, {})));
                std::string kept = str_text(result);
                EXPECT_LE(kept.size(), 4u) << show(kept);
                EXPECT_EQ(kept.find('z'), std::string::npos) << show(kept);
            }
            if (e.two) {
                auto s = str("zzab");
                auto bad = vc_head(-1, "zz");
                auto result = str_result(4);
                EXPECT_TRUE(is_value(call_entry(e, s, bad, result, {})));
                EXPECT_EQ(str_text(result), "zzab");
            }
        }
    }
}

// No function here checks a capacity of its own, but none writes past the
// defined length of its result: a result too small for the kept part fails.
TEST_F(trim_test, result_area_too_small)
{
    for (const auto& e : all_entries) {
        SCOPED_TRACE(e.name);
        auto s = str("abcdef"); // nothing of it is trimmed
        auto arg = vc("z");
        std::string message =
            std::string("Result data too long for returned data type in function ") + e.function;
        for (int capacity : {5, 0, -3}) {
            auto result = str_result(capacity);
            EXPECT_TRUE(is_failure(call_entry(e, s, arg, result, {}), message)) << capacity;
        }
        auto exact = str_result(6);
        EXPECT_TRUE(is_value(call_entry(e, s, arg, exact, {})));
        EXPECT_EQ(str_text(exact), "abcdef");
    }
}

// ---- Randomised comparison with a code-point reference -----------------------------

// A plain reference on code points: strip the leading or trailing members.
std::u32string strip_leading(const std::u32string& s, const std::u32string& set)
{
    size_t i = 0;
    while (i < s.size() && set.find(s[i]) != std::u32string::npos) ++i;
    return s.substr(i);
}

std::u32string strip_trailing(const std::u32string& s, const std::u32string& set)
{
    size_t n = s.size();
    while (n > 0 && set.find(s[n - 1]) != std::u32string::npos) --n;
    return s.substr(0, n);
}

std::string encode_utf8(const std::u32string& s) { return sqatest::utf8_encode(s); }

std::string encode_bytes(const std::u32string& s)
{
    std::string out;
    for (char32_t c : s) out += char(c);
    return out;
}

std::string call_trim(trim2_fn fn, const std::string& s, const std::string& set)
{
    auto src = str(s);
    auto arg = vc(set);
    auto result = str_result(int(s.size()));
    auto o = call(fn, {&src, &arg}, result);
    if (!is_value(o)) return "<failed>";
    return str_text(result);
}

std::string call_trims(trim1_fn fn, const std::string& s)
{
    auto src = str(s);
    auto result = str_result(int(s.size()));
    auto o = call(fn, {&src}, result);
    if (!is_value(o)) return "<failed>";
    return str_text(result);
}

// Random strings of 1- to 4-byte UTF-8 characters, chosen so that blanks, set
// members and characters that share leading bytes with them meet often.
TEST_F(trim_test, multibyte_forms_match_a_code_point_reference)
{
    const char32_t pool[] = {U' ',          U'a',          U'b',      U'@',      U'\u00E9',
                             U'\u00C3',     U'\u3000',     U'\u3001', U'\u3042', U'\u00A0',
                             U'\U0001F600', U'\U0001F601', U'\u0080'};
    const std::u32string blanks = U" \u3000";
    std::mt19937 rng(20240305);
    auto pick = [&] { return pool[rng() % std::size(pool)]; };
    for (int iteration = 0; iteration < 4000; ++iteration) {
        std::u32string s, set;
        int edge = int(rng() % 5);
        for (int k = int(rng() % 12); k > 0; --k) s += pick();
        for (int k = 0; k < edge; ++k) s.insert(s.begin(), (rng() & 1) ? U' ' : U'\u3000');
        for (int k = 0; k < edge; ++k) s += (rng() & 1) ? U' ' : U'\u3000';
        // Sets of up to 30 bytes.
        for (int k = int(rng() % 8); k > 0; --k) {
            std::u32string next = set + pick();
            if (encode_utf8(next).size() > 30) break;
            set = next;
        }
        std::string s8 = encode_utf8(s), set8 = encode_utf8(set);
        SCOPED_TRACE("s " + show(s8) + ", set " + show(set8));
        EXPECT_EQ(show(call_trim(p_f_sqa_fltrim_m, s8, set8)),
                  show(encode_utf8(strip_leading(s, set))));
        EXPECT_EQ(show(call_trim(p_f_sqa_frtrim_m, s8, set8)),
                  show(encode_utf8(strip_trailing(s, set))));
        EXPECT_EQ(show(call_trims(p_f_sqa_fltrims_m, s8)),
                  show(encode_utf8(strip_leading(s, blanks))));
        EXPECT_EQ(show(call_trims(p_f_sqa_frtrims_m, s8)),
                  show(encode_utf8(strip_trailing(s, blanks))));
        if (HasFailure()) break;
    }
}

// Random byte strings, every byte a character, blanks and set bytes frequent.
TEST_F(trim_test, single_byte_forms_match_a_code_point_reference)
{
    std::mt19937 rng(19700101);
    auto pick = [&]() -> char32_t {
        unsigned r = rng() % 4;
        return r == 0 ? U' ' : r == 1 ? char32_t(rng() % 4 + 'a') : char32_t(rng() % 256);
    };
    for (int iteration = 0; iteration < 4000; ++iteration) {
        std::u32string s, set;
        for (int k = int(rng() % 40); k > 0; --k) s += pick();
        s = std::u32string(rng() % 20, U' ') + s + std::u32string(rng() % 20, U' ');
        for (int k = int(rng() % 31); k > 0; --k) set += pick();
        std::string sb = encode_bytes(s), setb = encode_bytes(set);
        SCOPED_TRACE("s " + show(sb) + ", set " + show(setb));
        EXPECT_EQ(show(call_trim(p_f_sqa_fltrim_c, sb, setb)),
                  show(encode_bytes(strip_leading(s, set))));
        EXPECT_EQ(show(call_trim(p_f_sqa_frtrim_c, sb, setb)),
                  show(encode_bytes(strip_trailing(s, set))));
        EXPECT_EQ(show(call_trims(p_f_sqa_fltrims_c, sb)),
                  show(encode_bytes(strip_leading(s, U" "))));
        EXPECT_EQ(show(call_trims(p_f_sqa_frtrims_c, sb)),
                  show(encode_bytes(strip_trailing(s, U" "))));
        if (HasFailure()) break;
    }
}

} // namespace
