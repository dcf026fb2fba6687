// ISDIGITS, ISDBLBYTES, ISSINGLEBYTES, ASCII and CHR through the call harness,
// with Shift_JIS, UTF-8 and EUC-JP data chosen by the host's server character
// set. Texts write bytes that are not plain ASCII as hex in angle brackets:
// "1<82 50>" is the bytes 31 82 50.
#include "harness.hpp"

#include <climits>
#include <string>
#include <string_view>

using namespace sqatest;

namespace {

using test_fn = void (*)(const sqa_varchar*, int32_t*, const sqa_ind*, sqa_ind*, char*, void*,
                         void*, sqa_message*);
using string_test_fn = void (*)(const sqa_string*, int32_t*, const sqa_ind*, sqa_ind*, char*, void*,
                                void*, sqa_message*);

constexpr unsigned short utf8 = charset_utf8;
constexpr unsigned short sjis = charset_sjis;
constexpr unsigned short euc = charset_eucjp;

// "a<81 40>b" -> the bytes 61 81 40 62.
std::string b(std::string_view text) { return text_bytes(text); }

std::string repeat(std::string_view piece, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

const char* isdigits_message = "Invalid value of 1st argument for function ISDIGITS";

class char_tests_test : public host_test {};

// ---- ISDIGITS -----------------------------------------------------------------

TEST_F(char_tests_test, isdigits)
{
    struct row {
        const char* form;
        test_fn fn;
        unsigned short charset;
        std::string text;
        int expected;
    };
    const row rows[] = {
        {"_c", p_f_sqa_fisdigits_c, utf8, "", 0},
        {"_c", p_f_sqa_fisdigits_c, utf8, "0123", 1},
        {"_c", p_f_sqa_fisdigits_c, utf8, "9", 1},
        {"_c", p_f_sqa_fisdigits_c, utf8, "12a4", 0},
        {"_c", p_f_sqa_fisdigits_c, utf8, "12 ", 0},
        {"_c", p_f_sqa_fisdigits_c, utf8, " 12", 0},
        {"_c", p_f_sqa_fisdigits_c, utf8, "-1", 0},
        {"_c", p_f_sqa_fisdigits_c, utf8, "+1", 0},
        {"_c", p_f_sqa_fisdigits_c, utf8, "1.5", 0},
        {"_c", p_f_sqa_fisdigits_c, utf8, "/", 0}, // 0x2F, just below '0'
        {"_c", p_f_sqa_fisdigits_c, utf8, ":", 0}, // 0x3A, just above '9'
        {"_c", p_f_sqa_fisdigits_c, utf8, b("<F1 F2>"), 0},
        {"_c", p_f_sqa_fisdigits_c, utf8, b("<B2 B3>"), 0}, // superscripts in Latin-1
        {"_c", p_f_sqa_fisdigits_c, utf8, b("1<00>"), 0},
        {"_c", p_f_sqa_fisdigits_c, utf8, std::string(60, '7'), 1},
        {"_c_ebcdik", p_f_sqa_fisdigits_c_ebcdik, utf8, b("<F1 F2>"), 1},
        {"_c_ebcdik", p_f_sqa_fisdigits_c_ebcdik, utf8, b("<F0 F9>"), 1},
        {"_c_ebcdik", p_f_sqa_fisdigits_c_ebcdik, utf8, "12", 0},
        {"_c_ebcdik", p_f_sqa_fisdigits_c_ebcdik, utf8, b("<EF>"), 0},
        {"_c_ebcdik", p_f_sqa_fisdigits_c_ebcdik, utf8, b("<FA>"), 0},
        {"_c_ebcdik", p_f_sqa_fisdigits_c_ebcdik, utf8, b("<F1 40>"), 0},
        {"_c_ebcdik", p_f_sqa_fisdigits_c_ebcdik, utf8, "", 0},
        {"_c_ebcdik", p_f_sqa_fisdigits_c_ebcdik, utf8, std::string(60, '\xF5'), 1},
        // Multibyte: a one-byte character is a digit by the byte; a longer one
        // when its second byte is 4F to 58, as in Shift_JIS 82 4F to 82 58.
        {"_m", p_f_sqa_fisdigits_m, sjis, b("<82 4F 82 50 82 58>"), 1},
        {"_m", p_f_sqa_fisdigits_m, sjis, b("1<82 50>2"), 1},
        {"_m", p_f_sqa_fisdigits_m, sjis, b("<83 4F>"), 1},
        {"_m", p_f_sqa_fisdigits_m, sjis, b("<82 4E>"), 0},
        {"_m", p_f_sqa_fisdigits_m, sjis, b("<82 59>"), 0},
        {"_m", p_f_sqa_fisdigits_m, sjis, b("<82 A0>"), 0},
        {"_m", p_f_sqa_fisdigits_m, sjis, b("12a"), 0},
        {"_m", p_f_sqa_fisdigits_m, sjis, "", 0},
        // A lead byte cut off by the end of the value is a one-byte character.
        {"_m", p_f_sqa_fisdigits_m, sjis, b("1<82>"), 0},
        {"_m", p_f_sqa_fisdigits_m, sjis, repeat(b("<82 55>"), 30), 1},
        // In UTF-8 the byte 50 is a character of its own, not a second byte.
        {"_m", p_f_sqa_fisdigits_m, utf8, b("<50>"), 0},
        {"_m", p_f_sqa_fisdigits_m, utf8, b("<EF BC 91>"), 0}, // U+FF11, full-width 1
        {"_m", p_f_sqa_fisdigits_m, utf8, "2024", 1},
        {"_m", p_f_sqa_fisdigits_m, euc, b("<A3 B1>"), 0},
        {"_m", p_f_sqa_fisdigits_m, euc, b("<8F 50 A1>7"), 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("ISDIGITS") + r.form + " (" + charset_name(r.charset) + ") of " +
                     hex(to_bytes(r.text)));
        sqa_host_set_server_charset(r.charset);
        auto s = vc(r.text);
        auto result = i32(-7);
        EXPECT_TRUE(is_value(call(r.fn, {&s}, result)));
        EXPECT_EQ(as_int(result), r.expected);
    }
}

// 60 bytes are accepted, 61 refused whatever they hold; a null argument comes
// before the check; a negative length reads as an empty value.
TEST_F(char_tests_test, isdigits_length_limit)
{
    sqa_host_set_server_charset(sjis);
    const std::pair<const char*, test_fn> forms[] = {
        {"_c", p_f_sqa_fisdigits_c},
        {"_c_ebcdik", p_f_sqa_fisdigits_c_ebcdik},
        {"_m", p_f_sqa_fisdigits_m},
    };
    for (const auto& [form, fn] : forms) {
        SCOPED_TRACE(form);
        for (const std::string& text : {std::string(61, '1'), std::string(61, '\xF1'),
                                        repeat(b("<82 50>"), 30) + "1", std::string(200, 'x')}) {
            auto s = vc(text);
            auto result = i32(-7);
            EXPECT_TRUE(is_failure(call(fn, {&s}, result), isdigits_message))
                << hex(to_bytes(text));
            auto null_result = i32(-7);
            EXPECT_TRUE(is_null(call(fn, {&s}, null_result, {-1})));
        }
        auto negative = vc_head(-3, "111");
        auto result = i32(-7);
        EXPECT_TRUE(is_value(call(fn, {&negative}, result)));
        EXPECT_EQ(as_int(result), 0);
    }
    EXPECT_EQ(std::string_view(isdigits_message).size(), 51u);
}

// ---- ISDBLBYTES and ISSINGLEBYTES ------------------------------------------------

TEST_F(char_tests_test, double_and_single_byte_tests)
{
    struct row {
        unsigned short charset;
        const char* text;
        int double_bytes;
        int single_bytes;
    };
    const row rows[] = {
        {sjis, "", 1, 1},
        {sjis, "abc", 0, 1},
        {sjis, "<82 A0 81 40>", 1, 0},
        {sjis, "<82 A0>a", 0, 0},
        {sjis, "a<82 A0>", 0, 0},
        {sjis, "<B1>", 0, 1},       // half-width katakana is one byte in Shift_JIS
        {sjis, "<82 A0 82>", 0, 0}, // the lead byte cut off at the end counts as one byte
        {utf8, "<E3 81 82 F0 9F 98 80>", 1, 0},
        {utf8, "<C3 A9>e", 0, 0},
        {utf8, "plain", 0, 1},
        {utf8, "", 1, 1},
        {euc, "<A4 A2 8E B1>", 1, 0}, // 8E B1: half-width katakana, two bytes in EUC-JP
        {euc, "<8F A1 A1>", 1, 0},
        {euc, "<81 40>", 0, 1},
    };
    for (const auto& r : rows) {
        std::string text = b(r.text);
        SCOPED_TRACE(std::string(charset_name(r.charset)) + " " + hex(to_bytes(text)));
        sqa_host_set_server_charset(r.charset);
        auto s = str(text, int(text.size()) + 2);
        auto dbl = i32(-7), single = i32(-7);
        EXPECT_TRUE(is_value(call(p_f_sqa_fisdblbytes, {&s}, dbl)));
        EXPECT_TRUE(is_value(call(p_f_sqa_fissinglebytes, {&s}, single)));
        EXPECT_EQ(as_int(dbl), r.double_bytes) << "ISDBLBYTES";
        EXPECT_EQ(as_int(single), r.single_bytes) << "ISSINGLEBYTES";
    }
}

// Heads that do not describe their area: the value is read within the defined
// length, so the single byte behind it cannot change the answer.
TEST_F(char_tests_test, double_and_single_byte_tests_on_malformed_heads)
{
    sqa_host_set_server_charset(sjis);
    struct row {
        const char* what;
        int16_t defined, actual;
        const char* data;
        int double_bytes, single_bytes;
    };
    const row rows[] = {
        {"negative actual length reads as empty", 4, -2, "abcd", 1, 1},
        {"negative defined length reads as 0", -4, 2, "ab", 1, 1},
        {"actual above defined reads as defined", 2, 40, "<82 A0>abc", 1, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        auto s = str_head(r.defined, r.actual, b(r.data));
        auto dbl = i32(-7), single = i32(-7);
        EXPECT_TRUE(is_value(call(p_f_sqa_fisdblbytes, {&s}, dbl)));
        EXPECT_TRUE(is_value(call(p_f_sqa_fissinglebytes, {&s}, single)));
        EXPECT_EQ(as_int(dbl), r.double_bytes);
        EXPECT_EQ(as_int(single), r.single_bytes);
    }
}

// ---- ASCII and CHR --------------------------------------------------------------

TEST_F(char_tests_test, ascii)
{
    struct row {
        const char* data;
        int expected;
    };
    const row rows[] = {{"A", 65},     {"<C1>", 193}, {"<00>x", 0},
                        {"<FF>", 255}, {"abc", 97},   {"<E3 81 82>", 0xE3}};
    for (const auto& r : rows) {
        std::string text = b(r.data);
        SCOPED_TRACE(hex(to_bytes(text)));
        auto s = str(text);
        auto result = i32(-7);
        EXPECT_TRUE(is_value(call(p_f_sqa_fascii, {&s}, result)));
        EXPECT_EQ(as_int(result), r.expected);
    }
}

// An empty value gives a null result and no message; so do heads that leave no
// byte of the value.
TEST_F(char_tests_test, ascii_of_nothing_is_null)
{
    struct row {
        const char* what;
        int16_t defined, actual;
        const char* data;
    };
    const row rows[] = {
        {"empty", 5, 0, "abcde"},
        {"negative actual length", 5, -1, "abcde"},
        {"defined length 0", 0, 3, "abc"},
        {"negative defined length", -2, 3, "abc"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        auto s = str_head(r.defined, r.actual, r.data);
        auto result = i32(-7);
        EXPECT_TRUE(is_null(call(p_f_sqa_fascii, {&s}, result)));
        EXPECT_EQ(as_int(result), -7) << "result written";
    }
}

TEST_F(char_tests_test, chr)
{
    struct row {
        int32_t code;
        int expected; // the byte, or -1 for a null result
    };
    const row rows[] = {{65, 0x41}, {0, 0x00}, {255, 0xFF},   {193, 0xC1},   {32, 0x20},
                        {256, -1},  {-1, -1},  {INT_MAX, -1}, {INT_MIN, -1}, {0x141, -1}};
    for (const auto& r : rows) {
        SCOPED_TRACE("CHR(" + std::to_string(r.code) + ")");
        auto n = i32(r.code);
        auto result = char_result(1);
        auto o = call(p_f_sqa_fchr, {&n}, result);
        if (r.expected < 0) {
            EXPECT_TRUE(is_null(o));
            EXPECT_EQ(hex(result.content()), "EE") << "result written";
        } else {
            EXPECT_TRUE(is_value(o));
            EXPECT_EQ(result.content(), bytes{uint8_t(r.expected)});
        }
    }
}

// ---- Nulls for every entry point ----------------------------------------------------

TEST_F(char_tests_test, null_arguments_give_null_results)
{
    for (sqa_ind null : {sqa_ind(-1), sqa_ind(-2), sqa_ind(-32768)}) {
        SCOPED_TRACE(null);
        auto v = vc("123");
        const std::pair<const char*, test_fn> isdigits[] = {
            {"ISDIGITS_c", p_f_sqa_fisdigits_c},
            {"ISDIGITS_c_ebcdik", p_f_sqa_fisdigits_c_ebcdik},
            {"ISDIGITS_m", p_f_sqa_fisdigits_m},
        };
        for (const auto& [name, fn] : isdigits) {
            auto result = i32(-7);
            EXPECT_TRUE(is_null(call(fn, {&v}, result, {null}))) << name;
            EXPECT_EQ(as_int(result), -7) << name;
        }
        auto s = str("abc");
        const std::pair<const char*, string_test_fn> on_strings[] = {
            {"ISDBLBYTES", p_f_sqa_fisdblbytes},
            {"ISSINGLEBYTES", p_f_sqa_fissinglebytes},
            {"ASCII", p_f_sqa_fascii},
        };
        for (const auto& [name, fn] : on_strings) {
            auto result = i32(-7);
            EXPECT_TRUE(is_null(call(fn, {&s}, result, {null}))) << name;
            EXPECT_EQ(as_int(result), -7) << name;
        }
        auto n = i32(65);
        auto byte = char_result(1);
        EXPECT_TRUE(is_null(call(p_f_sqa_fchr, {&n}, byte, {null})));
        EXPECT_EQ(hex(byte.content()), "EE");
    }
    // A positive indicator is a value.
    auto n = i32(66);
    auto byte = char_result(1);
    EXPECT_TRUE(is_value(call(p_f_sqa_fchr, {&n}, byte, {1})));
    EXPECT_EQ(hex(byte.content()), "42");
}

} // namespace
