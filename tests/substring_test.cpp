// LEFTSTR, RIGHTSTR, POSSTR (two, three and four arguments) and REVERSESTR in
// the single-byte, multibyte (UTF-8, Shift_JIS, EUC-JP), UTF-16 and national
// forms: values, bounds, messages, malformed heads, a host that reports
// characters running past the end, and a randomised comparison with a plain
// code-point reference.
#include <dlfcn.h>

#include <algorithm>
#include <random>
#include <string>

#include "harness.hpp"
#include "sqafn_host.h"

using namespace sqatest;

// ---- A host that can misreport character lengths ------------------------------
// The test executable defines rq_sfn_mblen itself, so the library's calls come
// here first. Normally it forwards to the substitute host; a test can make it
// report the length of the lead byte without cutting it at the end of the text
// (as a careless host might), or a fixed length.

namespace {
enum class host_lengths { honest, past_the_end, fixed };
host_lengths length_mode = host_lengths::honest;
int fixed_length = 0;
unsigned long host_length_calls = 0;

using mblen_fn = int (*)(const char*, int32_t, int32_t);
mblen_fn real_mblen()
{
    static mblen_fn fn = reinterpret_cast<mblen_fn>(dlsym(RTLD_NEXT, "rq_sfn_mblen"));
    return fn;
}
} // namespace

extern "C" SQA_HOST_API int rq_sfn_mblen(const char* p, int32_t count, int32_t charset)
{
    ++host_length_calls;
    switch (length_mode) {
    case host_lengths::past_the_end: {
        // The length the lead byte announces, as if the text went on with
        // continuation bytes; the host reads this copy, not past the text.
        const char as_if[8] = {p[0], '\x80', '\x80', '\x80', '\x80', '\x80', '\x80', '\x80'};
        return real_mblen()(as_if, 0x7FFF, charset);
    }
    case host_lengths::fixed: return fixed_length;
    default: return real_mblen()(p, count, charset);
    }
}

// A host that replaces the lengths replaces their declaration with them: it
// promises no standard lengths, so every character is asked here.
extern "C" SQA_HOST_API int rq_sfn_mblen_standard(int32_t) { return SQA_MBLEN_HOST; }

namespace {

using str_int_fn = void (*)(const sqa_string*, const int32_t*, sqa_string*, const sqa_ind*,
                            const sqa_ind*, sqa_ind*, char*, void*, void*, sqa_message*);
using pos_fn = void (*)(const sqa_string*, const sqa_varchar*, int32_t*, const sqa_ind*,
                        const sqa_ind*, sqa_ind*, char*, void*, void*, sqa_message*);
using pos2_fn = void (*)(const sqa_string*, const sqa_varchar*, const int32_t*, int32_t*,
                         const sqa_ind*, const sqa_ind*, const sqa_ind*, sqa_ind*, char*, void*,
                         void*, sqa_message*);
using pos3_fn = void (*)(const sqa_string*, const sqa_varchar*, const int32_t*, const int32_t*,
                         int32_t*, const sqa_ind*, const sqa_ind*, const sqa_ind*, const sqa_ind*,
                         sqa_ind*, char*, void*, void*, sqa_message*);
using rev_fn = void (*)(const sqa_string*, sqa_string*, const sqa_ind*, sqa_ind*, char*, void*,
                        void*, sqa_message*);

// One form of the family: its entry points, the server character set it is
// called under (for _m) and how many bytes bound one character.
struct variant {
    const char* name;
    unsigned short server_charset;
    int bytes_per_bound; // B = D / bytes_per_bound
    str_int_fn leftstr, rightstr;
    pos_fn posstr;
    pos2_fn posstr2;
    pos3_fn posstr3;
    rev_fn reversestr;
};

constexpr unsigned short euc_jp = 3; // any code other than 1 and 5

const variant C{"_c",
                SQA_CHARSET_UTF8,
                1,
                p_f_sqa_fleftstr_c,
                p_f_sqa_frightstr_c,
                p_f_sqa_fposstr_c,
                p_f_sqa_fposstr2_c,
                p_f_sqa_fposstr3_c,
                p_f_sqa_freversestr_c};
const variant M_UTF8{"_m UTF-8",         SQA_CHARSET_UTF8,    1,
                     p_f_sqa_fleftstr_m, p_f_sqa_frightstr_m, p_f_sqa_fposstr_m,
                     p_f_sqa_fposstr2_m, p_f_sqa_fposstr3_m,  p_f_sqa_freversestr_m};
const variant M_SJIS{"_m Shift_JIS",     SQA_CHARSET_SJIS,    1,
                     p_f_sqa_fleftstr_m, p_f_sqa_frightstr_m, p_f_sqa_fposstr_m,
                     p_f_sqa_fposstr2_m, p_f_sqa_fposstr3_m,  p_f_sqa_freversestr_m};
const variant M_EUC{"_m EUC-JP",
                    euc_jp,
                    1,
                    p_f_sqa_fleftstr_m,
                    p_f_sqa_frightstr_m,
                    p_f_sqa_fposstr_m,
                    p_f_sqa_fposstr2_m,
                    p_f_sqa_fposstr3_m,
                    p_f_sqa_freversestr_m};
const variant U16{"_c_utf16",
                  SQA_CHARSET_UTF8,
                  2,
                  p_f_sqa_fleftstr_c_utf16,
                  p_f_sqa_frightstr_c_utf16,
                  p_f_sqa_fposstr_c_utf16,
                  p_f_sqa_fposstr2_c_utf16,
                  p_f_sqa_fposstr3_c_utf16,
                  p_f_sqa_freversestr_c_utf16};
const variant N{"_n",
                SQA_CHARSET_SJIS,
                2,
                p_f_sqa_fleftstr_n,
                p_f_sqa_frightstr_n,
                p_f_sqa_fposstr_n,
                p_f_sqa_fposstr2_n,
                p_f_sqa_fposstr3_n,
                p_f_sqa_freversestr_n};

const variant* const all_variants[] = {&C, &M_UTF8, &M_SJIS, &M_EUC, &U16, &N};

// Sample characters. UTF-8: a, é (2 bytes), あ (3), 😀 (4). Shift_JIS: あ 82 A0,
// full-width A 82 60, half-width katakana ｱ B1 (1 byte). EUC-JP: あ A4 A2,
// half-width ｱ 8E B1, a JIS X 0212 character 8F B0 A1 (3 bytes). UTF-16, high
// byte first: A 00 41, あ 30 42, 😀 D8 3D DE 00 (a surrogate pair).
#define E_ACUTE "\xC3\xA9"
#define HIRA_A_UTF8 "\xE3\x81\x82"
#define SMILE_UTF8 "\xF0\x9F\x98\x80"
#define HIRA_A_SJIS "\x82\xA0"
#define FULL_A_SJIS "\x82\x60"
#define HALF_A_SJIS "\xB1"
#define HIRA_A_EUC "\xA4\xA2"
#define HALF_A_EUC "\x8E\xB1"
#define KANJI3_EUC "\x8F\xB0\xA1"
#define A16 std::string("\x00\x41", 2)
#define B16 std::string("\x00\x42", 2)
#define HIRA_A16 std::string("\x30\x42", 2)
#define SMILE16 std::string("\xD8\x3D\xDE\x00", 4)
#define NA std::string("\x82\xA0", 2)
#define NB std::string("\x82\xA2", 2)
#define NC std::string("\x82\xA4", 2)

std::string trace(const variant& v, const std::string& s, int d)
{
    return std::string(v.name) + " s=" + hex(to_bytes(s)) + " D=" + std::to_string(d);
}

class substring : public host_test {
protected:
    void TearDown() override
    {
        length_mode = host_lengths::honest;
        host_test::TearDown();
    }
    void use(const variant& v) { sqa_host_set_server_charset(v.server_charset); }

