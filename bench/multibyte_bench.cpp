// The multibyte (_m) forms against the single-byte (_c) form of the same
// function and against a hand-written loop that asks rq_sfn_mblen once per
// character that starts with a byte of 0x80 or more and does the same work:
// LEFTSTR, RIGHTSTR, POSSTR, REVERSESTR and LTRIM on 4 KB and 32 KB of ASCII,
// mixed UTF-8 and CJK text; POSSTR with the search string a...ab of half the
// value in a...a; TRANSL with a from-string of 32 KB of CJK characters (in
// code order, and shuffled) and of one character, the same long from-string
// on a one-character source (the cost of building the map) and the host calls
// alone that it needs (its floor), and with a 180-character full-width map
// against a 26-letter one;
// REPLACE with a 255-byte search string a...ab against a short
// one; LEFTSTR, RIGHTSTR, REVERSESTR and LTRIM on Shift_JIS and EUC-JP text (and
// EUC-JP with three-byte characters among them); RIGHTSTR on ASCII with the
// result at other places in its page. The
// _m forms run with the host's standard lengths declared (/m) and not
// (/m_asked: rq_sfn_mblen for every character). Each
// reports bytes per second of the value. For ratios, run the forms side by
// side: --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "sqafn.h"
#include "value_area.hpp"
#include "sqahost_control.h"

