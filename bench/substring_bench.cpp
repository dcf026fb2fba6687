// POSSTR, LEFTSTR and RIGHTSTR against plain loops over the same bytes.
// The single-byte POSSTR is measured against memmem on a 4 KB value with an
// 8-byte search string near the end; the multibyte forms (UTF-8, host calls
// included) against a hand-written UTF-8 decoder doing the same walk. Each
// reports bytes per second of the value.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "sqafn.h"
#include "sqahost_control.h"

namespace {

constexpr int value_bytes = 4096;
const char needle[] = "qzxwvjkq"; // 8 bytes, placed once near the end
constexpr int needle_bytes = 8;
constexpr int needle_offset = value_bytes - 24;

// A sqa_string value laid out in a buffer: defined and actual length, bytes.
struct string_area {
    std::vector<char> buf;
    explicit string_area(const std::string& data, int defined) : buf(size_t(4 + defined), ' ')
    {
        auto d = int16_t(defined), a = int16_t(data.size());
        std::memcpy(buf.data(), &d, 2);
        std::memcpy(buf.data() + 2, &a, 2);
        std::memcpy(buf.data() + 4, data.data(), data.size());
    }
    sqa_string* get() { return reinterpret_cast<sqa_string*>(buf.data()); }
};

struct varchar_area {
    std::vector<char> buf;
    explicit varchar_area(const std::string& data) : buf(2 + data.size())
    {
        auto n = int16_t(data.size());
        std::memcpy(buf.data(), &n, 2);
        std::memcpy(buf.data() + 2, data.data(), data.size());
    }
    sqa_varchar* get() { return reinterpret_cast<sqa_varchar*>(buf.data()); }
};

// Lowercase letters with the needle near the end.
std::string ascii_text()
{
    std::mt19937 rng(7);
    std::string s(value_bytes, 'a');
    for (char& c : s) c = char('a' + rng() % 26);
    std::memcpy(&s[needle_offset], needle, needle_bytes);
    return s;
}

// Mixed UTF-8: mostly ASCII with 2-, 3- and 4-byte characters, cut at a
// character boundary just below 4 KB, with the needle near the end.
std::string utf8_text()
{
    static const char* const pieces[] = {"a",
                                         "b",
                                         "c",
                                         "d",
                                         " ",
                                         "\xC3\xA9",
                                         "\xD0\xB6",
                                         "\xE3\x81\x82",
                                         "\xE2\x82\xAC",
                                         "\xF0\x9F\x98\x80"};
    std::mt19937 rng(11);
    std::string s;
    while (s.size() < size_t(needle_offset)) s += pieces[rng() % 10];
    s += needle;
    while (true) {
        const char* p = pieces[rng() % 10];
        if (s.size() + std::strlen(p) > size_t(value_bytes)) break;
        s += p;
    }
    return s;
}

// The decoder of the baseline: the byte length of the UTF-8 character at p.
inline int utf8_length(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

struct frame {
    sqa_ind s_ind = 0, t_ind = 0, ind = 0;
    char state[5];
    sqa_message message;
};

void posstr_c(benchmark::State& state)
{
    string_area s(ascii_text(), value_bytes);
    varchar_area t(needle);
    frame f;
    int32_t pos = 0;
    for (auto _ : state) {
        p_f_sqa_fposstr_c(s.get(), t.get(), &pos, &f.s_ind, &f.t_ind, &f.ind, f.state, nullptr,
                          nullptr, &f.message);
        benchmark::DoNotOptimize(pos);
    }
    if (pos != needle_offset + 1) state.SkipWithError("wrong position");
    state.SetBytesProcessed(int64_t(state.iterations()) * value_bytes);
}

void posstr_memmem(benchmark::State& state)
{
    std::string s = ascii_text();
    const void* hit = nullptr;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.data());
        hit = memmem(s.data(), s.size(), needle, needle_bytes);
        benchmark::DoNotOptimize(hit);
    }
    if (static_cast<const char*>(hit) - s.data() != needle_offset) state.SkipWithError("wrong hit");
    state.SetBytesProcessed(int64_t(state.iterations()) * value_bytes);
}