    outcome cut(str_int_fn fn, const std::string& s, int d, int n, area& res)
    {
        area sa = str(s, d), na = i32(n);
        return call(fn, {&sa, &na}, res);
    }
    outcome reverse(rev_fn fn, const std::string& s, area& res)
    {
        area sa = str(s);
        return call(fn, {&sa}, res);
    }
};

// ---- LEFTSTR and RIGHTSTR ------------------------------------------------------

TEST_F(substring, leftstr_and_rightstr_cut_whole_characters)
{
    struct row {
        const variant* v;
        std::string s;
        int n;
        std::string left, right;
    } rows[] = {
        {&C, "abcdef", 2, "ab", "ef"},
        {&C, "abc", 0, "", ""},
        {&C, "abc", 5, "abc", "abc"}, // beyond the value, within D
        {&C, "", 3, "", ""},
        // _c counts bytes even in multibyte text
        {&C, "a" E_ACUTE "b", 2, "a\xC3",
         "\xA9"
         "b"},
        {&M_UTF8, "a" E_ACUTE HIRA_A_UTF8 SMILE_UTF8 "z", 2, "a" E_ACUTE, SMILE_UTF8 "z"},
        {&M_UTF8, "a" E_ACUTE HIRA_A_UTF8 SMILE_UTF8 "z", 3, "a" E_ACUTE HIRA_A_UTF8,
         HIRA_A_UTF8 SMILE_UTF8 "z"},
        {&M_UTF8, SMILE_UTF8 SMILE_UTF8, 1, SMILE_UTF8, SMILE_UTF8},
        {&M_UTF8, HIRA_A_UTF8 "b", 0, "", ""},
        // more than the characters there are, fewer than the bytes: all of s
        {&M_UTF8, HIRA_A_UTF8 E_ACUTE, 4, HIRA_A_UTF8 E_ACUTE, HIRA_A_UTF8 E_ACUTE},
        {&M_SJIS, "a" HIRA_A_SJIS HALF_A_SJIS FULL_A_SJIS, 2, "a" HIRA_A_SJIS,
         HALF_A_SJIS FULL_A_SJIS},
        {&M_SJIS, "a" HIRA_A_SJIS HALF_A_SJIS FULL_A_SJIS, 3, "a" HIRA_A_SJIS HALF_A_SJIS,
         HIRA_A_SJIS HALF_A_SJIS FULL_A_SJIS},
        {&M_EUC, HIRA_A_EUC HALF_A_EUC KANJI3_EUC "x", 2, HIRA_A_EUC HALF_A_EUC, KANJI3_EUC "x"},
        {&M_EUC, HIRA_A_EUC HALF_A_EUC KANJI3_EUC "x", 3, HIRA_A_EUC HALF_A_EUC KANJI3_EUC,
         HALF_A_EUC KANJI3_EUC "x"},
        {&U16, A16 + SMILE16 + HIRA_A16, 2, A16 + SMILE16, SMILE16 + HIRA_A16},
        {&U16, SMILE16 + A16, 1, SMILE16, A16},
        {&U16, A16 + B16, 3, A16 + B16, A16 + B16},
        {&N, NA + NB + NC, 2, NA + NB, NB + NC},
        {&N, NA + NB + NC, 0, "", ""},
        {&N, NA, 5, NA, NA},
    };
    for (const auto& r : rows) {
        int d = int(r.s.size()) + 10; // room for counts beyond the value
        SCOPED_TRACE(trace(*r.v, r.s, d) + " n=" + std::to_string(r.n));
        use(*r.v);
        area left = str_result(d), right = str_result(d);
        auto lo = cut(r.v->leftstr, r.s, d, r.n, left);
        EXPECT_TRUE(is_value(lo)) << lo;
        EXPECT_EQ(hex(to_bytes(str_text(left))), hex(to_bytes(r.left)));
        auto ro = cut(r.v->rightstr, r.s, d, r.n, right);
        EXPECT_TRUE(is_value(ro)) << ro;
        EXPECT_EQ(hex(to_bytes(str_text(right))), hex(to_bytes(r.right)));
    }
}

// The count is bounded by B: D for _c and _m, D / 2 (rounded down) for _c_utf16
// and _n, whatever the value holds. B is accepted, B + 1 and -1 are not.
TEST_F(substring, leftstr_and_rightstr_bound_the_count_by_the_defined_length)
{
    struct fn_row {
        const char* sql;
        str_int_fn variant::*fn;
    } fns[] = {{"LEFTSTR", &variant::leftstr}, {"RIGHTSTR", &variant::rightstr}};
    const variant* variants[] = {&C, &M_UTF8, &U16, &N};
    for (const auto& f : fns)
        for (const variant* v : variants)
            for (int d : {6, 7}) {
                use(*v);
                // a short value: a multibyte character for _m, two units otherwise
                std::string s = v == &M_UTF8 ? std::string(HIRA_A_UTF8) : std::string("abcd");
                int b = d / v->bytes_per_bound;
                std::string bad =
                    std::string("Invalid value of 2nd argument for function ") + f.sql;
                SCOPED_TRACE(std::string(f.sql) + " " + trace(*v, s, d));
                area ok = str_result(d), over = str_result(d), neg = str_result(d);
                auto o = cut(v->*f.fn, s, d, b, ok);
                EXPECT_TRUE(is_value(o)) << o;
                EXPECT_EQ(str_text(ok), s);
                EXPECT_TRUE(is_failure(cut(v->*f.fn, s, d, b + 1, over), bad));
                EXPECT_TRUE(is_failure(cut(v->*f.fn, s, d, -1, neg), bad));
            }
}

// ---- POSSTR --------------------------------------------------------------------

struct pos_row {
    const variant* v;
    std::string s, t;
    int start, occurrence; // start 0: the two-argument form; occurrence 0: three
    int expected;
};

void run_posstr(const pos_row& r)
{
    SCOPED_TRACE(trace(*r.v, r.s, int(r.s.size())) + " t=" + hex(to_bytes(r.t)) +
                 " start=" + std::to_string(r.start) + " occ=" + std::to_string(r.occurrence));
    sqa_host_set_server_charset(r.v->server_charset);
    int d = int(r.s.size()) + 8;
    area s = str(r.s, d), t = vc(r.t), st = i32(r.start), oc = i32(r.occurrence), res(4);
    outcome o = r.start == 0        ? call(r.v->posstr, {&s, &t}, res)
                : r.occurrence == 0 ? call(r.v->posstr2, {&s, &t, &st}, res)
                                    : call(r.v->posstr3, {&s, &t, &st, &oc}, res);
    EXPECT_TRUE(is_value(o)) << o;
    EXPECT_EQ(as_int(res), r.expected);
}

TEST_F(substring, posstr_finds_the_search_string)
{
    const pos_row rows[] = {
        {&C, "abcabc", "bc", 0, 0, 2},
        {&C, "abcabc", "bc", 3, 0, 5},
        {&C, "abc", "abcd", 0, 0, 0}, // longer than s
        {&C, "abc", "c", 0, 0, 3},    // at the very end
        {&C, "abc", "x", 0, 0, 0},
        {&C, "abc", "", 0, 0, 1},
        {&C, "", "", 0, 0, 1},
        {&C, "", "a", 0, 0, 0},
        {&C, "abc", "", 7, 0, 7},    // empty t: start, also beyond the value
        {&C, "abc", "a", 7, 0, 0},   // start beyond the value finds nothing
        {&C, "aaaa", "aa", 1, 1, 1}, // overlapping occurrences 1, 2, 3
        {&C, "aaaa", "aa", 1, 2, 2},
        {&C, "aaaa", "aa", 1, 3, 3},
        {&C, "aaaa", "aa", 1, 4, 0},
        {&C, "aaaa", "aa", 2, 2, 3},
        {&C, "abcabcabc", "abc", 2, 2, 7},
        {&C, "abc", "", 2, 5, 2},
        {&C, "a" E_ACUTE "b", "\xA9", 0, 0, 3}, // _c matches inside a character
        // _m: positions count characters; matches only at character starts
        {&M_UTF8, "a" E_ACUTE HIRA_A_UTF8 "b", HIRA_A_UTF8 "b", 0, 0, 3},
        {&M_UTF8, "a" E_ACUTE HIRA_A_UTF8 "b", "\xA9", 0, 0, 0},
        {&M_UTF8, SMILE_UTF8 "x" SMILE_UTF8 "x", SMILE_UTF8 "x", 2, 0, 3},
        {&M_UTF8, SMILE_UTF8 "x" SMILE_UTF8 "x", "x", 1, 2, 4},
        {&M_UTF8, SMILE_UTF8 "x", "x", 5, 0, 0}, // the walk ends before start
        {&M_UTF8, SMILE_UTF8, "", 4, 0, 4},
        {&M_UTF8, HIRA_A_UTF8 HIRA_A_UTF8 HIRA_A_UTF8, HIRA_A_UTF8 HIRA_A_UTF8, 1, 2, 2},
        // Shift_JIS: the trail byte 0x60 of full-width A is ASCII "`"
        {&M_SJIS, FULL_A_SJIS "`", "`", 0, 0, 2},
        {&M_SJIS, "a" HIRA_A_SJIS HALF_A_SJIS "b", HALF_A_SJIS "b", 0, 0, 3},
        {&M_SJIS, HIRA_A_SJIS HIRA_A_SJIS "x" HIRA_A_SJIS, HIRA_A_SJIS, 2, 2, 4},
        // EUC-JP: A4 A2 A4 A2 holds A2 A4 across the characters, not at a start
        {&M_EUC, HIRA_A_EUC HIRA_A_EUC, "\xA2\xA4", 0, 0, 0},
        {&M_EUC, KANJI3_EUC HALF_A_EUC "q", HALF_A_EUC "q", 0, 0, 2},
        {&M_EUC, "\xA4\xA2\xA4\xA4", "\xA4\xA4", 0, 0, 2},
        // UTF-16 with a surrogate pair counted as one character
        {&U16, SMILE16 + A16 + B16, A16 + B16, 0, 0, 2},
        {&U16, SMILE16 + A16 + SMILE16 + A16, SMILE16, 2, 0, 3},
        {&U16, A16 + A16 + A16, A16 + A16, 1, 2, 2},
        {&U16, std::string("\x41\x00\x42", 3), std::string("\x00\x42", 2), 0, 0, 0}, // odd offset
        // _n: only even byte offsets are tried; positions count 2-byte units
        {&N, NA + NB + NC, NB + NC, 0, 0, 2},
        {&N, NA + NB + NC, std::string("\xA0\x82", 2), 0, 0, 0}, // straddles two characters
        {&N, NA + NB + NA + NB, NA, 2, 0, 3},
        {&N, NA + NA + NA, NA + NA, 1, 2, 2},
        {&N, NA + NA + NA, NA + NA, 1, 3, 0},
        {&N, NA + NB, "", 2, 1, 2},
    };
    for (const auto& r : rows) run_posstr(r);
}

// Single bytes on values of 0 to 40 bytes, in an area of their own length and
// in one of 48 bytes whose bytes past the value repeat the search string (a
// short value may be read as whole vectors of its area): POSSTR from every
// start finds what comparing at every offset finds, the search string (1 to
// 4 bytes) at every offset after a decoy that shares its first and last
// bytes.
TEST_F(substring, posstr_of_single_bytes_finds_every_offset_of_short_values)
{
    use(C);
    for (const std::string t : {"c", "ac", "abc", "abbc"}) {
        std::string decoy = t;
        decoy[t.size() / 2] = 'x';
        for (int n = 0; n <= 40; ++n) {
            for (int at = -1; at + int(t.size()) <= n; ++at) {
                std::string v(size_t(n), 'b');
                if (at > 0 && at - 1 + int(t.size()) <= n) v.replace(size_t(at - 1), t.size(), decoy);
                if (at >= 0) v.replace(size_t(at), t.size(), t);
                for (int d : {n, 48}) {
                    if (d < n) continue;
                    area wide = str(v, d);
                    for (int k = n; k < d; ++k) wide.data()[4 + k] = uint8_t(t[size_t(k) % t.size()]);
                    for (int start = 0; start <= n + 1 && start <= (d == 0 ? 0 : d); ++start) {
                        SCOPED_TRACE(v + " / " + t + " D=" + std::to_string(d) + " start " +
                                     std::to_string(start));
                        int want = 0;
                        for (int h = start < 1 ? 0 : start - 1; h + int(t.size()) <= n && !want; ++h)
                            if (v.compare(size_t(h), t.size(), t) == 0) want = h + 1;
                        area sa = wide, ta = vc(t), st = i32(start), res(4);
                        outcome o = start == 0 ? call(C.posstr, {&sa, &ta}, res)
                                               : call(C.posstr2, {&sa, &ta, &st}, res);
                        ASSERT_TRUE(is_value(o)) << o;
                        ASSERT_EQ(as_int(res), want);
                    }
                }
            }
        }
    }
}

// LEFTSTR of single bytes with every count over values of 0 to 40 bytes: the
// first bytes into an area that holds them exactly, and a failure without a
// byte written into one a byte shorter.
TEST_F(substring, leftstr_of_single_bytes_takes_every_count)
{
    use(C);
    for (int len = 0; len <= 40; ++len) {
        std::string v;
        for (int k = 0; k < len; ++k) v += char('A' + k);
        for (int n = 0; n <= len + 2; ++n) {
            SCOPED_TRACE(v + " n=" + std::to_string(n));
            const int k = n < len ? n : len;
            area s = str(v, len + 2), c = i32(n), exact = str_result(k);
            ASSERT_TRUE(is_value(call(C.leftstr, {&s, &c}, exact)));
            ASSERT_EQ(str_text(exact), v.substr(0, size_t(k)));
            ASSERT_TRUE(exact.guards_intact());
            if (k == 0) continue;
            area shorter = str_result(k - 1);
            const bytes before = shorter.content();
            ASSERT_TRUE(is_failure(call(C.leftstr, {&s, &c}, shorter),
                                   "Result data too long for returned data type in function LEFTSTR"));
            const bytes after = shorter.content();
            // The head's actual length may be written; no byte of the data is.
            ASSERT_EQ(bytes(after.begin() + 4, after.end()), bytes(before.begin() + 4, before.end()));
            ASSERT_TRUE(shorter.guards_intact());
        }
    }
}

// Start and occurrence are bounded by B like the counts; the three-argument
// national form alone accepts a start up to D. Start is checked before
// occurrence.
TEST_F(substring, posstr_bounds_start_and_occurrence)
{
    const std::string third = "Invalid value of 3rd argument for function POSSTR";
    const std::string fourth = "Invalid value of 4th argument for function POSSTR";
    const variant* variants[] = {&C, &M_UTF8, &U16, &N};
    for (const variant* v : variants)
        for (int d : {6, 7}) {
            use(*v);
            std::string sv = "abcd";
            int b = d / v->bytes_per_bound;
            int b3 = v == &N ? d : b; // the three-argument bound
            SCOPED_TRACE(trace(*v, sv, d));
            area s = str(sv, d), t = vc("zz"), empty = vc(""), res(4);
            auto pos3 = [&](area& tt, int st) {
                area a = i32(st);
                return call(v->posstr2, {&s, &tt, &a}, res);
            };
            auto pos4 = [&](int st, int oc) {
                area a = i32(st), c = i32(oc);
                return call(v->posstr3, {&s, &t, &a, &c}, res);
            };
            EXPECT_TRUE(is_value(pos3(t, b3)));
            EXPECT_EQ(as_int(res), 0);
            EXPECT_TRUE(is_value(pos3(empty, b3)));
            EXPECT_EQ(as_int(res), b3);
            EXPECT_TRUE(is_failure(pos3(t, b3 + 1), third));
            EXPECT_TRUE(is_failure(pos3(t, 0), third));
            EXPECT_TRUE(is_value(pos4(b, b)));
            EXPECT_TRUE(is_failure(pos4(b + 1, 1), third));
            EXPECT_TRUE(is_failure(pos4(0, 1), third));
            EXPECT_TRUE(is_failure(pos4(1, b + 1), fourth));
            EXPECT_TRUE(is_failure(pos4(1, 0), fourth));
            EXPECT_TRUE(is_failure(pos4(0, 0), third));
        }
}

// ---- REVERSESTR ----------------------------------------------------------------

TEST_F(substring, reversestr_keeps_each_character_whole)
{
    struct row {
        const variant* v;
        std::string s, expected;
    } rows[] = {
        {&C, "abc", "cba"},
        {&C, "", ""},
        {&C, "a" E_ACUTE,
         "\xA9\xC3"
         "a"},
        {&M_UTF8, E_ACUTE "a", "a" E_ACUTE},
        {&M_UTF8, "a" E_ACUTE HIRA_A_UTF8 SMILE_UTF8, SMILE_UTF8 HIRA_A_UTF8 E_ACUTE "a"},
        {&M_UTF8, "", ""},
        {&M_SJIS, HIRA_A_SJIS "x" HALF_A_SJIS FULL_A_SJIS, FULL_A_SJIS HALF_A_SJIS "x" HIRA_A_SJIS},
        {&M_EUC, KANJI3_EUC HALF_A_EUC "z" HIRA_A_EUC, HIRA_A_EUC "z" HALF_A_EUC KANJI3_EUC},
        {&U16, A16 + SMILE16 + HIRA_A16, HIRA_A16 + SMILE16 + A16},
        {&N, NA + NB + NC, NC + NB + NA},
        {&N, NA + "x", "x" + NA}, // an odd length: the lone byte moves as one unit
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(trace(*r.v, r.s, int(r.s.size())));
        use(*r.v);
        area res = str_result(int(r.s.size()) + 3);
        auto o = reverse(r.v->reversestr, r.s, res);
        EXPECT_TRUE(is_value(o)) << o;
        EXPECT_EQ(hex(to_bytes(str_text(res))), hex(to_bytes(r.expected)));
    }
}

// ---- Frame: nulls, result capacity, malformed heads ----------------------------

TEST_F(substring, a_null_argument_gives_null_before_any_check)
{
    for (const variant* v : all_variants) {
        SCOPED_TRACE(v->name);
        use(*v);
        area s = str("abcd", 4), bad = i32(-5), t = vc("b"), res = str_result(8), ires(4);
        const std::vector<sqa_ind> null_inds[] = {{-1, 0}, {0, -2}};
        for (const auto& inds : null_inds) {
            EXPECT_TRUE(is_null(call(v->leftstr, {&s, &bad}, res, inds)));
            EXPECT_TRUE(is_null(call(v->rightstr, {&s, &bad}, res, inds)));
            EXPECT_TRUE(is_null(call(v->posstr, {&s, &t}, ires, inds)));
        }
        EXPECT_TRUE(is_null(call(v->posstr2, {&s, &t, &bad}, ires, {0, -1, 0})));
        EXPECT_TRUE(is_null(call(v->posstr3, {&s, &t, &bad, &bad}, ires, {0, 0, 0, -1})));
        EXPECT_TRUE(is_null(call(v->reversestr, {&s}, res, {-1})));
        area ok = i32(1);
        EXPECT_TRUE(is_value(call(v->leftstr, {&s, &ok}, res, {1, 1}))); // 1 is not null
    }
}

// No function here checks a capacity of its own, yet none writes past the
// result's defined length: a result that does not fit fails instead.
TEST_F(substring, a_result_area_too_small_fails_without_writing_past_it)
{
    for (const variant* v : all_variants) {
        SCOPED_TRACE(v->name);
        use(*v);
        area s = str("abcdef", 8), n = i32(6 / v->bytes_per_bound); // six bytes
        area left = str_result(3), right = str_result(3), rev = str_result(5), neg = str_result(-1);
        EXPECT_TRUE(is_failure(call(v->leftstr, {&s, &n}, left),
                               "Result data too long for returned data type in function LEFTSTR"));
        EXPECT_TRUE(is_failure(call(v->rightstr, {&s, &n}, right),
                               "Result data too long for returned data type in function RIGHTSTR"));
        EXPECT_TRUE(
            is_failure(call(v->reversestr, {&s}, rev),
                       "Result data too long for returned data type in function REVERSESTR"));
        EXPECT_TRUE(
            is_failure(call(v->reversestr, {&s}, neg),
                       "Result data too long for returned data type in function REVERSESTR"));
        area exact = str_result(6);
        EXPECT_TRUE(is_value(call(v->reversestr, {&s}, exact)));
        EXPECT_EQ(str_text(exact).size(), 6u);
    }
}

// A negative actual length reads as an empty value, one above the defined
// length as the defined length; a negative defined length as 0 (so the bound
// is 0); a negative search-string length as an empty search string.
TEST_F(substring, malformed_heads_stay_inside_their_areas)
{
    struct row {
        int16_t defined, actual;
        std::string data;
        int n;
        bool invalid;     // LEFTSTR's count is out of bounds
        int value_length; // the bytes read as the value
    } rows[] = {
        {4, -3, "abcd", 2, false, 0},    {4, 9, "abcd", 2, false, 4},
        {4, 32767, "abcd", 1, false, 4}, {-2, 2, "", 0, false, 0},
        {-2, 2, "", 1, true, 0},         {-32768, -32768, "", 0, false, 0},
    };
    for (const variant* v : all_variants)
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(v->name) + " defined=" + std::to_string(r.defined) +
                         " actual=" + std::to_string(r.actual) + " n=" + std::to_string(r.n));
            use(*v);
            area s = str_head(r.defined, r.actual, r.data), n = i32(r.n), res = str_result(8);
            auto o = call(v->leftstr, {&s, &n}, res);
            if (r.invalid) {
                EXPECT_TRUE(is_failure(o, "Invalid value of 2nd argument for function LEFTSTR"));
            } else {
                EXPECT_TRUE(is_value(o)) << o;
                // the sample is ASCII: one byte a character, two in UTF-16 and national
                EXPECT_EQ(str_text(res), r.data.substr(0, size_t(std::min(r.n * v->bytes_per_bound,
                                                                          r.value_length))));
            }
            area rev = str_result(8);
            EXPECT_TRUE(is_value(call(v->reversestr, {&s}, rev)));
            std::string value = r.data.substr(0, size_t(r.value_length)), reversed;
            for (size_t k = value.size(); k > 0; k -= size_t(v->bytes_per_bound))
                reversed +=
                    value.substr(k - size_t(v->bytes_per_bound), size_t(v->bytes_per_bound));
            EXPECT_EQ(str_text(rev), reversed);
            area ires(4), t = vc_head(-5, "abcd"), st = i32(1), oc = i32(1);
            EXPECT_TRUE(is_value(call(v->posstr, {&s, &t}, ires)));
            EXPECT_EQ(as_int(ires), 1); // an empty search string is at 1
            if (r.defined > 0) {
                EXPECT_TRUE(is_value(call(v->posstr3, {&s, &t, &st, &oc}, ires)));
                EXPECT_EQ(as_int(ires), 1);
            }
        }
}

