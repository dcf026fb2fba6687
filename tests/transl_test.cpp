// TRANSL (three and four arguments) in the single-byte, multibyte (UTF-8,
// Shift_JIS, EUC-JP), UTF-16 and national forms, and TRANSL_LONG: mappings,
// padding, the pad check, the capacity checks at the limit and one past it,
// from- and to-strings of any length, nulls, a host that misreports character
// lengths, a randomised comparison with a plain code-point reference, and
// from-strings of up to 32 KB of every shape against a first-place reference.
#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "string_edit_support.hpp"

using namespace sqatest;
using namespace edit_text;

namespace {

using transl_fn = void (*)(const sqa_string*, const sqa_varchar*, const sqa_varchar*, sqa_string*,
                           const sqa_ind*, const sqa_ind*, const sqa_ind*, sqa_ind*, char*, void*,
                           void*, sqa_message*);
using transl2_fn = void (*)(const sqa_string*, const sqa_varchar*, const sqa_varchar*,
                            const sqa_varchar*, sqa_string*, const sqa_ind*, const sqa_ind*,
                            const sqa_ind*, const sqa_ind*, sqa_ind*, char*, void*, void*,
                            sqa_message*);
using transllong_fn = void (*)(const sqa_string*, const sqa_varchar*, const sqa_varchar*,
                               sqa_varchar*, const sqa_ind*, const sqa_ind*, const sqa_ind*,
                               sqa_ind*, char*, void*, void*, sqa_message*);
using transllong2_fn = void (*)(const sqa_string*, const sqa_varchar*, const sqa_varchar*,
                                const sqa_varchar*, sqa_varchar*, const sqa_ind*, const sqa_ind*,
                                const sqa_ind*, const sqa_ind*, sqa_ind*, char*, void*, void*,
                                sqa_message*);

// One form under one server character set; the _m forms also have TRANSL_LONG.
struct variant {
    const char* name;
    unsigned short server_charset;
    transl_fn transl;
    transl2_fn transl2;
    bool has_long;
};

const variant C{"_c", SQA_CHARSET_UTF8, p_f_sqa_ftransl_c, p_f_sqa_ftransl2_c, false};
const variant M_UTF8{"_m UTF-8", SQA_CHARSET_UTF8, p_f_sqa_ftransl_m, p_f_sqa_ftransl2_m, true};
const variant M_SJIS{"_m Shift_JIS", SQA_CHARSET_SJIS, p_f_sqa_ftransl_m, p_f_sqa_ftransl2_m, true};
const variant M_EUC{"_m EUC-JP", euc_jp, p_f_sqa_ftransl_m, p_f_sqa_ftransl2_m, true};
const variant U16{"_c_utf16", SQA_CHARSET_UTF8, p_f_sqa_ftransl_c_utf16, p_f_sqa_ftransl2_c_utf16,
                  false};
// The national blank is 81 40 under Shift_JIS, 30 00 under UTF-8, A1 A1 under EUC.
const variant N{"_n Shift_JIS", SQA_CHARSET_SJIS, p_f_sqa_ftransl_n, p_f_sqa_ftransl2_n, false};
const variant N_UTF8{"_n UTF-8", SQA_CHARSET_UTF8, p_f_sqa_ftransl_n, p_f_sqa_ftransl2_n, false};
const variant N_EUC{"_n EUC-JP", euc_jp, p_f_sqa_ftransl_n, p_f_sqa_ftransl2_n, false};

const std::string transl_4th = "Invalid value of 4th argument for function TRANSL";
const std::string transl_too_long =
    "Result data too long for returned data type in function TRANSL";
const std::string transll_4th = "Invalid value of 4th argument for function TRANSL_LONG";
const std::string transll_too_long =
    "Result data too long for returned data type in function TRANSL_LONG";

class translation : public edit_fixture {
public:
    void use(const variant& v) { sqa_host_set_server_charset(v.server_charset); }

