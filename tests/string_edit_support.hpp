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

#include <algorithm>
#include <memory>
#include <random>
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
    // The length the lead byte announces, as if the text went on with
    // continuation bytes: a character may run past the end of the text. The
    // host reads this copy, not past the text.
    case edit_host::lengths::past_the_end: {
        const char as_if[8] = {p[0], '\x80', '\x80', '\x80', '\x80', '\x80', '\x80', '\x80'};
        return real(as_if, 0x7FFF, charset);
    }
    case edit_host::lengths::fixed: return edit_host::fixed_length;
    default: return real(p, count, charset);
    }
}

// A host that replaces the lengths replaces their declaration with them: it
// promises no standard lengths, so every character is asked here.
extern "C" SQA_HOST_API int rq_sfn_mblen_standard(int32_t) { return SQA_MBLEN_HOST; }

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

// Resets the substitute host and the counting host around every test.
class edit_fixture : public sqatest::host_test {
protected:
    void SetUp() override
    {
        host_test::SetUp();
        edit_host::reset();
    }
    void TearDown() override
    {
        edit_host::reset();
        host_test::TearDown();
    }
};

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

inline std::string utf8(const std::u32string& s) { return sqatest::utf8_encode(s); }

// Single-byte text as code points 0 to 255 and back.
inline std::string latin1(const std::u32string& s)
{
    std::string out;
    for (char32_t c : s) out += char(c);
    return out;
}

inline std::string hex_of(const std::string& s) { return sqatest::hex(sqatest::to_bytes(s)); }

// The defined length of a sqa_string result area, which the library must
// never write.
inline int16_t head_defined(const sqatest::area& a)
{
    int16_t d;
    std::memcpy(&d, a.data(), 2);
    return d;
}

// ---- Areas of exactly the size their heads describe ------------------------------
// The harness surrounds areas with guard bytes inside one allocation; these
// are separate heap blocks of exactly the described size, so that a sanitizer
// reports any read or write past them.

class tight_area {
public:
    explicit tight_area(size_t n) : bytes_(new char[n > 0 ? n : 1]()), size_(n) {}
    char* data() { return bytes_.get(); }
    size_t size() const { return size_; }

private:
    std::unique_ptr<char[]> bytes_;
    size_t size_;
};

// A sqa_string argument with any head: the area holds the head and as many
// bytes as a non-negative defined length describes.
inline tight_area tight_string(int16_t defined, int16_t actual, const std::string& data)
{
    tight_area a(4 + size_t(defined > 0 ? defined : 0));
    std::memcpy(a.data(), &defined, 2);
    std::memcpy(a.data() + 2, &actual, 2);
    std::memcpy(a.data() + 4, data.data(), std::min(data.size(), a.size() - 4));
    return a;
}

// A sqa_varchar argument with any length field.
inline tight_area tight_varchar(int16_t length, const std::string& data)
{
    tight_area a(2 + size_t(length > 0 ? length : 0));
    std::memcpy(a.data(), &length, 2);
    std::memcpy(a.data() + 2, data.data(), std::min(data.size(), a.size() - 2));
    return a;
}

// A sqa_string result of the given defined length, or a varchar result of
// the given capacity.
inline tight_area tight_string_result(int16_t defined)
{
    tight_area a(4 + size_t(defined > 0 ? defined : 0));
    std::memcpy(a.data(), &defined, 2);
    return a;
}
inline tight_area tight_varchar_result(int capacity) { return tight_area(2 + size_t(capacity)); }

// The frame state after a call: the result indicator and SQLSTATE must be one
// of the written pairs.
struct frame_state {
    sqa_ind ind = 0x7777;
    char state[5] = {'?', '?', '?', '?', '?'};
    sqa_message message{};
    bool succeeded() const { return ind == 0 && std::memcmp(state, "00000", 5) == 0; }
    bool failed() const { return ind == 0 && std::memcmp(state, "38000", 5) == 0; }
};

