// Every entry point called from 16 threads at once, each with its own inputs
// and its own overflow policy, under changing server character sets and
// leap-second flags; every answer must equal the single-threaded one.
#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <random>
#include <thread>

#include "call_record.hpp"

using namespace sqatest;

namespace {

constexpr int threads = 16;
constexpr int records_per_entry = 12;

// Plausible raw values of each type, with some edge values mixed in.
class value_maker {
public:
    explicit value_maker(uint32_t seed) : rng_(seed) {}

    std::string make(const entry& e, vtype t, bool is_result)
    {
        switch (t) {
        case vtype::FLOAT: {
            static const double specials[] = {0.0,   -0.0,    1.0,   -1.0, 0.5,
                                              1e308, -1e-300, 710.0, 3.75, 1234.5678};
            double v = pick(4) ? specials[pick(10)]
                               : std::uniform_real_distribution<double>(-1e6, 1e6)(rng_);
            return raw_of(v);
        }
        case vtype::INTEGER: {
            int32_t v = pick(5) ? int32_t(pick(45)) - 5 : int32_t(rng_());
            return raw_of(v);
        }
        case vtype::ANY: return std::string(8, '\0');
        case vtype::DECIMAL: {
            int p = 1 + pick(38), s = pick(p + 1);
            std::string b{char(p), char(s)};
            int n = p / 2 + 1;
            for (int i = 0; i < n; ++i) b += char((pick(10) << 4) | pick(10));
            if (!(p & 1)) b[2] = char(uint8_t(b[2]) & 0x0F);
            b.back() = char((uint8_t(b.back()) & 0xF0) | (pick(2) ? 0xD : 0xC));
            if (is_result) b.resize(2);
            return b;
        }
        case vtype::DECIMAL1: return std::string(1, '\0');
        case vtype::DATE: {
            int y = 1 + pick(9999), m = 1 + pick(12), d = 1 + pick(28);
            if (!pick(20)) d = 29 + pick(3);
            return packed({y / 100, y % 100, m, d});
        }
        case vtype::TIME: return packed({pick(24), pick(60), pick(10) ? pick(60) : 60 + pick(2)});
        case vtype::INTERVAL: {
            std::string b;
            for (int i = 0; i < 8; ++i) b += char(pick(3) ? 0 : (pick(10) << 4) | pick(10));
            b.back() = char((uint8_t(b.back()) & 0xF0) | (pick(2) ? 0xD : 0xC));
            return b;
        }
        case vtype::CHAR: return {};
        case vtype::STRING: {
            if (is_result) return head16(int16_t(pick(3) ? 200 : pick(8))) + head16(0);
            std::string text = is_timestamp(e) ? timestamp() : mixed_text();
            return head16(int16_t(text.size() + pick(8))) + head16(int16_t(text.size())) + text;
        }
        case vtype::VARCHAR: {
            if (is_result) return {};
            std::string text = is_timestamp(e)                        ? timestamp()
                               : std::string_view(e.sql) == "NUMEDIT" ? pattern()
                                                                      : mixed_text();
            return head16(int16_t(text.size())) + text;
        }
        }
        return {};
    }

private:
    int pick(int n) { return int(rng_() % uint32_t(n)); }

    template <class T>
    static std::string raw_of(T v)
    {
        std::string b(sizeof v, '\0');
        std::memcpy(b.data(), &v, sizeof v);
        return b;
    }
    static std::string head16(int16_t v) { return raw_of(v); }
    static std::string packed(std::initializer_list<int> two_digit_groups)
    {
        std::string b;
        for (int g : two_digit_groups) b += char(((g / 10) << 4) | (g % 10));
        return b;
    }
    static bool is_timestamp(const entry& e)
    {
        std::string_view sql = e.sql;
        return sql == "ADD_INTERVAL" || sql == "INTERVAL_DATETIMES";
    }
    std::string timestamp()
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", 1 + pick(9999),
                      1 + pick(12), 1 + pick(31), pick(24), pick(60), pick(62));
        return buf;
    }
    std::string pattern()
    {
        static const char* patterns[] = {"9,999.99", "0000",     "-999.9",   "<99.99",
                                         ">9,999",   "9.99E+99", "$9,999.00"};
        return patterns[pick(7)];
    }
    std::string mixed_text()
    {
        static const char* pieces[] = {"a",
                                       "b",
                                       " ",
                                       "1",
                                       "7",
                                       ".",
                                       "ab",
                                       "\xC3\xA9",
                                       "\xE3\x81\x82",
                                       "\xE3\x80\x80",
                                       "\xF0\x9F\x98\x80",
                                       "\x81\x40",
                                       "\x82\xA0",
                                       "\xA4\xA2",
                                       "\x30\x00",
                                       "\xD8\x3D\xDE\x00"};
        std::string s;
        int n = pick(12);
        for (int i = 0; i < n; ++i) {
            const char* p = pieces[pick(16)];
            s.append(p,
                     p[0] == '\x30' || p[0] == '\xD8' ? (p[0] == '\xD8' ? 4 : 2) : std::strlen(p));
        }
        return s;
    }

    std::mt19937 rng_;
};