    // No pad: the three-argument form.
    outcome transl(const variant& v, const std::string& s, const std::string& from,
                   const std::string& to, const std::optional<std::string>& pad, area& res)
    {
        use(v);
        area sa = str(s), fa = vc(from), ta = vc(to), pa = vc(pad ? *pad : "");
        return pad ? call(v.transl2, {&sa, &fa, &ta, &pa}, res)
                   : call(v.transl, {&sa, &fa, &ta}, res);
    }
    outcome transl_long(const std::string& s, const std::string& from, const std::string& to,
                        const std::optional<std::string>& pad, area& res)
    {
        area sa = str(s), fa = vc(from), ta = vc(to), pa = vc(pad ? *pad : "");
        return pad ? call(p_f_sqa_ftransllong2_m, {&sa, &fa, &ta, &pa}, res)
                   : call(p_f_sqa_ftransllong_m, {&sa, &fa, &ta}, res);
    }
};

struct transl_row {
    const variant* v;
    std::string s, from, to;
    std::optional<std::string> pad; // none: three arguments
    std::string expected;
};

// Each row runs with a result area of exactly the expected length, which must
// succeed, and one byte shorter, which must fail; the _m rows also through
// TRANSL_LONG.
void run_row(translation& fx, const transl_row& r)
{
    const std::optional<std::string>& p = r.pad;
    SCOPED_TRACE(std::string(r.v->name) + " s=" + hex_of(r.s) + " from=" + hex_of(r.from) +
                 " to=" + hex_of(r.to) + (r.pad ? " pad=" + hex_of(*r.pad) : std::string()));
    int len = int(r.expected.size());
    area exact = str_result(len);
    EXPECT_TRUE(holds(fx.transl(*r.v, r.s, r.from, r.to, p, exact), exact, r.expected, len));
    if (len > 0) {
        area short_by_one = str_result(len - 1);
        EXPECT_TRUE(
            is_failure(fx.transl(*r.v, r.s, r.from, r.to, p, short_by_one), transl_too_long));
    }
    if (r.v->has_long) {
        area lres = vc_result(SQA_LONG_RESULT_CAPACITY);
        EXPECT_TRUE(holds_long(fx.transl_long(r.s, r.from, r.to, p, lres), lres, r.expected));
    }
}

TEST_F(translation, characters_in_from_become_the_characters_at_the_same_place_of_to)
{
    const transl_row rows[] = {
        {&C, "abcabc", "abc", "xyz", std::nullopt, "xyzxyz"},
        {&C, "abcabc", "abc", "xy", std::nullopt, "xy xy "}, // padded with blanks
        {&C, "abcabc", "abc", "wxyz", std::nullopt, "wxywxy"},
        {&C, "abca", "aba", "xyz", std::nullopt, "xycx"}, // a repeated from-byte: its first place
        {&C, "abc", "", "xyz", std::nullopt, "abc"},
        {&C, "", "abc", "xyz", std::nullopt, ""},
        {&C, "abc", "ab", "", std::nullopt, "  c"}, // an empty to-string: all pads
        {&C, "abcabc", "abc", "x", "*", "x**x**"},
        {&C, "a" E_ACUTE, "\xA9", "!", std::nullopt, "a\xC3!"}, // _c maps bytes
        {&M_UTF8, "a" E_ACUTE HIRA_A_UTF8, "a" E_ACUTE, E_ACUTE "a", std::nullopt,
         E_ACUTE "a" HIRA_A_UTF8}, // grows and shrinks
        {&M_UTF8, "x" HIRA_A_UTF8 "y", HIRA_A_UTF8, "", std::nullopt, "x y"},
        {&M_UTF8, SMILE_UTF8 "x", SMILE_UTF8, HIRA_A_UTF8, std::nullopt, HIRA_A_UTF8 "x"},
        {&M_UTF8, "abc", "abc", "x", std::nullopt, "x  "},
        {&M_UTF8, "abc", "abc", "x", E_ACUTE, "x" E_ACUTE E_ACUTE},
        {&M_UTF8, E_ACUTE E_ACUTE, E_ACUTE "b" E_ACUTE, "12", std::nullopt, "11"},
        // same bytes, other lengths: a lone lead byte is a character of one byte
        {&M_UTF8, HIRA_A_UTF8 "\xE3", "\xE3", "Z", std::nullopt, HIRA_A_UTF8 "Z"},
        {&M_UTF8, HIRA_A_UTF8, "\xE3\x81", "Z", std::nullopt, HIRA_A_UTF8},
        {&M_SJIS, HIRA_A_SJIS "`" FULL_A_SJIS, "`", "!", std::nullopt, HIRA_A_SJIS "!" FULL_A_SJIS},
        {&M_SJIS, "a" HALF_A_SJIS, HALF_A_SJIS "a", HIRA_A_SJIS, std::nullopt, " " HIRA_A_SJIS},
        {&M_EUC, HIRA_A_EUC HALF_A_EUC KANJI3_EUC "x", KANJI3_EUC "x", HIRA_I_EUC "y", std::nullopt,
         HIRA_A_EUC HALF_A_EUC HIRA_I_EUC "y"},
        {&M_EUC, HIRA_A_EUC HIRA_I_EUC, HIRA_I_EUC, "", HALF_A_EUC, HIRA_A_EUC HALF_A_EUC},
        {&U16, A16 + SMILE16 + B16, SMILE16 + A16, HIRA_A16, std::nullopt,
         BLANK16 + HIRA_A16 + B16},
        {&U16, SMILE16 + B16, SMILE16, A16, std::nullopt, A16 + B16}, // a surrogate pair shrinks
        {&U16, A16 + B16, B16 + A16, SMILE16, u16({0x43}), u16({0x43}) + SMILE16},
        {&N, NA + NI + NU, NI + NA, NU, std::nullopt, "\x81\x40" + NU + NU},
        {&N, NA + NI, NA + NI, "", "\x82\xA4", NU + NU},
        {&N_UTF8, NA + NI, NI, "", std::nullopt, NA + std::string("\x30\x00", 2)},
        {&N_EUC, NA + NI, NI, "", std::nullopt, NA + "\xA1\xA1"},
    };
    for (const auto& r : rows) run_row(*this, r);
}

// The pad of the four-argument forms must be exactly one character: one byte
// for _c, two for _n, as long as the host measures its first character for
// the others. It is checked before anything else, also for an empty value.
TEST_F(translation, the_pad_must_be_exactly_one_character)
{
    struct row {
        const variant* v;
        std::string pad;
        bool accepted;
    } rows[] = {
        {&C, "*", true},
        {&C, "", false},
        {&C, "**", false},
        {&N, NU, true},
        {&N, "\x82", false},
        {&N, NU + "x", false},
        {&N, "", false},
        {&M_UTF8, E_ACUTE, true},
        {&M_UTF8, SMILE_UTF8, true},
        {&M_UTF8, "ab", false},
        {&M_UTF8, "", false},
        {&M_UTF8, E_ACUTE "a", false},
        {&M_SJIS, HIRA_A_SJIS, true},
        {&M_SJIS, HALF_A_SJIS "a", false},
        {&M_EUC, KANJI3_EUC, true},
        {&M_EUC, "\xA4\xA2\xA4", false},
        {&U16, A16, true},
        {&U16, SMILE16, true},
        {&U16, A16 + A16, false},
        {&U16, "", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.v->name) + " pad=" + hex_of(r.pad));
        for (const std::string s : {"", "abc"}) {
            area res = str_result(20);
            auto o = transl(*r.v, s, s.empty() ? "" : "a", "", r.pad, res);
            if (r.accepted)
                EXPECT_TRUE(is_value(o)) << o;
            else
                EXPECT_TRUE(is_failure(o, transl_4th));
            if (r.v->has_long) {
                area lres = vc_result(SQA_LONG_RESULT_CAPACITY);
                auto lo = transl_long(s, s.empty() ? "" : "a", "", r.pad, lres);
                if (r.accepted)
                    EXPECT_TRUE(is_value(lo)) << lo;
                else
                    EXPECT_TRUE(is_failure(lo, transll_4th));
            }
        }
    }
    // A negative pad length is no character either.
    area s = str("abc"), f = vc("a"), t = vc(""), pad = vc_head(-1, "*"), res = str_result(10);
    EXPECT_TRUE(is_failure(call(p_f_sqa_ftransl2_c, {&s, &f, &t, &pad}, res), transl_4th));
    EXPECT_TRUE(is_failure(call(p_f_sqa_ftransl2_m, {&s, &f, &t, &pad}, res), transl_4th));
}