// A character cut short at the end of a value: the substitute host reports at
// most the bytes left; a careless host reports its full length. Either way the
// walk stops at the end of the value, REVERSESTR writes only inside its result,
// and the cut character counts as one character.
TEST_F(substring, a_character_cut_short_at_the_end_stays_inside_the_value)
{
    struct row {
        const variant* v;
        std::string s;
        std::string reversed;
        int chars;        // LEFTSTR count that takes everything
        std::string tail; // RIGHTSTR of one character
    } rows[] = {
        {&M_UTF8, "ab\xE3\x81",
         "\xE3\x81"
         "ba",
         3, "\xE3\x81"},
        {&M_UTF8, "\xF0\x9F", "\xF0\x9F", 1, "\xF0\x9F"},
        {&M_SJIS, "x\x82", "\x82x", 2, "\x82"},
        {&M_EUC, "y\x8F\xB0", "\x8F\xB0y", 2, "\x8F\xB0"},
        {&U16, A16 + "\xD8\x3D\xDE", "\xD8\x3D\xDE" + A16, 2, "\xD8\x3D\xDE"},
        {&U16, A16 + "\x30", "\x30" + A16, 2, "\x30"},
    };
    for (host_lengths mode : {host_lengths::honest, host_lengths::past_the_end})
        for (const auto& r : rows) {
            SCOPED_TRACE(trace(*r.v, r.s, int(r.s.size())) + (mode == host_lengths::honest
                                                                  ? " honest host"
                                                                  : " host reports past the end"));
            use(*r.v);
            length_mode = mode;
            area rev = str_result(int(r.s.size()));
            EXPECT_TRUE(is_value(reverse(r.v->reversestr, r.s, rev)));
            EXPECT_EQ(hex(to_bytes(str_text(rev))), hex(to_bytes(r.reversed)));
            int d = int(r.s.size()) + 4;
            area left = str_result(d), right = str_result(d);
            EXPECT_TRUE(is_value(cut(r.v->leftstr, r.s, d, r.chars - 1, left)));
            EXPECT_EQ(str_text(left).size(), r.s.size() - r.tail.size());
            EXPECT_TRUE(is_value(cut(r.v->rightstr, r.s, d, 1, right)));
            EXPECT_EQ(hex(to_bytes(str_text(right))), hex(to_bytes(r.tail)));
            area s = str(r.s, d), t = vc(r.tail), ires(4);
            EXPECT_TRUE(is_value(call(r.v->posstr, {&s, &t}, ires)));
            EXPECT_EQ(as_int(ires), r.chars);
        }
}

