// The linear searches, the translation tables and the ASCII runs of the
// multibyte, UTF-16 and national forms against the walks they replaced, kept
// here as the reference: a character at a time, every place compared in turn,
// the from-string searched from its start for every character. Random text of
// ASCII, mixed UTF-8, CJK, Shift_JIS, EUC-JP, UTF-16 and national data, every
// length from 0 to 64 and some near 32 KB; seeded and repeatable.
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "harness.hpp"
#include "sqafn_host.h"

using namespace sqatest;

namespace {

// ---- The reference walks ---------------------------------------------------------

// The clamped host length that every walk uses; 2 bytes (or the lone last
// byte) for national data.
struct ref_unit {
    int32_t charset; // CS_SERVER, CS_UTF16, or -1 for national pairs
    int length(const char* p, const char* e) const
    {
        int left = int(e - p);
        if (charset < 0) return left < 2 ? left : 2;
        int n = uint16_t(rq_sfn_mblen(p, left, charset));
        if (n < 1) return 1;
        return n < left ? n : left;
    }
};

std::string ref_left(ref_unit u, const std::string& s, int n)
{
    const char *p = s.data(), *e = p + s.size();
    for (; n > 0 && p < e; --n) p += u.length(p, e);
    return std::string(s.data(), p);
}

std::string ref_right(ref_unit u, const std::string& s, int n)
{
    const char *lead = s.data(), *tail = s.data(), *e = lead + s.size();
    for (; n > 0 && lead < e; --n) lead += u.length(lead, e);
    while (lead < e) {
        lead += u.length(lead, e);
        tail += u.length(tail, e);
    }
    return std::string(tail, e);
}

std::string ref_reverse(ref_unit u, const std::string& s)
{
    std::string out(s.size(), '\0');
    const char* e = s.data() + s.size();
    for (size_t k = 0; k < s.size();) {
        int len = u.length(s.data() + k, e);
        std::memcpy(&out[s.size() - k - size_t(len)], s.data() + k, size_t(len));
        k += size_t(len);
    }
    return out;
}

// POSSTR: the places of the variant from the start-th character, the search
// string compared at each, overlapping occurrences counted.
int ref_position(ref_unit u, const std::string& s, const std::string& t, int start, int occurrence)
{
    if (t.empty()) return start;
    const char *p = s.data(), *e = p + s.size();
    if (u.charset < 0) {
        p += 2 * int64_t(start - 1) < int64_t(s.size()) ? 2 * (start - 1) : s.size();
    } else {
        for (int k = start - 1; k > 0 && p < e; --k) p += u.length(p, e);
    }
    int pos = u.charset < 0 ? int(p - s.data()) / 2 + 1 : start, count = 0;
    for (; e - p >= int(t.size()); ++pos) {
        if (std::memcmp(p, t.data(), t.size()) == 0 && ++count == occurrence) return pos;
        p += u.charset < 0 ? 2 : u.length(p, e);
    }
    return 0;
}

// REPLACE: at each place (a unit on from the scan position) the from-string
// is compared; a match moves the scan behind it.
std::string ref_replace(ref_unit u, const std::string& s, const std::string& from,
                        const std::string& to)
{
    if (from.empty() || s.size() < from.size()) return s;
    std::string out;
    size_t p = 0;
    const char* e = s.data() + s.size();
    while (p + from.size() <= s.size()) {
        if (s.compare(p, from.size(), from) == 0) {
            out += to;
            p += from.size();
        } else {
            int len = u.charset < 0 ? 2 : u.length(s.data() + p, e);
            if (p + size_t(len) > s.size()) len = int(s.size() - p);
            out.append(s, p, size_t(len));
            p += size_t(len);
        }
    }
    return out + s.substr(p);
}

// TRANSL: for every character of s, from and to are walked side by side from
// their starts; the first from-character of the same length and bytes gives
// the to-character of its step, or the pad once to has ended.
std::string ref_translate(ref_unit u, const std::string& s, const std::string& from,
                          const std::string& to, const std::string& pad)
{
    if (s.empty() || from.empty()) return s;
    std::string out;
    const char *p = s.data(), *e = p + s.size();
    const char *fe = from.data() + from.size(), *te = to.data() + to.size();
    while (p < e) {
        int len = u.length(p, e);
        std::string piece(p, size_t(len));
        const char *fp = from.data(), *tp = to.data();
        while (fp < fe) {
            int fl = u.length(fp, fe);
            std::string repl = pad;
            if (tp < te) {
                int tl = u.length(tp, te);
                repl.assign(tp, size_t(tl));
                tp += tl;
            }
            if (fl == len && std::memcmp(fp, p, size_t(len)) == 0) {
                piece = repl;
                break;
            }
            fp += fl;
        }
        out += piece;
        p += len;
    }
    return out;
}

// LTRIM and RTRIM: a character is in the set when a set character has its
// length and bytes.
bool ref_in_set(ref_unit u, const std::string& set, const char* p, int n)
{
    const char *q = set.data(), *e = q + set.size();
    while (q < e) {
        int m = u.charset < 0 ? (e - q < 2 ? 0 : 2) : u.length(q, e);
        if (m == 0) break;
        if (m == n && std::memcmp(q, p, size_t(n)) == 0) return true;
        q += m;
    }
    return false;
}

std::string ref_ltrim(ref_unit u, const std::string& s, const std::string& set)
{
    const char *p = s.data(), *e = p + s.size();
    while (p < e) {
        int n = u.length(p, e);
        if (u.charset < 0 && n < 2) break;
        if (!ref_in_set(u, set, p, n)) break;
        p += n;
    }
    return std::string(p, e);
}

std::string ref_rtrim(ref_unit u, const std::string& s, const std::string& set)
{
    const char *p = s.data(), *e = p + s.size(), *keep = p;
    if (u.charset < 0) {
        while (e - p >= 2 && ref_in_set(u, set, e - 2, 2)) e -= 2;
        return std::string(p, e);
    }
    while (p < e) {
        int n = u.length(p, e);
        p += n;
        if (!ref_in_set(u, set, p - n, n)) keep = p;
    }
    return std::string(s.data(), keep);
}

// ---- Text of every kind ----------------------------------------------------------

struct text_kind {
    const char* name;
    unsigned short server; // server character set while the kind is tested
    bool utf16, national;
    std::vector<std::string> pieces; // characters, some malformed
};

const text_kind kinds[] = {
    {"ASCII", charset_utf8, false, false, {"a", "b", "c", " ", "\t"}},
    {"mixed UTF-8",
     charset_utf8,
     false,
     false,
     {"a", "b", " ", "\xC3\xA9", "\xE3\x81\x82", "\xF0\x9F\x98\x80", "\x80", "\xE3"}},
    {"CJK UTF-8",
     charset_utf8,
     false,
     false,
     {"\xE3\x81\x82", "\xE3\x81\x84", "\xE3\x80\x80", "\xE4\xB8\x80", "a"}},
    // 82 61 and 82 62 end in the bytes of a and b: byte matches inside characters
    {"Shift_JIS",
     charset_sjis,
     false,
     false,
     {"a", "b", "\x82\xA0", "\x82\x61", "\x82\x62", "\x81\x40", "\xB1"}},
    {"EUC-JP",
     charset_eucjp,
     false,
     false,
     {"a", "\xA4\xA2", "\xA4\xA4", "\x8E\xB1", "\x8F\xB0\xA1", "\xA1\xA1"}},
    {"UTF-16",
     charset_utf8,
     true,
     false,
     {std::string("\0a", 2), std::string("a\0", 2), "\x30\x42", "\xD8\x3D\xDE\x00", "\x30\x30"}},
    {"national", charset_utf8, false, true, {"ab", "ba", "aa", "\x81\x40", "\xA4\xA2"}},
};

std::string random_text(std::mt19937& rng, const text_kind& k, int bytes)
{
    std::string s;
    while (int(s.size()) < bytes) s += k.pieces[rng() % k.pieces.size()];
    s.resize(size_t(bytes)); // may cut the last character: a malformed end
    return s;
}

// A search or from-string: whole characters, or bytes cut from s at any
// offset (which may begin inside a character).
std::string random_needle(std::mt19937& rng, const text_kind& k, const std::string& s, int most)
{
    if (!s.empty() && rng() % 2) {
        size_t at = rng() % s.size(), n = 1 + rng() % size_t(most);
        return s.substr(at, n);
    }
    std::string t;
    for (int n = 1 + int(rng() % 3); n > 0; --n) t += k.pieces[rng() % k.pieces.size()];
    return t.substr(0, size_t(most));
}

// ---- The entry points of a kind --------------------------------------------------

struct entry_points {
    decltype(p_f_sqa_fleftstr_m)* leftstr;
    decltype(p_f_sqa_frightstr_m)* rightstr;
    decltype(p_f_sqa_freversestr_m)* reversestr;
    decltype(p_f_sqa_fposstr3_m)* posstr3;
    decltype(p_f_sqa_fposstr2_m)* posstr2;
    decltype(p_f_sqa_freplace_m)* replace;
    decltype(p_f_sqa_ftransl2_m)* transl2;
    decltype(p_f_sqa_fltrim_m)* ltrim;
    decltype(p_f_sqa_frtrim_m)* rtrim;
};

const entry_points multibyte{p_f_sqa_fleftstr_m, p_f_sqa_frightstr_m, p_f_sqa_freversestr_m,
                             p_f_sqa_fposstr3_m, p_f_sqa_fposstr2_m,  p_f_sqa_freplace_m,
                             p_f_sqa_ftransl2_m, p_f_sqa_fltrim_m,    p_f_sqa_frtrim_m};
const entry_points utf16{
    p_f_sqa_fleftstr_c_utf16, p_f_sqa_frightstr_c_utf16, p_f_sqa_freversestr_c_utf16,
    p_f_sqa_fposstr3_c_utf16, p_f_sqa_fposstr2_c_utf16,  p_f_sqa_freplace_c_utf16,
    p_f_sqa_ftransl2_c_utf16, p_f_sqa_fltrim_c_utf16,    p_f_sqa_frtrim_c_utf16};
const entry_points national{p_f_sqa_fleftstr_n, p_f_sqa_frightstr_n, p_f_sqa_freversestr_n,
                            p_f_sqa_fposstr3_n, p_f_sqa_fposstr2_n,  p_f_sqa_freplace_n,
                            p_f_sqa_ftransl2_n, p_f_sqa_fltrim_n,    p_f_sqa_frtrim_n};

class multibyte_differential : public host_test {};

// One value of a kind through every function, each against its reference.
void compare_all(std::mt19937& rng, const text_kind& k, const std::string& s)
{
    const entry_points& ep = k.national ? national : k.utf16 ? utf16 : multibyte;
    const ref_unit u{k.national ? -1 : k.utf16 ? int32_t(CS_UTF16) : int32_t(CS_SERVER)};
    const int d = int(s.size()) < 32767 ? int(s.size()) + int(rng() % 2) : int(s.size());
    const int bound = (k.national || k.utf16) ? d / 2 : d;
    const int n = bound == 0 ? 0 : int(rng() % uint32_t(bound + 1));
    area sv = str(s, d), nv = i32(n);
    {
        area res = str_result(d);
        ASSERT_EQ(call(ep.leftstr, {&sv, &nv}, res).ind, 0);
        ASSERT_EQ(hex(to_bytes(str_text(res))),
                  hex(to_bytes(k.national ? s.substr(0, size_t(2 * n)) : ref_left(u, s, n))))
            << "LEFTSTR " << n;
        ASSERT_EQ(call(ep.rightstr, {&sv, &nv}, res).ind, 0);
        std::string right = k.national ? s.substr(s.size() - std::min(s.size(), size_t(2 * n)))
                                       : ref_right(u, s, n);
        ASSERT_EQ(hex(to_bytes(str_text(res))), hex(to_bytes(right))) << "RIGHTSTR " << n;
        ASSERT_EQ(call(ep.reversestr, {&sv}, res).ind, 0);
        ASSERT_EQ(hex(to_bytes(str_text(res))), hex(to_bytes(ref_reverse(u, s)))) << "REVERSESTR";
    }
    for (int round = 0; round < 3; ++round) {
        const std::string t = random_needle(rng, k, s, round == 2 ? 64 : 6);
        const int start = bound == 0 ? 1 : 1 + int(rng() % uint32_t(std::min(bound, 8)));
        const int occurrence = bound == 0 ? 1 : 1 + int(rng() % uint32_t(std::min(bound, 4)));
        area tv = vc(t), st = i32(start), oc = i32(occurrence), ires(4);
        SCOPED_TRACE("search " + hex(to_bytes(t)) + " start " + std::to_string(start) +
                     " occurrence " + std::to_string(occurrence));
        if (bound >= 1) {
            ASSERT_EQ(call(ep.posstr3, {&sv, &tv, &st, &oc}, ires).ind, 0);
            ASSERT_EQ(as_int(ires), ref_position(u, s, t, start, occurrence)) << "POSSTR";
            ASSERT_EQ(call(ep.posstr2, {&sv, &tv, &st}, ires).ind, 0);
            ASSERT_EQ(as_int(ires), ref_position(u, s, t, start, 1)) << "POSSTR 3 arguments";
        }
        const std::string to = random_needle(rng, k, s, 6);
        const std::string want = ref_replace(u, s, t, to);
        area fv = vc(t), tov = vc(to), res = str_result(32767);
        outcome o = call(ep.replace, {&sv, &fv, &tov}, res);
        if (want.size() <= 32767) {
            ASSERT_EQ(o.ind, 0) << "REPLACE " << o;
            ASSERT_EQ(hex(to_bytes(str_text(res))), hex(to_bytes(want))) << "REPLACE";
        }
    }
    {
        const std::string from = random_needle(rng, k, s, int(rng() % 2 ? 8 : 200));
        // A long to-string too: its i-th character is then found across words.
        const std::string to = random_needle(rng, k, s, int(rng() % 2 ? 8 : 200));
        const std::string pad = k.pieces[rng() % 3];
        const std::string want = ref_translate(u, s, from, to, pad);
        area fv = vc(from), tov = vc(to), pv = vc(pad), res = str_result(32767);
        outcome o = call(ep.transl2, {&sv, &fv, &tov, &pv}, res);
        SCOPED_TRACE("from " + hex(to_bytes(from)) + " to " + hex(to_bytes(to)));
        if (o.ind == 0 && want.size() <= 32767)
            ASSERT_EQ(hex(to_bytes(str_text(res))), hex(to_bytes(want))) << "TRANSL";
        else
            ASSERT_NE(o.state, "00000") << "TRANSL: the pad is one character of the kind";
    }
    {
        const std::string set = random_needle(rng, k, s, 12);
        area setv = vc(set), res = str_result(d);
        SCOPED_TRACE("set " + hex(to_bytes(set)));
        ASSERT_EQ(call(ep.ltrim, {&sv, &setv}, res).ind, 0);
        ASSERT_EQ(hex(to_bytes(str_text(res))), hex(to_bytes(ref_ltrim(u, s, set)))) << "LTRIM";
        ASSERT_EQ(call(ep.rtrim, {&sv, &setv}, res).ind, 0);
        ASSERT_EQ(hex(to_bytes(str_text(res))), hex(to_bytes(ref_rtrim(u, s, set)))) << "RTRIM";
    }
}

TEST_F(multibyte_differential, every_length_to_64_of_every_kind_of_text)
{
    std::mt19937 rng(1813);
    for (const text_kind& k : kinds) {
        sqa_host_set_server_charset(k.server);
        for (int bytes = 0; bytes <= 64; ++bytes)
            for (int sample = 0; sample < 12; ++sample) {
                const std::string s = random_text(rng, k, bytes);
                SCOPED_TRACE(std::string(k.name) + " " + hex(to_bytes(s)));
                compare_all(rng, k, s);
                if (HasFatalFailure()) return;
            }
    }
}

TEST_F(multibyte_differential, values_near_32_kilobytes)
{
    std::mt19937 rng(4096);
    for (const text_kind& k : kinds) {
        sqa_host_set_server_charset(k.server);
        for (int bytes : {32000, 32766, 32767}) {
            const std::string s = random_text(rng, k, bytes);
            SCOPED_TRACE(std::string(k.name) + " of " + std::to_string(bytes) + " bytes");
            compare_all(rng, k, s);
            if (HasFatalFailure()) return;
        }
    }
}

// Lengths at the edges of the wide paths: the blocks of eight vectors that
// test a head for high bytes, and the copies by aligned vector stores that
// write a kept part, each with a first high byte anywhere (or none).
TEST_F(multibyte_differential, lengths_at_the_edges_of_the_vector_blocks)
{
    std::mt19937 rng(2718);
    for (const text_kind& k : kinds) {
        sqa_host_set_server_charset(k.server);
        for (int bytes : {255, 256, 257, 287, 288, 289, 511, 512, 513, 520, 1000, 4096})
            for (int sample = 0; sample < 4; ++sample) {
                std::string s = random_text(rng, kinds[0], bytes);
                if (sample > 0) { // a stretch of the kind's own text from some place on
                    const size_t at = rng() % s.size();
                    s = s.substr(0, at) + random_text(rng, k, bytes - int(at));
                }
                SCOPED_TRACE(std::string(k.name) + " of " + std::to_string(bytes) +
                             " bytes, sample " + std::to_string(sample));
                compare_all(rng, k, s);
                if (HasFatalFailure()) return;
            }
    }
}

// LTRIM and RTRIM with the result written over the value itself: the kept
// part moves within one area, so its copy must allow the overlap.
TEST_F(multibyte_differential, trims_written_over_their_own_value)
{
    std::mt19937 rng(31);
    const ref_unit u{int32_t(CS_SERVER)};
    for (const text_kind& k : {kinds[0], kinds[1], kinds[3]}) {
        sqa_host_set_server_charset(k.server);
        for (int bytes : {40, 300, 3000})
            for (int lead : {1, 7, 33, bytes / 3}) { // how far the kept part of LTRIM moves
                const std::string set = k.pieces[0] + k.pieces[2];
                std::string s;
                while (int(s.size()) < lead) s += set[rng() % set.size()];
                s += random_text(rng, k, bytes - int(s.size()));
                for (bool left : {true, false}) {
                    std::vector<char> area(4 + s.size());
                    const auto d = int16_t(s.size());
                    std::memcpy(area.data(), &d, 2);
                    std::memcpy(area.data() + 2, &d, 2);
                    std::memcpy(area.data() + 4, s.data(), s.size());
                    std::vector<char> set_area(2 + set.size());
                    const auto n = int16_t(set.size());
                    std::memcpy(set_area.data(), &n, 2);
                    std::memcpy(set_area.data() + 2, set.data(), set.size());
                    auto* sv = reinterpret_cast<sqa_varchar*>(set_area.data());
                    auto* v = reinterpret_cast<sqa_string*>(area.data());
                    sqa_ind inds[2] = {0, 0}, ind = 7;
                    char state[5];
                    sqa_message message;
                    (left ? p_f_sqa_fltrim_m : p_f_sqa_frtrim_m)(v, sv, v, inds, inds + 1, &ind,
                                                                 state, nullptr, nullptr, &message);
                    const std::string want = left ? ref_ltrim(u, s, set) : ref_rtrim(u, s, set);
                    SCOPED_TRACE(std::string(k.name) + (left ? " LTRIM " : " RTRIM ") +
                                 std::to_string(bytes) + " lead " + std::to_string(lead));
                    ASSERT_EQ(ind, 0);
                    ASSERT_EQ(std::string(state, 5), "00000");
                    int16_t actual;
                    std::memcpy(&actual, area.data() + 2, 2);
                    ASSERT_EQ(hex(to_bytes(std::string(area.data() + 4, size_t(actual)))),
                              hex(to_bytes(want)));
                }
            }
    }
}

// The k-th of many distinct longer characters of a kind, for from-strings too
// long to compare with a few characters in turn: CJK ideographs (and some
// two-byte characters) in UTF-8, two-byte Shift_JIS and EUC-JP characters,
// UTF-16 units outside the surrogates, and national pairs.
std::string many_char(const text_kind& k, int j)
{
    auto bytes = [](int a, int b) { return std::string{char(a), char(b)}; };
    if (k.national) return bytes(0x20 + j / 200 % 200, j % 200);
    if (k.utf16) return bytes(0x4E + j / 256 % 0x40, j % 256);
    if (k.server == charset_sjis) return bytes(0x88 + j / 150 % 20, 0x40 + j % 150);
    if (k.server == charset_eucjp) return bytes(0xB0 + j / 94 % 40, 0xA1 + j % 94);
    if (j % 7 == 3) return bytes(0xC3 + j / 64 % 16, 0x80 + j % 64);
    const int c = 0x4E00 + j;
    return {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
}

// Text of count characters: mostly the first range of many_char taken every
// stride-th (so that some are missing from a from-string of fewer), some of
// the kind's own pieces, which include malformed ones and, for EUC-JP,
// three-byte ones.
std::string many_text(std::mt19937& rng, const text_kind& k, int count, int range, int stride = 1)
{
    std::string s;
    for (int n = 0; n < count; ++n)
        s += rng() % 8 ? many_char(k, stride * int(rng() % uint32_t(range)))
                       : k.pieces[rng() % k.pieces.size()];
    if (rng() % 3 == 0 && !s.empty()) s.pop_back(); // a character cut short at the end
    return s;
}

// TRANSL with from-strings of many longer characters, which take a table
// indexed by their codes (or, with a character of another shape, the hash
// table), against the reference: duplicates in from (the first place wins),
// to-strings shorter and longer than from, characters cut short at the ends;
// one from-string of nearly 32 KB, and one whose codes are spread so widely
// that the code table runs out of blocks.
TEST_F(multibyte_differential, translation_by_many_longer_characters)
{
    std::mt19937 rng(977);
    for (const text_kind& k : kinds) {
        sqa_host_set_server_charset(k.server);
        const entry_points& ep = k.national ? national : k.utf16 ? utf16 : multibyte;
        const ref_unit u{k.national ? -1 : k.utf16 ? int32_t(CS_UTF16) : int32_t(CS_SERVER)};
        for (int sample = 0; sample < 24; ++sample) {
            const bool huge = sample == 0, spread = sample == 1;
            const int range = huge ? 10000 : spread ? 600 : 40 + int(rng() % 400);
            const int stride = spread ? 65 : 1;
            const std::string from = many_text(rng, k,
                                               huge     ? 10000
                                               : spread ? 2000
                                                        : 9 + int(rng() % 500),
                                               range, stride);
            const std::string to = many_text(rng, k, int(rng() % 600), range, stride);
            const std::string s =
                many_text(rng, k, huge ? 200 : int(rng() % 300), range + 50, stride);
            const std::string pad = k.pieces[rng() % 3];
            if (from.size() > 32767 || to.size() > 32767) continue;
            SCOPED_TRACE(std::string(k.name) + " sample " + std::to_string(sample) + " from " +
                         std::to_string(from.size()) + " bytes");
            const std::string want = ref_translate(u, s, from, to, pad);
            area sv = str(s, int(s.size())), fv = vc(from), tov = vc(to), pv = vc(pad),
                 res = str_result(32767);
            outcome o = call(ep.transl2, {&sv, &fv, &tov, &pv}, res);
            if (o.ind == 0 && want.size() <= 32767) {
                ASSERT_EQ(hex(to_bytes(str_text(res))), hex(to_bytes(want)))
                    << "TRANSL of " << hex(to_bytes(s));
            } else {
                ASSERT_NE(o.state, "00000") << "TRANSL: the pad is one character of the kind";
            }
        }
    }
}

} // namespace