// TRANSL_LONG writes up to exactly 32000 bytes; TRANSL by characters fails as
// soon as the result passes its area, TRANSL on bytes and pairs only when the
// area is shorter than the value.
TEST_F(translation, results_are_written_up_to_their_capacity_and_no_further)
{
    std::string as(16000, 'a');
    std::string doubled;
    for (int i = 0; i < 16000; ++i) doubled += E_ACUTE;
    area full = vc_result(SQA_LONG_RESULT_CAPACITY), over = vc_result(SQA_LONG_RESULT_CAPACITY);
    EXPECT_TRUE(holds_long(transl_long(as, "a", E_ACUTE, std::nullopt, full), full, doubled));
    EXPECT_TRUE(
        is_failure(transl_long(as + "a", "a", E_ACUTE, std::nullopt, over), transll_too_long));
    std::string pad = E_ACUTE;
    EXPECT_TRUE(is_failure(transl_long(as + "a", "a", "", pad, over), transll_too_long));

    // a value returned unchanged is held to the same capacity
    std::string big(SQA_LONG_RESULT_CAPACITY, 'q');
    EXPECT_TRUE(holds_long(transl_long(big, "", "x", std::nullopt, full), full, big));
    EXPECT_TRUE(is_failure(transl_long(big + "q", "", "x", std::nullopt, over), transll_too_long));
    EXPECT_TRUE(is_failure(transl_long(big + "q", "z", "x", std::nullopt, over), transll_too_long));

    for (const variant* v : {&C, &N, &M_UTF8, &U16}) {
        SCOPED_TRACE(v->name);
        std::string s = v == &N || v == &U16 ? NA + NI : std::string("abcd");
        area fits = str_result(int(s.size())), small = str_result(int(s.size()) - 1);
        EXPECT_TRUE(holds(transl(*v, s, "", "", std::nullopt, fits), fits, s, int(s.size())));
        EXPECT_TRUE(is_failure(transl(*v, s, "", "", std::nullopt, small), transl_too_long));
        EXPECT_TRUE(
            is_failure(transl(*v, s, s.substr(0, 2), "", std::nullopt, small), transl_too_long));
    }
}

// ---- From- and to-strings of any length ------------------------------------------

// The code-point reference: from-character i maps to to-character i, or to
// the pad when to is shorter; the first place of a repeated character wins.
std::u32string ref_transl(const std::u32string& s, const std::u32string& from,
                          const std::u32string& to, char32_t pad)
{
    if (s.empty() || from.empty()) return s;
    std::u32string out;
    for (char32_t c : s) {
        size_t i = from.find(c);
        out += i == std::u32string::npos ? c : i < to.size() ? to[i] : pad;
    }
    return out;
}