// Reported lengths are read as 16-bit counts; a report of 0 still advances by
// one byte, and an absurd one is cut at the end of the value. The value's
// bytes lie above 0x7F so that the server's set asks the host for each (a
// byte below 0x80 is one character there without asking).
TEST_F(substring, odd_host_lengths_still_end_every_walk)
{
    const std::string value = "\xA1\xA2\xA3\xA4\xA5\xA6", last_two = "\xA5\xA6";
    struct row {
        int reported;
        int left2;    // bytes of LEFTSTR(s, 2) on the value
        int position; // POSSTR(s, last two bytes)
    } rows[] = {
        {0, 2, 5},      {1, 2, 5},  {0x10002, 4, 3}, // 16-bit read: 2
        {3, 6, 0},                  // the last two bytes never start a character of three bytes
        {0x7FFF, 6, 0}, {-1, 6, 0}, // 0xFFFF as a 16-bit count
    };
    for (const auto& r : rows) {
        SCOPED_TRACE("reported " + std::to_string(r.reported));
        length_mode = host_lengths::fixed;
        fixed_length = r.reported;
        area s = str(value, 8), n = i32(2), res = str_result(8), t = vc(last_two), ires(4);
        EXPECT_TRUE(is_value(call(p_f_sqa_fleftstr_m, {&s, &n}, res)));
        EXPECT_EQ(int(str_text(res).size()), r.left2);
        EXPECT_TRUE(is_value(call(p_f_sqa_fposstr_m, {&s, &t}, ires)));
        EXPECT_EQ(as_int(ires), r.position);
        area rev = str_result(6);
        EXPECT_TRUE(is_value(call(p_f_sqa_freversestr_c_utf16, {&s}, rev)));
        EXPECT_EQ(str_text(rev).size(), 6u);
    }
}