void posstr_m(benchmark::State& state)
{
    sqa_host_set_server_charset(SQA_CHARSET_UTF8);
    std::string text = utf8_text();
    string_area s(text, value_bytes);
    varchar_area t(needle);
    frame f;
    int32_t pos = 0;
    for (auto _ : state) {
        p_f_sqa_fposstr_m(s.get(), t.get(), &pos, &f.s_ind, &f.t_ind, &f.ind, f.state, nullptr,
                          nullptr, &f.message);
        benchmark::DoNotOptimize(pos);
    }
    if (pos == 0) state.SkipWithError("not found");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// The same search by hand: decode each character start, compare there.
void posstr_utf8_loop(benchmark::State& state)
{
    std::string text = utf8_text();
    int pos = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.data());
        const char* p = text.data();
        const char* e = p + text.size();
        pos = 0;
        for (int k = 1; e - p >= needle_bytes; ++k) {
            if (*p == needle[0] && std::memcmp(p, needle, needle_bytes) == 0) {
                pos = k;
                break;
            }
            p += utf8_length(static_cast<unsigned char>(*p));
        }
        benchmark::DoNotOptimize(pos);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// LEFTSTR takes most of the value's characters (about 2150 in all); RIGHTSTR
// the last 500, so its lead walks all of the value and its tail most of it.
constexpr int32_t left_count = 2000;
constexpr int32_t right_count = 500;

template <bool Left>
void cut_m(benchmark::State& state)
{
    sqa_host_set_server_charset(SQA_CHARSET_UTF8);
    std::string text = utf8_text();
    string_area s(text, value_bytes);
    string_area result("", value_bytes);
    int32_t n = Left ? left_count : right_count;
    frame f;
    for (auto _ : state) {
        if (Left)
            p_f_sqa_fleftstr_m(s.get(), &n, result.get(), &f.s_ind, &f.t_ind, &f.ind, f.state,
                               nullptr, nullptr, &f.message);
        else
            p_f_sqa_frightstr_m(s.get(), &n, result.get(), &f.s_ind, &f.t_ind, &f.ind, f.state,
                                nullptr, nullptr, &f.message);
        benchmark::DoNotOptimize(result.buf.data());
    }
    if (f.ind != 0) state.SkipWithError("failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// The same cuts by hand: walk n characters (LEFTSTR) or the lead/tail pair
// (RIGHTSTR) with the decoder, then copy.
template <bool Left>
void cut_utf8_loop(benchmark::State& state)
{
    std::string text = utf8_text();
    std::vector<char> out(value_bytes);
    const int n = Left ? left_count : right_count;
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.data());
        const char* b = text.data();
        const char* e = b + text.size();
        const char* lead = b;
        for (int k = 0; k < n && lead < e; ++k)
            lead += utf8_length(static_cast<unsigned char>(*lead));
        if (Left) {
            std::memcpy(out.data(), b, size_t(lead - b));
        } else {
            const char* tail = b;
            while (lead < e) {
                lead += utf8_length(static_cast<unsigned char>(*lead));
                tail += utf8_length(static_cast<unsigned char>(*tail));
            }
            std::memcpy(out.data(), tail, size_t(e - tail));
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

BENCHMARK(posstr_c);
BENCHMARK(posstr_memmem);
BENCHMARK(posstr_m);
BENCHMARK(posstr_utf8_loop);
BENCHMARK(cut_m<true>)->Name("leftstr_m");
BENCHMARK(cut_utf8_loop<true>)->Name("leftstr_utf8_loop");
BENCHMARK(cut_m<false>)->Name("rightstr_m");
BENCHMARK(cut_utf8_loop<false>)->Name("rightstr_utf8_loop");

} // namespace