// UTF-16 (high byte first) and national text as 16-bit units.
std::string units(const std::u32string& s)
{
    std::string out;
    for (char32_t c : s) {
        if (c >= 0x10000) {
            char32_t v = c - 0x10000;
            out += u16({unsigned(0xD800 + (v >> 10)), unsigned(0xDC00 + (v & 0x3FF))});
        } else {
            out += u16({unsigned(c)});
        }
    }
    return out;
}

// Longer than any fixed work area for a padded to-string: hundreds of distinct
// characters in from, to shorter than from, and more long characters than the
// lookup list of the library holds.
TEST_F(translation, from_and_to_strings_of_any_length_give_the_padded_mapping)
{
    struct form {
        const variant* v;
        std::string (*encode)(const std::u32string&);
        char32_t base; // first of the many from-characters
        char32_t pad;  // the three-argument pad
        bool long_form;
    } forms[] = {
        {&C, latin1, 0, U' ', false},
        {&M_UTF8, utf8, 0x4E00, U' ', true},
        {&M_UTF8, utf8, 0x1F300, U' ', true}, // four bytes each
        {&U16, units, 0x1F300, U' ', false},  // surrogate pairs
        {&U16, units, 0x4E00, U' ', false},
        {&N_UTF8, units, 0x4E00, 0x3000, false}, // national blank 30 00
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(std::string(f.v->name) + " from U+" + std::to_string(unsigned(f.base)));
        use(*f.v);
        int distinct = f.v == &C ? 256 : 600;
        std::u32string from, to, s;
        for (int i = 0; i < distinct; ++i) from += char32_t(f.base + char32_t(i));
        from += from.substr(0, 40); // repeats map by their first place
        for (int i = 0; i < distinct * 2 / 3; ++i)
            to += char32_t(f.v == &C ? 255 - (i % 256) : 0x3041 + i % 80);
        for (int i = 0; i < distinct + 20; ++i)
            s += char32_t(f.base + char32_t((i * 7) % distinct));
        s += U"xyz";
        std::string expected = f.encode(ref_transl(s, from, to, f.pad));
        area res = str_result(int(expected.size()));
        EXPECT_TRUE(
            holds(transl(*f.v, f.encode(s), f.encode(from), f.encode(to), std::nullopt, res), res,
                  expected, int(expected.size())));
        std::string pad = f.encode(U"*");
        if (f.v == &N_UTF8 || f.v == &U16) pad = units(U"*");
        std::string expected4 = f.encode(ref_transl(s, from, to, U'*'));
        area res4 = str_result(int(expected4.size()));
        EXPECT_TRUE(holds(transl(*f.v, f.encode(s), f.encode(from), f.encode(to), pad, res4), res4,
                          expected4, int(expected4.size())));
        if (f.long_form) {
            area lres = vc_result(SQA_LONG_RESULT_CAPACITY);
            EXPECT_TRUE(holds_long(
                transl_long(f.encode(s), f.encode(from), f.encode(to), std::nullopt, lres), lres,
                expected));
            EXPECT_TRUE(
                holds_long(transl_long(f.encode(s), f.encode(from), f.encode(to), pad, lres), lres,
                           expected4));
        }
    }
}

// The blank that pads the to-string is asked of the host only when to is
// shorter than from.
TEST_F(translation, the_blank_is_asked_for_only_when_to_is_padded)
{
    struct row {
        const variant* v;
        unsigned long* counter;
        std::string s, from, equal_to, shorter_to;
    } rows[] = {
        {&U16, &edit_host::csinfo_calls, A16 + B16, A16 + B16, B16 + A16, B16},
        {&N, &edit_host::nchar_calls, NA + NI, NA + NI, NI + NA, NI},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.v->name);
        area res = str_result(10);
        *r.counter = 0;
        EXPECT_TRUE(
            holds(transl(*r.v, r.s, r.from, r.equal_to, std::nullopt, res), res, r.equal_to, 10));
        EXPECT_TRUE(is_value(transl(*r.v, "", r.from, r.shorter_to, std::nullopt, res)));
        EXPECT_EQ(*r.counter, 0u);
        EXPECT_TRUE(is_value(transl(*r.v, r.s, r.from, r.shorter_to, std::nullopt, res)));
        EXPECT_EQ(*r.counter, 1u);
    }
}

TEST_F(translation, null_arguments_give_a_null_result_before_the_pad_check)
{
    for (const variant* v : {&C, &M_UTF8, &U16, &N})
        for (int which = 0; which < 4; ++which) {
            SCOPED_TRACE(std::string(v->name) + " null argument " + std::to_string(which + 1));
            use(*v);
            std::vector<sqa_ind> inds(4, 0);
            inds[size_t(which)] = -3;
            area s = str("abc"), f = vc("a"), t = vc("b"), pad = vc("too long");
            area res = str_result(10), lres = vc_result(SQA_LONG_RESULT_CAPACITY);
            EXPECT_TRUE(is_null(call(v->transl2, {&s, &f, &t, &pad}, res, inds)));
            EXPECT_TRUE(is_null(call(p_f_sqa_ftransllong2_m, {&s, &f, &t, &pad}, lres, inds)));
            if (which < 3) {
                std::vector<sqa_ind> three(inds.begin(), inds.begin() + 3);
                EXPECT_TRUE(is_null(call(v->transl, {&s, &f, &t}, res, three)));
                EXPECT_TRUE(is_null(call(p_f_sqa_ftransllong_m, {&s, &f, &t}, lres, three)));
            }
        }
}