// An empty value asks the host nothing.
TEST_F(substring, an_empty_value_is_not_walked)
{
    area s = str("", 6), n = i32(3), res = str_result(6), t = vc("a"), st = i32(2), ires(4);
    host_length_calls = 0;
    EXPECT_TRUE(is_value(call(p_f_sqa_fleftstr_m, {&s, &n}, res)));
    EXPECT_TRUE(is_value(call(p_f_sqa_frightstr_c_utf16, {&s, &n}, res)));
    EXPECT_TRUE(is_value(call(p_f_sqa_freversestr_m, {&s}, res)));
    EXPECT_TRUE(is_value(call(p_f_sqa_fposstr2_m, {&s, &t, &st}, ires)));
    EXPECT_EQ(as_int(ires), 0);
    EXPECT_EQ(host_length_calls, 0u);
}

// ---- Randomised comparison with a code-point reference --------------------------

std::string utf8(const std::u32string& s) { return sqatest::utf8_encode(s); }

// Bytes as code points, the reference of the single-byte form.
std::u32string as_units(const std::string& s)
{
    std::u32string out;
    for (unsigned char c : s) out += char32_t(c);
    return out;
}
std::string from_units(const std::u32string& s)
{
    std::string out;
    for (char32_t c : s) out += char(c);
    return out;
}

