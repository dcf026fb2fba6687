// POSSTR and REPLACE in the multibyte form (_m) on UTF-8 with the host's
// standard lengths declared, over the shapes of values users have: short (22
// bytes, as a column of codes), 200 bytes and 4 KB; ASCII, CJK (3-byte
// characters) and kana (whose characters all begin with the byte the search
// string begins with); the search string found early, late or never; one character
// and several. Each shape is also run by a reference loop that finds the
// bytes by memmem and counts the character starts before them (the bytes that
// are no continuation bytes), which is the answer for well-formed text; it is
// the floor the library is measured against. For ratios, run the forms side
// by side: --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sqafn.h"
#include "value_area.hpp"
#include "sqahost_control.h"

namespace {


enum text { ascii, cjk, kana };
enum place { early, late, never };
const char* const text_names[] = {"ASCII", "CJK", "kana"};
const char* const place_names[] = {"early", "late", "never"};

// Filler characters of each text, none of which is in a search string.
std::string filler(text kind, int bytes)
{
    static const char* const cjk_pieces[] = {"\xE3\x81\x82", "\xE3\x81\x84", "\xE4\xB8\x80",
                                             "\xE6\x97\xA5", "\xE6\x9C\xAC"};
    static const char* const kana_pieces[] = {"\xE3\x81\x82", "\xE3\x81\x84", "\xE3\x81\x86",
                                              "\xE3\x81\x88", "\xE3\x81\x8A"};
    std::string s;
    for (int k = 0;; ++k) {
        std::string piece = kind == ascii ? std::string(1, "klmnoprstuvwxyz0123456789"[k % 25])
                            : kind == cjk ? cjk_pieces[k % 5]
                                          : kana_pieces[k % 5];
        if (int(s.size() + piece.size()) > bytes) break;
        s += piece;
    }
    return s;
}

// The search string: one character, or three. Kana text shares the first
// byte of every character with its search strings.
std::string pattern(text kind, bool one)
{
    if (kind == ascii) return one ? "q" : "qab";
    if (kind == kana) return one ? "\xE3\x81\xAD" : "\xE3\x81\xAD\xE3\x81\x93\xE3\x81\xA0";
    return one ? "\xE7\x8C\xAB" : "\xE7\x8C\xAB\xE7\x8A\xAC\xE9\xB3\xA5";
}

// A value of about `bytes` bytes with the pattern after a tenth of it (early),
// at its end (late) or nowhere.
std::string value(text kind, int bytes, place where, const std::string& t)
{
    if (where == never) return filler(kind, bytes);
    const int before = where == early ? bytes / 10 : bytes - int(t.size());
    std::string s = filler(kind, before) + t;
    return s + filler(kind, bytes - int(s.size()));
}

struct frame {
    sqa_ind ind[4] = {};
    sqa_ind result_ind = 0;
    char state[5];
    sqa_message message;
};

void posstr_m(benchmark::State& state, text kind, int bytes, place where, bool one)
{
    sqa_host_reset();
    const std::string t = pattern(kind, one), s = value(kind, bytes, where, t);
    value_area v(s, int(s.size()), false), tv(t, int(t.size()), true);
    int32_t position = -1;
    frame f;
    for (auto _ : state) {
        p_f_sqa_fposstr_m(v.str(), tv.vc(), &position, f.ind, f.ind + 1, &f.result_ind, f.state,
                          nullptr, nullptr, &f.message);
        benchmark::DoNotOptimize(position);
    }
    if (f.result_ind != 0 || (where == never) != (position == 0))
        state.SkipWithError("unexpected answer");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}

// memmem, then the bytes before the match that are no continuation bytes.
void reference(benchmark::State& state, text kind, int bytes, place where, bool one)
{
    const std::string t = pattern(kind, one), s = value(kind, bytes, where, t);
    int position = -1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.data());
        const void* hit = memmem(s.data(), s.size(), t.data(), t.size());
        position = 0;
        if (hit) {
            const auto* b = reinterpret_cast<const unsigned char*>(s.data());
            const auto* h = static_cast<const unsigned char*>(hit);
            int n = 1;
            for (; b < h; ++b) n += (*b & 0xC0) != 0x80;
            position = n;
        }
        benchmark::DoNotOptimize(position);
    }
    if ((where == never) != (position == 0)) state.SkipWithError("unexpected answer");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}

// REPLACE of the pattern by two ASCII bytes.
void replace_m(benchmark::State& state, text kind, int bytes, place where, bool one)
{
    sqa_host_reset();
    const std::string t = pattern(kind, one), s = value(kind, bytes, where, t);
    value_area v(s, int(s.size()), false), from(t, int(t.size()), true), to("XY", 2, true),
        result("", int(s.size()) + 8, false);
    frame f;
    for (auto _ : state) {
        p_f_sqa_freplace_m(v.str(), from.vc(), to.vc(), result.str(), f.ind, f.ind + 1, f.ind + 2,
                           &f.result_ind, f.state, nullptr, nullptr, &f.message);
        benchmark::DoNotOptimize(result.base);
    }
    if (f.result_ind != 0) state.SkipWithError("the call failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}

[[maybe_unused]] const bool registered = [] {
    for (text kind : {ascii, cjk, kana})
        for (int bytes : {22, 200, 4096})
            for (place where : {early, late, never})
                for (bool one : {true, false}) {
                    const std::string shape = std::string(text_names[kind]) + "/" +
                                              std::to_string(bytes) + "/" + place_names[where] +
                                              (one ? "/1char" : "/3chars");
                    benchmark::RegisterBenchmark(("POSSTR_m/" + shape).c_str(), posstr_m, kind,
                                                 bytes, where, one);
                    benchmark::RegisterBenchmark(("POSSTR_reference/" + shape).c_str(), reference,
                                                 kind, bytes, where, one);
                    benchmark::RegisterBenchmark(("REPLACE_m/" + shape).c_str(), replace_m, kind,
                                                 bytes, where, one);
                }
    return true;
}();

} // namespace
