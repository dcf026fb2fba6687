// REPLACE, REPLACE_LONG and TRANSL against the plain loops a programmer would
// write for the same job. REPLACE and REPLACE_LONG _c: a 30 KB value with 1000
// occurrences against std::string_view::find and append into a reserved
// std::string. TRANSL _c: a 26-character from-string on a 4 KB value against a
// 256-entry table (built per call, as a per-row function must, and prebuilt).
// TRANSL _m: bytes per second on 4 KB of mixed UTF-8 text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "sqafn.h"
#include "sqahost_control.h"

namespace {

// A sqa_string or sqa_varchar area held in a vector.
std::vector<char> string_area(const std::string& data, int defined)
{
    std::vector<char> a(4 + size_t(defined));
    int16_t d = int16_t(defined), n = int16_t(data.size());
    std::memcpy(a.data(), &d, 2);
    std::memcpy(a.data() + 2, &n, 2);
    std::memcpy(a.data() + 4, data.data(), data.size());
    return a;
}

std::vector<char> varchar_area(const std::string& data, int capacity)
{
    std::vector<char> a(2 + size_t(capacity));
    int16_t n = int16_t(data.size());
    std::memcpy(a.data(), &n, 2);
    std::memcpy(a.data() + 2, data.data(), data.size());
    return a;
}

// 30 000 bytes of text with 1000 occurrences of "needle", one every 30 bytes.
const std::string& replace_value()
{
    static const std::string v = [] {
        std::string s;
        for (int i = 0; i < 1000; ++i) s += "lorem ipsum dolor sit ;needle";
        s.resize(30000, 'x');
        return s;
    }();
    return v;
}
const std::string needle = "needle";
const std::string thread = "thread!"; // one byte longer: the result is 31 000 bytes

auto* as_string(std::vector<char>& a) { return reinterpret_cast<sqa_string*>(a.data()); }
auto* as_varchar(std::vector<char>& a) { return reinterpret_cast<sqa_varchar*>(a.data()); }

void replace_c(benchmark::State& state)
{
    auto s = string_area(replace_value(), 30000);
    auto from = varchar_area(needle, int(needle.size()));
    auto to = varchar_area(thread, int(thread.size()));
    auto result = string_area("", 32000);
    sqa_ind inds[3] = {}, ind;
    char sqlstate[5];
    sqa_message message;
    for (auto _ : state) {
        p_f_sqa_freplace_c(as_string(s), as_varchar(from), as_varchar(to), as_string(result),
                           &inds[0], &inds[1], &inds[2], &ind, sqlstate, nullptr, nullptr,
                           &message);
        benchmark::DoNotOptimize(result.data());
    }
    if (as_string(result)->actual_length != 31000) state.SkipWithError("wrong result length");
    state.SetBytesProcessed(int64_t(state.iterations()) * 30000);
}

void replacelong_c(benchmark::State& state)
{
    auto s = string_area(replace_value(), 30000);
    auto from = varchar_area(needle, int(needle.size()));
    auto to = varchar_area(thread, int(thread.size()));
    auto result = varchar_area("", SQA_LONG_RESULT_CAPACITY);
    sqa_ind inds[3] = {}, ind;
    char sqlstate[5];
    sqa_message message;
    for (auto _ : state) {
        p_f_sqa_freplacelong_c(as_string(s), as_varchar(from), as_varchar(to), as_varchar(result),
                               &inds[0], &inds[1], &inds[2], &ind, sqlstate, nullptr, nullptr,
                               &message);
        benchmark::DoNotOptimize(result.data());
    }
    if (as_varchar(result)->length != 31000) state.SkipWithError("wrong result length");
    state.SetBytesProcessed(int64_t(state.iterations()) * 30000);
}

void replace_find_append(benchmark::State& state)
{
    std::string_view s = replace_value();
    std::string out;
    out.reserve(32000);
    for (auto _ : state) {
        out.clear();
        size_t p = 0;
        for (size_t k; (k = s.find(needle, p)) != std::string_view::npos; p = k + needle.size()) {
            out.append(s, p, k - p);
            out.append(thread);
        }
        out.append(s, p);
        benchmark::DoNotOptimize(out.data());
    }
    if (out.size() != 31000) state.SkipWithError("wrong result length");
    state.SetBytesProcessed(int64_t(state.iterations()) * 30000);
}

// 4 KB of mixed-case text; the from-string holds the 26 lower-case letters.
const std::string& transl_value()
{
    static const std::string v = [] {
        std::string s;
        while (s.size() < 4096) s += "The Quick Brown Fox jumps over 13 lazy dogs. ";
        s.resize(4096);
        return s;
    }();
    return v;
}
const std::string lower = "abcdefghijklmnopqrstuvwxyz";
const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

void transl_c(benchmark::State& state)
{
    auto s = string_area(transl_value(), 4096);
    auto from = varchar_area(lower, 26), to = varchar_area(upper, 26);
    auto result = string_area("", 4096);
    sqa_ind inds[3] = {}, ind;
    char sqlstate[5];
    sqa_message message;
    for (auto _ : state) {
        p_f_sqa_ftransl_c(as_string(s), as_varchar(from), as_varchar(to), as_string(result),
                          &inds[0], &inds[1], &inds[2], &ind, sqlstate, nullptr, nullptr, &message);
        benchmark::DoNotOptimize(result.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 4096);
}

void table_loop(benchmark::State& state, bool build_each_time)
{
    const std::string& s = transl_value();
    std::string out(4096, '\0');
    unsigned char table[256];
    auto build = [&] {
        for (int b = 0; b < 256; ++b) table[b] = static_cast<unsigned char>(b);
        for (size_t i = 0; i < lower.size(); ++i)
            table[static_cast<unsigned char>(lower[i])] = static_cast<unsigned char>(upper[i]);
    };
    build();
    for (auto _ : state) {
        if (build_each_time) build();
        benchmark::DoNotOptimize(table);
        // Raw pointers, so that the stores cannot alias the strings' own fields.
        const char* in = s.data();
        char* o = out.data();
        for (size_t i = 0, n = s.size(); i < n; ++i)
            o[i] = static_cast<char>(table[static_cast<unsigned char>(in[i])]);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 4096);
}

// 4 KB of UTF-8: ASCII words, accented Latin letters and Japanese kana and
// kanji. The from-string maps ASCII letters, accented letters and kana.
const std::string& mixed_value()
{
    static const std::string v = [] {
        std::string s;
        const std::string piece = "caf\xC3\xA9 \xE3\x81\x82\xE3\x81\x84\xE6\x97\xA5\xE6\x9C\xAC "
                                  "na\xC3\xAFve text \xF0\x9F\x98\x80 ";
        while (s.size() + piece.size() <= 4096) s += piece;
        s.resize(4096, ' ');
        return s;
    }();
    return v;
}

void transl_m(benchmark::State& state)
{
    sqa_host_reset();
    auto s = string_area(mixed_value(), 4096);
    std::string from = "aeiou\xC3\xA9\xC3\xAF\xE3\x81\x82\xE3\x81\x84";
    std::string to = "AEIOUEI\xE3\x82\xA2\xE3\x82\xA4";
    auto f = varchar_area(from, int(from.size())), t = varchar_area(to, int(to.size()));
    auto result = string_area("", 8192);
    sqa_ind inds[3] = {}, ind;
    char sqlstate[5];
    sqa_message message;
    for (auto _ : state) {
        p_f_sqa_ftransl_m(as_string(s), as_varchar(f), as_varchar(t), as_string(result), &inds[0],
                          &inds[1], &inds[2], &ind, sqlstate, nullptr, nullptr, &message);
        benchmark::DoNotOptimize(result.data());
    }
    if (std::memcmp(sqlstate, "00000", 5) != 0) state.SkipWithError("TRANSL failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * 4096);
}

BENCHMARK(replace_c);
BENCHMARK(replacelong_c);
BENCHMARK(replace_find_append);
BENCHMARK(transl_c);
BENCHMARK_CAPTURE(table_loop, built_per_call, true);
BENCHMARK_CAPTURE(table_loop, prebuilt, false);
BENCHMARK(transl_m);

} // namespace