// The reference: character positions from 1, overlapping occurrences.
int ref_position(const std::u32string& s, const std::u32string& t, int start, int occurrence)
{
    if (t.empty()) return start;
    int count = 0;
    for (size_t i = size_t(start - 1); i + t.size() <= s.size(); ++i)
        if (s.compare(i, t.size(), t) == 0 && ++count == occurrence) return int(i) + 1;
    return 0;
}

TEST_F(substring, random_values_agree_with_a_code_point_reference)
{
    // Few distinct characters of each byte length, so that matches and
    // overlaps are frequent.
    const char32_t alphabet[] = {U'a',      U'b',      U'\u00E9',     U'\u00E8',
                                 U'\u3042', U'\u20AC', U'\U0001F600', U'\U0001F601'};
    std::mt19937 rng(20240309);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto random_text = [&](int max_chars) {
        std::u32string s;
        for (int k = pick(0, max_chars); k > 0; --k) s += alphabet[pick(0, 7)];
        return s;
    };
    sqa_host_set_server_charset(SQA_CHARSET_UTF8);
    for (int iteration = 0; iteration < 3000; ++iteration) {
        std::u32string cps = random_text(12);
        std::u32string tcps =
            pick(0, 2) == 0 ? random_text(3)
            : cps.empty()   ? std::u32string()
                            : cps.substr(size_t(pick(0, int(cps.size()) - 1)), size_t(pick(0, 3)));
        for (bool multibyte : {false, true}) {
            const variant& v = multibyte ? M_UTF8 : C;
            std::string sb = utf8(cps), tb = utf8(tcps);
            std::u32string s = multibyte ? cps : as_units(sb);
            std::u32string t = multibyte ? tcps : as_units(tb);
            auto back = [&](const std::u32string& x) {
                return multibyte ? utf8(x) : from_units(x);
            };
            int d = int(sb.size()) + pick(0, 3);
            int n = pick(0, d), start = pick(1, std::max(d, 1)),
                occ = pick(1, std::max(1, std::min(3, d)));
            SCOPED_TRACE(std::string(v.name) + " s=" + hex(to_bytes(sb)) + " t=" +
                         hex(to_bytes(tb)) + " D=" + std::to_string(d) + " n=" + std::to_string(n) +
                         " start=" + std::to_string(start) + " occ=" + std::to_string(occ));
            if (d == 0) continue;
            area sa = str(sb, d), na = i32(n), ta = vc(tb), sta = i32(start), oca = i32(occ);
            area left = str_result(d), right = str_result(d), rev = str_result(d), ires(4);

            ASSERT_TRUE(is_value(call(v.leftstr, {&sa, &na}, left)));
            ASSERT_EQ(str_text(left), back(s.substr(0, size_t(n))));
            ASSERT_TRUE(is_value(call(v.rightstr, {&sa, &na}, right)));
            ASSERT_EQ(str_text(right), back(s.substr(s.size() - std::min(s.size(), size_t(n)))));
            ASSERT_TRUE(is_value(call(v.reversestr, {&sa}, rev)));
            ASSERT_EQ(str_text(rev), back(std::u32string(s.rbegin(), s.rend())));

            ASSERT_TRUE(is_value(call(v.posstr, {&sa, &ta}, ires)));
            ASSERT_EQ(as_int(ires), ref_position(s, t, 1, 1));
            ASSERT_TRUE(is_value(call(v.posstr2, {&sa, &ta, &sta}, ires)));
            ASSERT_EQ(as_int(ires), ref_position(s, t, start, 1));
            ASSERT_TRUE(is_value(call(v.posstr3, {&sa, &ta, &sta, &oca}, ires)));
            ASSERT_EQ(as_int(ires), ref_position(s, t, start, occ));
        }
    }
}

} // namespace