// After a call into tight areas: a value whose length lies within the
// capacity and whose defined length was left alone, or a failure with a
// message of at most 70 bytes.
inline ::testing::AssertionResult sane_string_result(const frame_state& f, tight_area& res,
                                                     int16_t defined)
{
    int16_t d, a;
    std::memcpy(&d, res.data(), 2);
    std::memcpy(&a, res.data() + 2, 2);
    if (d != defined) return ::testing::AssertionFailure() << "defined length written";
    if (f.failed() && f.message.length <= SQA_MESSAGE_MAX) return ::testing::AssertionSuccess();
    if (!f.succeeded()) return ::testing::AssertionFailure() << "indicator " << f.ind;
    if (a < 0 || a > (defined > 0 ? defined : 0))
        return ::testing::AssertionFailure() << "actual length " << a << " for " << defined;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult sane_varchar_result(const frame_state& f, tight_area& res)
{
    uint16_t n;
    std::memcpy(&n, res.data(), 2);
    if (f.failed() && f.message.length <= SQA_MESSAGE_MAX) return ::testing::AssertionSuccess();
    if (!f.succeeded()) return ::testing::AssertionFailure() << "indicator " << f.ind;
    if (n > SQA_LONG_RESULT_CAPACITY) return ::testing::AssertionFailure() << "length " << n;
    return ::testing::AssertionSuccess();
}

// Bytes that open or continue characters in every set the tests use.
inline std::string random_bytes(std::mt19937& rng, int n)
{
    static const char alphabet[] = {'a',    ' ',    '\0',   '\xE3', '\x81', '\xF0',
                                    '\xC3', '\x82', '\x8F', '\xD8', '\xA1', '\x30'};
    std::uniform_int_distribution<int> pick(0, int(sizeof alphabet) - 1);
    std::string s;
    for (int i = 0; i < n; ++i) s += alphabet[pick(rng)];
    return s;
}

// A host length behaviour drawn at random: honest, past the end, or fixed.
inline void random_host_lengths(std::mt19937& rng)
{
    static const int fixed[] = {0, 1, 2, 3, 0x7FFF, -1, 0x10001};
    int k = std::uniform_int_distribution<int>(0, 8)(rng);
    if (k == 0)
        edit_host::length_mode = edit_host::lengths::honest;
    else if (k == 1)
        edit_host::length_mode = edit_host::lengths::past_the_end;
    else {
        edit_host::length_mode = edit_host::lengths::fixed;
        edit_host::fixed_length = fixed[k - 2];
    }
}

// A string result holding exactly the expected bytes, its defined length as
// the server set it.
inline ::testing::AssertionResult holds(const sqatest::outcome& o, const sqatest::area& res,
                                        const std::string& expected, int defined)
{
    if (auto v = sqatest::is_value(o); !v) return v;
    if (head_defined(res) != defined)
        return ::testing::AssertionFailure() << "defined length written: " << head_defined(res);
    if (sqatest::str_text(res) != expected)
        return ::testing::AssertionFailure()
               << "result " << hex_of(sqatest::str_text(res)) << ", expected " << hex_of(expected);
    return ::testing::AssertionSuccess();
}

// A varchar result (the _LONG forms) holding exactly the expected bytes.
inline ::testing::AssertionResult holds_long(const sqatest::outcome& o, const sqatest::area& res,
                                             const std::string& expected)
{
    if (auto v = sqatest::is_value(o); !v) return v;
    if (sqatest::vc_text(res) != expected)
        return ::testing::AssertionFailure()
               << "result of " << sqatest::vc_text(res).size() << " bytes "
               << hex_of(sqatest::vc_text(res).substr(0, 40)) << ", expected " << expected.size()
               << " bytes " << hex_of(expected.substr(0, 40));
    return ::testing::AssertionSuccess();
}

} // namespace edit_text
