// Support for the tests of the string functions that build new values
// (insertion, replacement, translation): a host whose character lengths and
// blanks can be misreported and whose calls are counted, sample characters of
// every character set, and UTF-8 for the code-point references.
//
// Include from exactly one source file of a test executable: it defines the
// host services that the library calls, so that its calls come here first and
// are forwarded to the substitute host unless a test asks otherwise.
#pragma once

#include <dlfcn.h>

#include <string>

#include "harness.hpp"
#include "sqafn_host.h"

namespace edit_host {

enum class lengths { honest, past_the_end, fixed };
inline lengths length_mode = lengths::honest;
inline int fixed_length = 0;
inline unsigned long length_calls = 0;
inline unsigned long csinfo_calls = 0;
inline unsigned long nchar_calls = 0;

template <class F>
F next_symbol(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

inline void reset()
{
    length_mode = lengths::honest;
    fixed_length = 0;
    length_calls = csinfo_calls = nchar_calls = 0;
}

} // namespace edit_host

extern "C" SQA_HOST_API int rq_sfn_mblen(const char* p, int32_t count, int32_t charset)
{
    using fn = int (*)(const char*, int32_t, int32_t);
    static fn real = edit_host::next_symbol<fn>("rq_sfn_mblen");
    ++edit_host::length_calls;
    switch (edit_host::length_mode) {
    // The length of the lead byte as if the text went on: a character may run
    // past the end of the text.
    case edit_host::lengths::past_the_end:
        return real(p, 0x7FFF, charset);
    case edit_host::lengths::fixed:
        return edit_host::fixed_length;
    default:
        return real(p, count, charset);
    }
}

extern "C" SQA_HOST_API int p_f_sqa_pncint_cs(int32_t charset, sqa_csinfo* info, void* further)
{
    using fn = int (*)(int32_t, sqa_csinfo*, void*);
    static fn real = edit_host::next_symbol<fn>("p_f_sqa_pncint_cs");
    ++edit_host::csinfo_calls;
    return real(charset, info, further);
}

extern "C" SQA_HOST_API void rq_sfn_get_nchar_space(char* area, int16_t* length)
{
    using fn = void (*)(char*, int16_t*);
    static fn real = edit_host::next_symbol<fn>("rq_sfn_get_nchar_space");
    ++edit_host::nchar_calls;
    real(area, length);
}

namespace edit_text {

// Sample characters. UTF-8: é (2 bytes), あ (3), 😀 (4). Shift_JIS: あ 82 A0,
// full-width A 82 60 (its trail byte is ASCII "`"), half-width ｱ B1 (1 byte).
// EUC-JP: あ A4 A2, い A4 A4, half-width ｱ 8E B1, a JIS X 0212 character
// 8F B0 A1 (3 bytes). UTF-16 high byte first: A 00 41, あ 30 42, 😀 D8 3D DE 00
// (a surrogate pair). National (two bytes, Shift_JIS codes): あ 82 A0, い 82 A2.
#define E_ACUTE "\xC3\xA9"
#define HIRA_A_UTF8 "\xE3\x81\x82"
#define SMILE_UTF8 "\xF0\x9F\x98\x80"
#define HIRA_A_SJIS "\x82\xA0"
#define FULL_A_SJIS "\x82\x60"
#define HALF_A_SJIS "\xB1"
#define HIRA_A_EUC "\xA4\xA2"
#define HIRA_I_EUC "\xA4\xA4"
#define HALF_A_EUC "\x8E\xB1"
#define KANJI3_EUC "\x8F\xB0\xA1"

inline std::string u16(std::initializer_list<unsigned> units)
{
    std::string s;
    for (unsigned u : units) {
        s += char(u >> 8);
        s += char(u & 0xFF);
    }
    return s;
}
inline const std::string A16 = u16({0x0041});
inline const std::string B16 = u16({0x0042});
inline const std::string HIRA_A16 = u16({0x3042});
inline const std::string SMILE16 = u16({0xD83D, 0xDE00});
inline const std::string BLANK16 = u16({0x0020});
inline const std::string NA = "\x82\xA0";
inline const std::string NI = "\x82\xA2";
inline const std::string NU = "\x82\xA4";

constexpr unsigned short euc_jp = 3; // any server code other than 1 and 5

inline std::string utf8(const std::u32string& s)
{
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Single-byte text as code points 0 to 255 and back.
inline std::string latin1(const std::u32string& s)
{
    std::string out;
    for (char32_t c : s)
        out += char(c);
    return out;
}

inline std::string hex_of(const std::string& s)
{
    return sqatest::hex(sqatest::to_bytes(s));
}

// The defined length of a sqa_string result area, which the library must
// never write.
inline int16_t head_defined(const sqatest::area& a)
{
    int16_t d;
    std::memcpy(&d, a.data(), 2);
    return d;
}

} // namespace edit_text