// Whatever lengths the host reports, characters stay inside their own string.
// The value is L2 (two stray UTF-8 continuation bytes, above 0x7F so that the
// host is asked for them) and a lone UTF-8 lead byte E3; from is 82 and that
// lead byte.
TEST_F(translation, host_lengths_past_the_end_stay_inside_each_string)
{
    const std::string L2 = "\x80\x81";
    struct row {
        edit_host::lengths mode;
        int fixed;
        std::string expected_m, expected_u16;
    } rows[] = {
        // E3 claims three bytes; in UTF-16 L2 and 82 E3 are characters of two
        {edit_host::lengths::past_the_end, 0, L2 + "Z", L2 + "\xE3"},
        {edit_host::lengths::fixed, 0, L2 + "Z", L2 + "Z"}, // one byte a character
        // each string is one character: s of three bytes, from of two
        {edit_host::lengths::fixed, 0x7FFF, L2 + "\xE3", L2 + "\xE3"},
        {edit_host::lengths::fixed, -1, L2 + "\xE3", L2 + "\xE3"},
    };
    for (const auto& r : rows)
        for (const variant* v : {&M_UTF8, &U16}) {
            SCOPED_TRACE(std::string(v->name) + " host length " + std::to_string(r.fixed));
            edit_host::length_mode = r.mode;
            edit_host::fixed_length = r.fixed;
            const std::string& expected = v == &U16 ? r.expected_u16 : r.expected_m;
            area res = str_result(10), lres = vc_result(SQA_LONG_RESULT_CAPACITY);
            EXPECT_TRUE(holds(transl(*v, L2 + "\xE3", "\x82\xE3", "YZ", std::nullopt, res), res,
                              expected, 10));
            if (v->has_long) {
                EXPECT_TRUE(
                    holds_long(transl_long(L2 + "\xE3", "\x82\xE3", "YZ", std::nullopt, lres), lres,
                               expected));
            }
        }
}

// ---- Malformed input in areas of exactly their described size --------------------

// Heads of any sign and size, odd national lengths, pads of any length,
// characters that the host lets run past the end: run under a sanitizer, any
// access outside an area is reported; here the results are checked to lie
// within their capacities.
TEST_F(translation, any_input_stays_inside_the_areas_its_lengths_describe)
{
    const variant* all[] = {&C, &M_UTF8, &M_SJIS, &M_EUC, &U16, &N, &N_EUC};
    std::mt19937 rng(8086);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int iter = 0; iter < 3000; ++iter) {
        const variant& v = *all[pick(0, 6)];
        use(v);
        random_host_lengths(rng);
        int16_t d = int16_t(pick(-3, 40)), a = int16_t(pick(-3, 48)), r = int16_t(pick(-2, 90));
        int16_t fl = int16_t(pick(-2, 12)), tl = int16_t(pick(-2, 12)), pl = int16_t(pick(-1, 4));
        tight_area s = tight_string(d, a, random_bytes(rng, 40));
        tight_area from = tight_varchar(fl, random_bytes(rng, 12));
        tight_area to = tight_varchar(tl, random_bytes(rng, 12));
        tight_area pad = tight_varchar(pl, random_bytes(rng, 4));
        auto* sp = reinterpret_cast<sqa_string*>(s.data());
        auto* fp = reinterpret_cast<sqa_varchar*>(from.data());
        auto* tp = reinterpret_cast<sqa_varchar*>(to.data());
        auto* pp = reinterpret_cast<sqa_varchar*>(pad.data());
        SCOPED_TRACE(std::string(v.name) + " iteration " + std::to_string(iter));
        sqa_ind i0 = 0, i1 = 0, i2 = 0, i3 = 0;
        {
            tight_area res = tight_string_result(r);
            frame_state f;
            v.transl(sp, fp, tp, reinterpret_cast<sqa_string*>(res.data()), &i0, &i1, &i2, &f.ind,
                     f.state, nullptr, nullptr, &f.message);
            EXPECT_TRUE(sane_string_result(f, res, r)) << "TRANSL";
        }
        {
            tight_area res = tight_string_result(r);
            frame_state f;
            v.transl2(sp, fp, tp, pp, reinterpret_cast<sqa_string*>(res.data()), &i0, &i1, &i2, &i3,
                      &f.ind, f.state, nullptr, nullptr, &f.message);
            EXPECT_TRUE(sane_string_result(f, res, r)) << "four-argument TRANSL";
        }
        if (v.has_long) {
            tight_area res = tight_varchar_result(SQA_LONG_RESULT_CAPACITY);
            frame_state f;
            p_f_sqa_ftransllong_m(sp, fp, tp, reinterpret_cast<sqa_varchar*>(res.data()), &i0, &i1,
                                  &i2, &f.ind, f.state, nullptr, nullptr, &f.message);
            EXPECT_TRUE(sane_varchar_result(f, res)) << "TRANSL_LONG";
            tight_area res2 = tight_varchar_result(SQA_LONG_RESULT_CAPACITY);
            frame_state f2;
            p_f_sqa_ftransllong2_m(sp, fp, tp, pp, reinterpret_cast<sqa_varchar*>(res2.data()), &i0,
                                   &i1, &i2, &i3, &f2.ind, f2.state, nullptr, nullptr, &f2.message);
            EXPECT_TRUE(sane_varchar_result(f2, res2)) << "four-argument TRANSL_LONG";
        }
        if (HasFailure()) return;
    }
}