namespace {

value_area string_value(const std::string& s, int skew = 0)
{
    return {s, int(s.size()), false, skew};
}
value_area varchar_value(const std::string& s) { return {s, int(s.size()), true}; }

enum text { ascii, mixed, cjk };
const char* const text_names[] = {"ASCII", "mixed", "CJK"};

// Text of about n bytes, cut at a character boundary: lowercase letters,
// letters with a fifth of 2- to 4-byte characters, or 3-byte CJK characters.
std::string make_text(text kind, int n)
{
    static const char* const mixed_pieces[] = {"a",
                                               "b",
                                               "c",
                                               "d",
                                               "e",
                                               "f",
                                               "g",
                                               "h",
                                               "i",
                                               "j",
                                               "k",
                                               "l",
                                               " ",
                                               "\xC3\xA9",
                                               "\xE3\x81\x82",
                                               "\xF0\x9F\x98\x80"};
    static const char* const cjk_pieces[] = {"\xE3\x81\x82", "\xE3\x81\x84", "\xE4\xB8\x80",
                                             "\xE6\x97\xA5", "\xE6\x9C\xAC"};
    std::mt19937 rng(7);
    std::string s;
    while (true) {
        std::string piece = kind == ascii   ? std::string(1, char('a' + rng() % 26))
                            : kind == mixed ? mixed_pieces[rng() % 16]
                                            : cjk_pieces[rng() % 5];
        if (s.size() + piece.size() > size_t(n)) break;
        s += piece;
    }
    return s;
}

// The characters of well-formed UTF-8: its bytes that are no continuation
// bytes.
int characters(const std::string& s)
{
    int n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The clamped host length of the hand loops: no call below 0x80.
inline int char_length(const char* p, const char* e)
{
    if (static_cast<unsigned char>(*p) < 0x80) return 1;
    int left = int(e - p);
    int n = uint16_t(rq_sfn_mblen(p, left, CS_SERVER));
    return n < 1 ? 1 : n < left ? n : left;
}

struct frame {
    sqa_ind ind[5] = {};
    sqa_ind result_ind = 0;
    char state[5];
    sqa_message message;
};

const char needle[] = "qzxwvjkq"; // not in any of the texts

enum function { leftstr, rightstr, posstr, reversestr, ltrim };
const char* const function_names[] = {"LEFTSTR", "RIGHTSTR", "POSSTR", "REVERSESTR", "LTRIM"};

// The entry point of a function in the _m (multibyte) or _c form. LEFTSTR
// keeps all but the last few characters, RIGHTSTR the last half; POSSTR
// searches the whole value; LTRIM's set holds every character of the text.
void entry_point(benchmark::State& state, function fn, text kind, int bytes, bool multibyte,
                 int result_skew = 0, bool declared = true)
{
    sqa_host_reset();
    sqa_host_set_standard_lengths(declared);
    const std::string s = make_text(kind, bytes);
    value_area v = string_value(s), result = string_value(std::string(s.size(), ' '), result_skew);
    std::string set = kind == ascii ? "abcdefghijklmnopqrstuvwxyz" : "";
    if (kind != ascii) set = "\xE3\x81\x82\xE3\x81\x84\xE4\xB8\x80\xE6\x97\xA5\xE6\x9C\xAC";
    value_area t = varchar_value(fn == ltrim ? set : needle);
    const int32_t n = fn == leftstr ? int32_t(characters(s)) - 3 : int32_t(s.size()) / 2;
    int32_t position = -1;
    frame f;
    for (auto _ : state) {
        switch (fn) {
        case leftstr:
            (multibyte ? p_f_sqa_fleftstr_m : p_f_sqa_fleftstr_c)(v.str(), &n, result.str(), f.ind,
                                                                  f.ind + 1, &f.result_ind, f.state,
                                                                  nullptr, nullptr, &f.message);
            break;
        case rightstr:
            (multibyte ? p_f_sqa_frightstr_m
                       : p_f_sqa_frightstr_c)(v.str(), &n, result.str(), f.ind, f.ind + 1,
                                              &f.result_ind, f.state, nullptr, nullptr, &f.message);
            break;
        case posstr:
            (multibyte ? p_f_sqa_fposstr_m : p_f_sqa_fposstr_c)(v.str(), t.vc(), &position, f.ind,
                                                                f.ind + 1, &f.result_ind, f.state,
                                                                nullptr, nullptr, &f.message);
            break;
        case reversestr:
            (multibyte ? p_f_sqa_freversestr_m : p_f_sqa_freversestr_c)(
                v.str(), result.str(), f.ind, &f.result_ind, f.state, nullptr, nullptr, &f.message);
            break;
        case ltrim:
            (multibyte ? p_f_sqa_fltrim_m : p_f_sqa_fltrim_c)(v.str(), t.vc(), result.str(), f.ind,
                                                              f.ind + 1, &f.result_ind, f.state,
                                                              nullptr, nullptr, &f.message);
            break;
        }
        benchmark::DoNotOptimize(result.base);
        benchmark::DoNotOptimize(position);
    }
    if (f.result_ind != 0) state.SkipWithError("the call failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
    state.SetLabel(std::string(text_names[kind]) + (multibyte ? " _m" : " _c") +
                   (multibyte && !declared ? " asked" : ""));
}

// The same work by hand over the same text.
void hand_loop(benchmark::State& state, function fn, text kind, int bytes)
{
    sqa_host_reset();
    const std::string s = make_text(kind, bytes);
    std::string out(s.size(), ' ');
    const std::string set = kind == ascii
                                ? "abcdefghijklmnopqrstuvwxyz"
                                : "\xE3\x81\x82\xE3\x81\x84\xE4\xB8\x80\xE6\x97\xA5\xE6\x9C\xAC";
    const int n = fn == leftstr ? characters(s) - 3 : int(s.size()) / 2;
    int position = -1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.data());
        const char *b = s.data(), *e = b + s.size(), *p = b;
        switch (fn) {
        case leftstr:
            for (int k = 0; k < n && p < e; ++k) p += char_length(p, e);
            std::memcpy(out.data(), b, size_t(p - b));
            break;
        case rightstr: {
            int total = 0;
            for (const char* q = b; q < e; ++total) q += char_length(q, e);
            for (int k = 0; k < total - n; ++k) p += char_length(p, e);
            std::memcpy(out.data(), p, size_t(e - p));
            break;
        }
        case posstr:
            position = 0;
            for (int k = 1; e - p >= 8; ++k) {
                if (*p == needle[0] && std::memcmp(p, needle, 8) == 0) {
                    position = k;
                    break;
                }
                p += char_length(p, e);
            }
            break;
        case reversestr:
            for (size_t k = 0; k < s.size();) {
                int len = char_length(b + k, e);
                std::memcpy(&out[s.size() - k - size_t(len)], b + k, size_t(len));
                k += size_t(len);
            }
            break;
        case ltrim:
            while (p < e) {
                int len = char_length(p, e);
                bool member = false;
                for (const char* q = set.data(); q < set.data() + set.size();) {
                    int m = char_length(q, set.data() + set.size());
                    if (m == len && std::memcmp(q, p, size_t(len)) == 0) {
                        member = true;
                        break;
                    }
                    q += m;
                }
                if (!member) break;
                p += len;
            }
            std::memcpy(out.data(), p, size_t(e - p));
            break;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(position);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
    state.SetLabel(std::string(text_names[kind]) + " hand loop");
}

// POSSTR with the search string a...ab of half the value in a value a...a of
// 32000 bytes: no match, and a prefix of the search string at every offset.
void posstr_adversarial(benchmark::State& state, bool multibyte)
{
    sqa_host_reset();
    const std::string s(32000, 'a');
    std::string t(16000, 'a');
    t.back() = 'b';
    value_area v = string_value(s), tv = varchar_value(t);
    int32_t position = -1;
    frame f;
    for (auto _ : state) {
        (multibyte ? p_f_sqa_fposstr_m : p_f_sqa_fposstr_c)(v.str(), tv.vc(), &position, f.ind,
                                                            f.ind + 1, &f.result_ind, f.state,
                                                            nullptr, nullptr, &f.message);
        benchmark::DoNotOptimize(position);
    }
    if (position != 0) state.SkipWithError("found where nothing matches");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}

// The UTF-8 of a code point of the Basic Multilingual Plane from U+0800 on.
std::string utf8_3(int c)
{
    return {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
}

// The UTF-8 of a CJK ideograph, U+4E00 + k for k below 20992.
std::string ideograph(int k) { return utf8_3(0x4E00 + k); }

// Times TRANSL_m(s, from, to) into a 32000-byte result; bytes per second of s.
void run_transl(benchmark::State& state, const std::string& s, const std::string& from,
                const std::string& to)
{
    value_area v = string_value(s), fv = varchar_value(from), tv = varchar_value(to);
    value_area result = string_value(std::string(32000, ' '));
    frame f;
    for (auto _ : state) {
        p_f_sqa_ftransl_m(v.str(), fv.vc(), tv.vc(), result.str(), f.ind, f.ind + 1, f.ind + 2,
                          &f.result_ind, f.state, nullptr, nullptr, &f.message);
        benchmark::DoNotOptimize(result.base);
    }
    if (f.result_ind != 0 || std::memcmp(f.state, "00000", 5) != 0)
        state.SkipWithError("the call failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}

// TRANSL_m of 32 KB of CJK ideographs drawn from the first 10666, with a
// from-string of 32 KB holding each of those once (beyond the 1000
// characters of to, they map to blanks) or of one character. The long
// from-string is in code order, or shuffled: then no runs of consecutive
// codes hold it, and the value is translated in windows.
// With one_char_source, the source is one ideograph: the time is that of
// building the translation from the long from-string.
void transl_cjk(benchmark::State& state, bool long_from, bool one_char_source, bool shuffled)
{
    sqa_host_reset();
    std::mt19937 rng(3);
    std::string s, from, to;
    while (s.size() + 3 <= 32000) s += ideograph(int(rng() % 10666));
    if (one_char_source) s = ideograph(5);
    std::vector<int> order;
    for (int k = 0; k < (long_from ? 10666 : 1); ++k) order.push_back(k);
    if (shuffled) std::shuffle(order.begin(), order.end(), rng);
    for (int k : order) from += ideograph(k);
    for (int k = 0; k < (long_from ? 1000 : 1); ++k) to += ideograph(20000 - k);
    run_transl(state, s, from, to);
}

// The floor of TRANSL_m with the 32 KB from-string: one host call per
// character of the from-string and of the source, and nothing else.
void transl_host_walks(benchmark::State& state)
{
    sqa_host_reset();
    std::mt19937 rng(3);
    std::string s, from;
    while (s.size() + 3 <= 32000) s += ideograph(int(rng() % 10666));
    for (int k = 0; k < 10666; ++k) from += ideograph(k);
    for (auto _ : state) {
        int n = 0;
        for (const std::string* t : {&from, &s}) {
            benchmark::DoNotOptimize(t->data());
            const char *p = t->data(), *e = p + t->size();
            for (; p < e; ++n) p += char_length(p, e);
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}

// TRANSL_m of 32 KB of text drawn from full-width forms, katakana and ASCII
// letters, with the 180-character map of full-width forms (U+FF01 to U+FF5E)
// and katakana (U+30A1 to U+30F6) to their half-width forms, or with a
// 26-letter map of lowercase to uppercase letters.
void transl_width_map(benchmark::State& state, bool full_width)
{
    sqa_host_reset();
    std::string from, to;
    if (full_width) {
        for (int c = 0xFF01; c <= 0xFF5E; ++c) from += utf8_3(c), to += char(c - 0xFF01 + 0x21);
        for (int c = 0x30A1; c <= 0x30F6; ++c)
            from += utf8_3(c), to += utf8_3(0xFF66 + (c - 0x30A1) % 58);
    } else {
        for (char c = 'a'; c <= 'z'; ++c) from += c, to += char(c - 'a' + 'A');
    }
    std::mt19937 rng(5);
    std::string s;
    while (s.size() + 3 <= 32000) {
        switch (rng() % 3) {
        case 0: s += utf8_3(0xFF01 + int(rng() % 94)); break;
        case 1: s += utf8_3(0x30A1 + int(rng() % 86)); break;
        default: s += char('a' + rng() % 26); break;
        }
    }
    run_transl(state, s, from, to);
}

// REPLACE_c and REPLACE_m of a 255-byte search string a...ab in 4 KB of a,
// against an 8-byte search string in 4 KB of letters.
void replace_search(benchmark::State& state, bool adversarial, bool multibyte)
{
    sqa_host_reset();
    std::string s = adversarial ? std::string(4096, 'a') : make_text(ascii, 4096);
    std::string from = adversarial ? std::string(254, 'a') + "b" : std::string(needle);
    value_area v = string_value(s), fv = varchar_value(from), tv = varchar_value("xy");
    value_area result = string_value(std::string(s.size(), ' '));
    frame f;
    for (auto _ : state) {
        (multibyte ? p_f_sqa_freplace_m : p_f_sqa_freplace_c)(
            v.str(), fv.vc(), tv.vc(), result.str(), f.ind, f.ind + 1, f.ind + 2, &f.result_ind,
            f.state, nullptr, nullptr, &f.message);
        benchmark::DoNotOptimize(result.base);
    }
    if (f.result_ind != 0) state.SkipWithError("the call failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}

// LEFTSTR, RIGHTSTR, REVERSESTR and LTRIM with declared lengths on 4096 or
// 32000 bytes of double-byte Shift_JIS or EUC-JP text (server character set 1
// or 2), LTRIM's set holding every character of it, LEFTSTR keeping all but
// the last three characters and RIGHTSTR the last half of the bytes'
// count; with ss3, one EUC-JP character in 16 is a three-byte one of 8F.
void japanese(benchmark::State& state, function fn, unsigned short charset, int bytes, bool ss3)
{
    sqa_host_reset();
    sqa_host_set_standard_lengths(1);
    sqa_host_set_server_charset(charset);
    static const char* const sjis[] = {"\x82\xA0", "\x82\xA2", "\x88\xEA", "\x93\xFA", "\x96\x7B"};
    static const char* const eucjp[] = {"\xA4\xA2", "\xA4\xA4", "\xB0\xEC", "\xC6\xFC", "\xCB\xDC"};
    const char* const* pieces = charset == 1 ? sjis : eucjp;
    std::mt19937 rng(7);
    std::string s, set;
    int chars = 0;
    while (s.size() + 3 <= size_t(bytes)) {
        s += ss3 && rng() % 16 == 0 ? "\x8F\xB0\xA1" : pieces[rng() % 5];
        ++chars;
    }
    for (int k = 0; k < 5; ++k) set += pieces[k];
    value_area v = string_value(s), result = string_value(std::string(s.size(), ' '));
    value_area t = varchar_value(set);
    const int32_t n = fn == leftstr ? chars - 3 : int32_t(s.size()) / 2;
    frame f;
    for (auto _ : state) {
        switch (fn) {
        case leftstr:
            p_f_sqa_fleftstr_m(v.str(), &n, result.str(), f.ind, f.ind + 1, &f.result_ind, f.state,
                               nullptr, nullptr, &f.message);
            break;
        case rightstr:
            p_f_sqa_frightstr_m(v.str(), &n, result.str(), f.ind, f.ind + 1, &f.result_ind, f.state,
                                nullptr, nullptr, &f.message);
            break;
        case reversestr:
            p_f_sqa_freversestr_m(v.str(), result.str(), f.ind, &f.result_ind, f.state, nullptr,
                                  nullptr, &f.message);
            break;
        default:
            p_f_sqa_fltrim_m(v.str(), t.vc(), result.str(), f.ind, f.ind + 1, &f.result_ind,
                             f.state, nullptr, nullptr, &f.message);
            break;
        }
        benchmark::DoNotOptimize(result.base);
    }
    if (f.result_ind != 0) state.SkipWithError("the call failed");
    sqa_host_set_server_charset(5);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}

void register_all()
{
    for (int fn = leftstr; fn <= ltrim; ++fn)
        for (int kind = ascii; kind <= cjk; ++kind)
            for (int bytes : {4096, 32000}) {
                std::string name = std::string(function_names[fn]) + "/" + text_names[kind] + "/" +
                                   std::to_string(bytes);
                auto f = function(fn);
                auto k = text(kind);
                benchmark::RegisterBenchmark((name + "/m").c_str(), [=](benchmark::State& st) {
                    entry_point(st, f, k, bytes, true);
                });
                // The host declares no standard lengths: one call a character.
                benchmark::RegisterBenchmark(
                    (name + "/m_asked").c_str(),
                    [=](benchmark::State& st) { entry_point(st, f, k, bytes, true, 0, false); });
                if (kind == ascii)
                    benchmark::RegisterBenchmark((name + "/c").c_str(), [=](benchmark::State& st) {
                        entry_point(st, f, k, bytes, false);
                    });
                benchmark::RegisterBenchmark((name + "/hand").c_str(), [=](benchmark::State& st) {
                    hand_loop(st, f, k, bytes);
                });
            }
    // RIGHTSTR on ASCII with the result area at other places in its page than
    // the source: how far the ratio moves with the placement alone.
    for (int bytes : {4096, 32000})
        for (int skew : {1024, 2048, 3072, 3104})
            for (bool multibyte : {true, false}) {
                std::string name = "RIGHTSTR/ASCII/" + std::to_string(bytes) + "/result_at_" +
                                   std::to_string(skew) + (multibyte ? "/m" : "/c");
                benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) {
                    entry_point(st, rightstr, ascii, bytes, multibyte, skew);
                });
            }
    for (auto fn : {leftstr, rightstr, reversestr, ltrim})
        for (int bytes : {4096, 32000}) {
            const std::string tail = "/" + std::to_string(bytes) + "/m";
            benchmark::RegisterBenchmark(
                (std::string(function_names[fn]) + "/Shift_JIS" + tail).c_str(), japanese, fn, 1,
                bytes, false);
            benchmark::RegisterBenchmark((std::string(function_names[fn]) + "/EUC-JP" + tail).c_str(),
                                         japanese, fn, 2, bytes, false);
            benchmark::RegisterBenchmark(
                (std::string(function_names[fn]) + "/EUC-JP_SS3" + tail).c_str(), japanese, fn, 2,
                bytes, true);
        }
    benchmark::RegisterBenchmark("POSSTR/adversarial/32000/m", posstr_adversarial, true);
    benchmark::RegisterBenchmark("POSSTR/adversarial/32000/c", posstr_adversarial, false);
    benchmark::RegisterBenchmark("TRANSL/CJK/32000/from_32KB/m", transl_cjk, true, false, false);
    benchmark::RegisterBenchmark("TRANSL/CJK/32000/from_32KB_shuffled/m", transl_cjk, true, false,
                                 true);
    benchmark::RegisterBenchmark("TRANSL/CJK/32000/from_1_char/m", transl_cjk, false, false, false);
    benchmark::RegisterBenchmark("TRANSL/CJK/1_char/from_32KB/m", transl_cjk, true, true, false);
    benchmark::RegisterBenchmark("TRANSL/CJK/32000/from_32KB/host_calls_only", transl_host_walks);
    benchmark::RegisterBenchmark("TRANSL/width_map_180/32000/m", transl_width_map, true);
    benchmark::RegisterBenchmark("TRANSL/letter_map_26/32000/m", transl_width_map, false);
    benchmark::RegisterBenchmark("REPLACE/a...ab_255/4096/c", replace_search, true, false);
    benchmark::RegisterBenchmark("REPLACE/a...ab_255/4096/m", replace_search, true, true);
    benchmark::RegisterBenchmark("REPLACE/8_bytes/4096/c", replace_search, false, false);
    benchmark::RegisterBenchmark("REPLACE/8_bytes/4096/m", replace_search, false, true);
}

const int registered = (register_all(), 0);

} // namespace