struct expected_call {
    call_record record;
    replay_result result[2]; // by overflow policy: 0 null result, 1 error
};

bool same(const replay_result& a, const replay_result& b)
{
    return a.ind == b.ind && a.state == b.state && a.message == b.message &&
           a.message_written == b.message_written && a.result == b.result;
}

} // namespace

TEST(concurrency, every_entry_point_from_sixteen_threads_matches_a_single_thread)
{
    std::vector<void*> address(entry_count);
    for (int i = 0; i < entry_count; ++i) address[size_t(i)] = entry_address(entries[i]);

    value_maker maker(20261222);
    std::vector<expected_call> calls;
    for (int i = 0; i < entry_count; ++i) {
        if (!address[size_t(i)]) continue;
        const entry& e = entries[i];
        for (int k = 0; k < records_per_entry; ++k) {
            expected_call c;
            c.record.entry_no = i;
            for (int a = 0; a < e.nargs; ++a)
                c.record.areas.push_back(maker.make(e, e.args[a], false));
            c.record.areas.push_back(maker.make(e, e.result, true));
            c.record.null_mask = k == 0 ? 1 : 0;
            calls.push_back(std::move(c));
        }
    }
    ASSERT_FALSE(calls.empty());

    // Settings the library reads from the configuration block at each call.
    const host_settings rounds[] = {
        {true, false, SQA_CHARSET_UTF8}, {true, true, SQA_CHARSET_SJIS}, {true, false, 3}};
    for (const host_settings& round : rounds) {
        SCOPED_TRACE("charset " + std::to_string(round.charset) +
                     (round.leap_seconds ? " with" : " without") + " leap seconds");
        sqa_host_reset();
        round.apply();
        for (auto& c : calls) {
            for (int policy : {0, 1}) {
                sqa_host_set_thread_overflow_error(policy);
                c.result[policy] = replay(c.record, address[size_t(c.record.entry_no)]);
                ASSERT_EQ(c.result[policy].fault, "");
            }
        }
        sqa_host_set_thread_overflow_error(-1);

        std::atomic<int> mismatches{0};
        std::atomic<int> first_bad{-1};
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) {
            pool.emplace_back([&, t] {
                int policy = t & 1;
                sqa_host_set_thread_overflow_error(policy);
                // Each thread starts elsewhere in the list and walks it with its
                // own stride, so different calls overlap.
                size_t n = calls.size(), start = size_t(t) * n / threads,
                       stride = 1 + 2 * size_t(t);
                while (std::gcd(stride, n) != 1) ++stride;
                for (size_t k = 0; k < n; ++k) {
                    size_t i = (start + k * stride) % n;
                    auto got = replay(calls[i].record, address[size_t(calls[i].record.entry_no)]);
                    if (!same(got, calls[i].result[policy]) || !got.fault.empty()) {
                        ++mismatches;
                        int expected = -1;
                        first_bad.compare_exchange_strong(expected, int(i));
                    }
                }
            });
        }
        for (auto& th : pool) th.join();
        EXPECT_EQ(mismatches.load(), 0)
            << "first differing call: "
            << (first_bad.load() >= 0
                    ? entries[calls[size_t(first_bad.load())].record.entry_no].stem
                    : "-");
    }
    sqa_host_reset();
}