// ---- Randomised comparison with the code-point reference ---------------------------

std::string outcome_text(const outcome& o, const std::string& value)
{
    if (!o.faults.empty() || o.ind != 0) return "<fault or null>";
    if (o.state == "38000" && o.message) return "!" + *o.message;
    if (o.state != "00000" || o.message) return "<bad state>";
    return value;
}

TEST_F(translation, random_calls_agree_with_a_code_point_reference)
{
    struct form {
        const variant* v;
        std::u32string alphabet;
        std::string (*encode)(const std::u32string&);
    } forms[] = {
        {&C, {U'a', U'b', U'c', U' ', 0xC3, 0xA9, 0x00, 0xFF}, latin1},
        {&M_UTF8, {U'a', U'b', U' ', 0xE9, 0xA9, 0xE3, 0x3042, 0x1F600}, utf8},
    };
    std::mt19937 rng(1222);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.v->name);
        use(*f.v);
        auto text = [&](int max) {
            std::u32string s;
            for (int i = pick(0, max); i > 0; --i)
                s += f.alphabet[size_t(pick(0, int(f.alphabet.size()) - 1))];
            return s;
        };
        for (int iter = 0; iter < 3000; ++iter) {
            std::u32string s = text(12), from = text(5), to = text(5);
            char32_t pad = f.alphabet[size_t(pick(0, int(f.alphabet.size()) - 1))];
            std::string sb = f.encode(s), fb = f.encode(from), tb = f.encode(to);
            std::string pb = f.encode(std::u32string(1, pad));
            SCOPED_TRACE("s=" + hex_of(sb) + " from=" + hex_of(fb) + " to=" + hex_of(tb) +
                         " pad=" + hex_of(pb));
            for (bool four : {false, true}) {
                std::string expected = f.encode(ref_transl(s, from, to, four ? pad : U' '));
                int r = std::max(0, int(expected.size()) + pick(-2, 2));
                area sa = str(sb, int(sb.size()) + pick(0, 3)), fa = vc(fb), ta = vc(tb),
                     pa = vc(pb), res = str_result(r);
                auto o = four ? call(f.v->transl2, {&sa, &fa, &ta, &pa}, res)
                              : call(f.v->transl, {&sa, &fa, &ta}, res);
                std::string want = int(expected.size()) > r ? "!" + transl_too_long : expected;
                EXPECT_EQ(hex_of(outcome_text(o, str_text(res))), hex_of(want))
                    << (four ? "four" : "three") << " arguments, R=" << r;
                if (f.v->has_long) {
                    area lres = vc_result(SQA_LONG_RESULT_CAPACITY);
                    o = four ? call(p_f_sqa_ftransllong2_m, {&sa, &fa, &ta, &pa}, lres)
                             : call(p_f_sqa_ftransllong_m, {&sa, &fa, &ta}, lres);
                    EXPECT_EQ(hex_of(outcome_text(o, vc_text(lres))), hex_of(expected))
                        << "TRANSL_LONG, " << (four ? "four" : "three") << " arguments";
                }
            }
            if (HasFailure()) return;
        }
    }
}

// ---- From-strings of up to 32 KB against a first-place reference ------------------

// The length of the character at p as each form measures it: the host's
// length cut at the end of the text (a byte below 0x80 is a character of its
// own in the server's set), two bytes of national data (a lone last byte on
// its own), one byte for _c.
int unit_length(const variant& v, const char* p, const char* e)
{
    const int left = int(e - p);
    if (&v == &C) return 1;
    if (&v == &N || &v == &N_UTF8 || &v == &N_EUC) return left < 2 ? left : 2;
    const bool server = &v != &U16;
    if (server && static_cast<unsigned char>(*p) < 0x80) return 1;
    const int n = uint16_t(rq_sfn_mblen(p, left, server ? CS_SERVER : CS_UTF16));
    if (n < 1) return 1;
    return n < left ? n : left;
}

int char_count(const variant& v, const std::string& t)
{
    int n = 0;
    for (const char *p = t.data(), *e = p + t.size(); p < e; ++n) p += unit_length(v, p, e);
    return n;
}

