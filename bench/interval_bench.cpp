// ADD_INTERVAL and INTERVAL_DATETIMES per call against the round trip that a C
// program would otherwise write: strptime the text, add the fields, timegm,
// gmtime_r and strftime (for the difference: strptime and timegm both texts,
// subtract, split the seconds with gmtime_r and strftime the fields). The
// entry points include the call frame and full validation of the texts. Goal:
// at least 5 times faster.
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <random>
#include <vector>

#include "sqafn.h"
#include "sqafn_codec.h"
#include "sqahost_control.h"

namespace {

// A sqa_varchar of exactly one timestamp text; a zero byte after it lets
// strptime read the same bytes.
struct timestamp_arg {
    alignas(2) unsigned char bytes[2 + 19 + 1];
    const char* text() const { return reinterpret_cast<const char*>(bytes + 2); }
    const sqa_varchar* get() const { return reinterpret_cast<const sqa_varchar*>(bytes); }
};

struct sample {
    timestamp_arg first, second;
    sqa_interval interval;
    int days, hours, minutes, seconds;
};

const std::vector<sample>& samples()
{
    static const std::vector<sample> v = [] {
        std::mt19937 rng(4242);
        std::uniform_int_distribution<long> any(-2208988800L, 4102444799L); // 1900 to 2099
        std::uniform_int_distribution<int> group(0, 99);
        std::vector<sample> out(1024);
        auto put = [](timestamp_arg& a, time_t t) {
            std::tm tm;
            gmtime_r(&t, &tm);
            char buf[20];
            std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
            sqa_varchar_put(a.bytes, buf, 19);
        };
        for (auto& s : out) {
            put(s.first, any(rng));
            put(s.second, any(rng));
            s.days = group(rng);
            s.hours = group(rng);
            s.minutes = group(rng);
            s.seconds = group(rng);
            sqa_interval_from_int64(
                s.days * 1000000LL + s.hours * 10000 + s.minutes * 100 + s.seconds, &s.interval);
        }
        return out;
    }();
    return v;
}

void add_interval_entry(benchmark::State& state)
{
    const auto& v = samples();
    char result[19];
    sqa_ind ind, arg_ind = 0;
    char sqlstate[5];
    sqa_message message;
    size_t i = 0;
    for (auto _ : state) {
        p_f_sqa_faddinterval(v[i].first.get(), &v[i].interval, result, &arg_ind, &arg_ind, &ind,
                             sqlstate, nullptr, nullptr, &message);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & 1023;
    }
}

void add_interval_libc_round_trip(benchmark::State& state)
{
    const auto& v = samples();
    char result[20];
    size_t i = 0;
    for (auto _ : state) {
        const sample& s = v[i];
        std::tm tm{};
        strptime(s.first.text(), "%Y-%m-%d %H:%M:%S", &tm);
        tm.tm_mday += s.days;
        tm.tm_hour += s.hours;
        tm.tm_min += s.minutes;
        tm.tm_sec += s.seconds;
        time_t t = timegm(&tm);
        std::tm out;
        gmtime_r(&t, &out);
        std::strftime(result, sizeof result, "%Y-%m-%d %H:%M:%S", &out);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & 1023;
    }
}

void interval_datetimes_entry(benchmark::State& state)
{
    const auto& v = samples();
    sqa_interval result;
    sqa_ind ind, arg_ind = 0;
    char sqlstate[5];
    sqa_message message;
    size_t i = 0;
    for (auto _ : state) {
        p_f_sqa_fintervaldatetimes(v[i].first.get(), v[i].second.get(), &result, &arg_ind, &arg_ind,
                                   &ind, sqlstate, nullptr, nullptr, &message);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & 1023;
    }
}

void interval_datetimes_libc_round_trip(benchmark::State& state)
{
    const auto& v = samples();
    char result[20];
    size_t i = 0;
    for (auto _ : state) {
        const sample& s = v[i];
        std::tm a{}, b{};
        strptime(s.first.text(), "%Y-%m-%d %H:%M:%S", &a);
        strptime(s.second.text(), "%Y-%m-%d %H:%M:%S", &b);
        time_t d = timegm(&a) - timegm(&b);
        if (d < 0) d = -d;
        std::tm out;
        gmtime_r(&d, &out);
        std::strftime(result, sizeof result, "%Y%m%d%H%M%S", &out);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & 1023;
    }
}

} // namespace

BENCHMARK(add_interval_entry);
BENCHMARK(add_interval_libc_round_trip);
BENCHMARK(interval_datetimes_entry);
BENCHMARK(interval_datetimes_libc_round_trip);