// TRANSL by a map from each from-character to its replacement, filled by one
// walk of from and to side by side in which a character met again keeps its
// first entry; every character of s is then looked up in it.
std::string first_place_transl(const variant& v, const std::string& s, const std::string& from,
                               const std::string& to, const std::string& pad)
{
    if (s.empty() || from.empty()) return s;
    std::map<std::string, std::string> replacement;
    const char *f = from.data(), *fe = f + from.size(), *t = to.data(), *te = t + to.size();
    while (f < fe) {
        const int fl = unit_length(v, f, fe);
        std::string out = pad;
        if (t < te) {
            const int tl = unit_length(v, t, te);
            out.assign(t, size_t(tl));
            t += tl;
        }
        replacement.emplace(std::string(f, size_t(fl)), out);
        f += fl;
    }
    std::string result;
    for (const char *p = s.data(), *e = p + s.size(); p < e;) {
        const int l = unit_length(v, p, e);
        const std::string c(p, size_t(l));
        auto it = replacement.find(c);
        result += it == replacement.end() ? c : it->second;
        p += l;
    }
    return result;
}

// Characters of a form for the long strings: kind 0 the form's double-width
// characters in their code order (CJK ideographs from U+4E00 in UTF-8, UTF-16
// and national data; the rows of the double-byte sets), kind 1 its other
// characters (ASCII, two- and four-byte UTF-8, half-width katakana, EUC-JP's
// three-byte characters, surrogate pairs) and ill-formed bytes: stray UTF-8
// continuation bytes, a lead byte followed by ASCII.
std::string form_char(const variant& v, int kind, int k)
{
    const unsigned server = v.server_charset;
    const bool units = &v == &U16 || &v == &N || &v == &N_UTF8 || &v == &N_EUC;
    if (kind == 0) {
        if (units) return u16({0x4E00u + unsigned(k % 20992)});
        if (server == SQA_CHARSET_SJIS) {
            const int t = k % (24 * 188), trail = t % 188;
            return {char(0x88 + t / 188), char(trail < 63 ? 0x40 + trail : 0x80 + trail - 63)};
        }
        if (server == euc_jp) {
            const int t = k % (94 * 94);
            return {char(0xA1 + t / 94), char(0xA1 + t % 94)};
        }
        return utf8({char32_t(0x4E00 + k % 20992)});
    }
    switch (k % 5) {
    case 0: return std::string(1, char('a' + k % 26));
    case 1:
        if (units) return u16({0x0041u + unsigned(k % 60)});
        if (server == SQA_CHARSET_SJIS) return std::string(1, char(0xA1 + k % 63));
        if (server == euc_jp) return {char(0x8E), char(0xA1 + k % 63)};
        return utf8({char32_t(0x100 + k % 1700)});
    case 2:
        if (units) return u16({0xD83Du, 0xDE00u + unsigned(k % 64)});
        if (server == euc_jp) return {char(0x8F), char(0xB0 + k % 10), char(0xA1 + k % 90)};
        return utf8({char32_t(0x1F300 + k % 700)});
    case 3: return units ? u16({0x3041u + unsigned(k % 80)}) : std::string(1, char(0x80 + k % 64));
    default: return units ? u16({0x0020u}) : std::string(1, char(0xE3)) + char('a' + k % 26);
    }
}

// Characters of a form as one text of at most n bytes.
std::string joined(const std::vector<std::string>& chars, size_t n)
{
    std::string s;
    for (const std::string& c : chars) {
        if (s.size() + c.size() > n) break;
        s += c;
    }
    return s;
}

// From-strings of up to 32767 bytes: a range of double-width characters in
// their code order, the same shuffled, with a tenth of them repeated, of
// every kind of character mixed, a range whose to-string mixes lengths, and
// ranges of 64 characters in shuffled order;
// to-strings none, of 1000 characters and as long as from. The value has
// characters of from (also repeated ones) among others. Under every character
// set, for the three- and four-argument forms and TRANSL_LONG; where to is
// shorter than from, the form's blank is asked for once.
TEST_F(translation, from_strings_of_up_to_32_kb_agree_with_a_first_place_reference)
{
    const variant* all[] = {&M_UTF8, &M_SJIS, &M_EUC, &U16, &N, &N_UTF8, &N_EUC};
    enum { range, shuffled, repeated, mixed, range_mixed_to, blocks };
    std::mt19937 rng(32767);
    auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
    for (const variant* v : all)
        for (int shape = range; shape <= blocks; ++shape)
            for (int to_kind = 0; to_kind < 3; ++to_kind) {
                use(*v);
                std::vector<std::string> chars;
                for (int k = 0; k < 16384; ++k)
                    chars.push_back(shape == mixed && k % 3 ? form_char(*v, 1, pick(4000))
                                                            : form_char(*v, 0, k));
                if (shape == shuffled || shape == repeated)
                    std::shuffle(chars.begin(), chars.end(), rng);
                if (shape == blocks) {
                    std::vector<int> order(chars.size() / 64);
                    for (size_t b = 0; b < order.size(); ++b) order[b] = int(b);
                    std::shuffle(order.begin(), order.end(), rng);
                    std::vector<std::string> in_blocks;
                    for (int b : order)
                        in_blocks.insert(in_blocks.end(), chars.begin() + 64 * b,
                                         chars.begin() + 64 * b + 64);
                    chars = in_blocks;
                }
                if (shape == repeated)
                    for (size_t k = 0; k < chars.size(); k += 10)
                        chars[k] = chars[size_t(pick(int(k) + 1))];
                const std::string from = joined(chars, 32767);
                std::vector<std::string> to_chars;
                for (int k = 0; k < 16384; ++k)
                    to_chars.push_back(shape == range_mixed_to && k % 7 == 0
                                           ? form_char(*v, 1, k)
                                           : form_char(*v, 0, 12000 + k));
                const std::string to =
                    to_kind == 0
                        ? ""
                        : joined(to_chars, to_kind == 1 ? 1000 * to_chars[1].size() : 32767);
                // For the shuffled from, the value's characters are all distinct.
                std::vector<std::string> value_chars = chars;
                if (shape == shuffled)
                    std::shuffle(value_chars.begin(), value_chars.end(), rng);
                else
                    for (std::string& c : value_chars)
                        c = pick(5) ? chars[size_t(pick(int(chars.size())))]
                                    : form_char(*v, pick(2), pick(30000));
                const std::string s = joined(value_chars, 32767);
                const std::string pad = form_char(*v, 0, 77);
                SCOPED_TRACE(std::string(v->name) + " shape " + std::to_string(shape) + " to " +
                             std::to_string(to.size()) + " bytes, from " +
                             std::to_string(from.size()) + ", value " + std::to_string(s.size()));
                const std::string blank = v == &U16      ? BLANK16
                                          : v == &N      ? "\x81\x40"
                                          : v == &N_UTF8 ? std::string("\x30\x00", 2)
                                          : v == &N_EUC  ? "\xA1\xA1"
                                                         : " ";
                for (const std::optional<std::string>& p :
                     {std::optional<std::string>(), std::optional<std::string>(pad)}) {
                    const std::string want = first_place_transl(*v, s, from, to, p ? *p : blank);
                    area res = str_result(32767);
                    edit_host::csinfo_calls = edit_host::nchar_calls = 0;
                    const outcome o = transl(*v, s, from, to, p, res);
                    if (want.size() <= 32767)
                        EXPECT_TRUE(holds(o, res, want, 32767))
                            << (p ? "four" : "three") << " arguments";
                    else
                        EXPECT_TRUE(is_failure(o, transl_too_long));
                    if (!p && (v == &U16 || v == &N || v == &N_UTF8 || v == &N_EUC)) {
                        EXPECT_EQ(edit_host::csinfo_calls + edit_host::nchar_calls,
                                  char_count(*v, to) < char_count(*v, from) ? 1u : 0u)
                            << "the blank asked for";
                    }
                    if (v->has_long) {
                        area lres = vc_result(SQA_LONG_RESULT_CAPACITY);
                        const outcome lo = transl_long(s, from, to, p, lres);
                        if (want.size() <= SQA_LONG_RESULT_CAPACITY)
                            EXPECT_TRUE(holds_long(lo, lres, want));
                        else
                            EXPECT_TRUE(is_failure(lo, transll_too_long));
                    }
                }
                if (HasFailure()) return;
            }
}

// Characters whose lengths the host misreports, in long strings: of two
// bytes for every byte from 0x80 on (16 K of them in from, in windows), of
// five bytes without ASCII between them, of 300 bytes (longer than a table
// keeps a length), or as long as if the text went on past its end.
TEST_F(translation, misreported_lengths_in_long_strings_agree_with_the_reference)
{
    struct row {
        edit_host::lengths mode;
        int fixed;
        bool ascii; // ASCII letters between the other bytes
    } rows[] = {{edit_host::lengths::fixed, 2, true},
                {edit_host::lengths::fixed, 5, false},
                {edit_host::lengths::fixed, 300, true},
                {edit_host::lengths::past_the_end, 0, true}};
    std::mt19937 rng(300);
    for (const row& r : rows)
        for (const variant* v : {&M_UTF8, &M_EUC, &U16}) {
            SCOPED_TRACE(std::string(v->name) + " host length " + std::to_string(r.fixed));
            use(*v);
            auto text = [&](size_t n, int high) {
                std::string t;
                while (t.size() < n)
                    t += char(!r.ascii || rng() % 3 ? high + int(rng() % uint32_t(256 - high))
                                                    : 'a' + int(rng() % 26));
                return t;
            };
            const std::string from = text(32767, 0x80), to = text(20000, 0xC0);
            // The value starts as from does, so that its characters meet from's.
            const std::string s = from.substr(0, 12000) + text(12000, 0x80);
            edit_host::length_mode = r.mode;
            edit_host::fixed_length = r.fixed;
            const std::string want = first_place_transl(*v, s, from, to, v == &U16 ? BLANK16 : " ");
            area res = str_result(32767);
            const outcome o = transl(*v, s, from, to, std::nullopt, res);
            if (want.size() <= 32767)
                EXPECT_TRUE(holds(o, res, want, 32767));
            else
                EXPECT_TRUE(is_failure(o, transl_too_long));
            edit_host::reset();
        }
}

} // namespace
