// Every entry point keeps to the library's stack budget of 16 KB a call. Each
// call runs on a thread whose stack is the budget plus the test's own frames
// above the call, with an inaccessible page right below it, so that a call
// going deeper crashes the test instead of passing. The stack is filled with a
// pattern before each call; the lowest byte the call changed gives its deepest
// use, which is printed per family and checked against the budget. The calls:
// made values of every argument type for every entry point of the list, under
// each server character set, and the largest inputs each takes (strings of
// 32767 bytes of ASCII, CJK, Shift_JIS, EUC-JP and UTF-16 text, _LONG results
// of 32000 bytes, from-strings of 32 KB of distinct CJK characters).
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

#include "call_record.hpp"

using namespace sqatest;

namespace {

constexpr size_t budget = 16 * 1024;

// AddressSanitizer's redzones and unoptimised code (the coverage build) make
// frames larger than the library's own: there the limit is wider, and the
// real budget is checked by the optimised build.
#if defined(__SANITIZE_ADDRESS__)
#  define SQAFN_WIDE_FRAMES 1
#elif defined(__has_feature)
#  if __has_feature(address_sanitizer)
#    define SQAFN_WIDE_FRAMES 1
#  endif
#endif
#if !defined(SQAFN_WIDE_FRAMES) && !defined(__OPTIMIZE__)
#  define SQAFN_WIDE_FRAMES 1
#endif
#ifdef SQAFN_WIDE_FRAMES
constexpr size_t limit = 2 * budget;
#else
constexpr size_t limit = budget;
#endif

constexpr uint64_t pattern = 0x5AC3A55A3CC35AA5ull;

// ---- Measuring one call -------------------------------------------------------

// Fills the stack from low up to a little below this function's frame, which
// lies where the call's frame will lie.
[[gnu::noinline]] __attribute__((no_sanitize_address)) void fill_below(char* low)
{
    char* top = static_cast<char*>(__builtin_frame_address(0)) - 256;
    auto* words = reinterpret_cast<volatile uint64_t*>(low);
    for (size_t k = 0, n = size_t(top - low) / 8; k < n; ++k) words[k] = pattern;
}

// The lowest byte from low on that no longer holds the pattern (in words).
[[gnu::noinline]] __attribute__((no_sanitize_address)) char* lowest_written(char* low, char* top)
{
    auto* words = reinterpret_cast<const volatile uint64_t*>(low);
    size_t k = 0;
    for (size_t n = size_t(top - low) / 8; k < n && words[k] == pattern;) ++k;
    return low + 8 * k;
}

// Calls the entry point; returns this frame's address, from which the call's
// use is counted (the entry point's own frames and the thunk below it).
[[gnu::noinline]] char* call_here(const entry& e, void* fn, void* const* pointers)
{
    char* mark = static_cast<char*>(__builtin_frame_address(0));
    e.invoke(fn, pointers);
    asm volatile("" ::: "memory");
    return mark;
}

// One call as bytes and, once measured, what it answered and how deep it went.
struct probe {
    call_record record;
    replay_result expected; // on the test's own stack
    replay_result got;      // on the small stack
    size_t depth = 0;
    bool asked = false; // the host declares no standard lengths: every one is asked
};

// The name of the entry point being called, for a crash on the guard page.
const char* volatile current_stem = nullptr;

void on_overrun(int)
{
    const char* stem = current_stem;
    char text[160];
    int n = std::snprintf(text, sizeof text,
                          "stack_budget_test: p_f_sqa_f%s went below a stack of %zu bytes\n",
                          stem ? stem : "?", limit);
    if (n > 0) (void)!write(2, text, size_t(n));
    signal(SIGSEGV, SIG_DFL); // the access is retried and ends the test
}

// The calls of a job, run one after another on one thread.
struct job {
    std::vector<probe>* probes = nullptr;
    const std::vector<void*>* address = nullptr;
    char* low = nullptr;  // the lowest usable byte of the thread's stack
    char* top = nullptr;  // one past its highest
    char* mark = nullptr; // where call_here's frame lay (the last call's)
};

// An entry point that does nothing, for the calibration run.
const entry nothing{"",
                    "",
                    0,
                    {},
                    vtype::INTEGER,
                    variant::none,
                    family::math,
                    result_rule::FIXED,
                    0,
                    [](void*, void* const*) {}};

// Lays out a record's areas as replay does, calls it between a fill of the
// stack and a look for the lowest byte changed, and keeps the answer. Without
// a probe (the calibration run), calls nothing from the same frame.
[[gnu::noinline]] void measure(job& j, probe* probe_or_none)
{
    probe none;
    probe& pr = probe_or_none ? *probe_or_none : none;
    const call_record& r = pr.record;
    const entry& e = entries[r.entry_no];
    void* fn = (*j.address)[size_t(r.entry_no)];
    std::vector<owned_area> args;
    for (int i = 0; i < e.nargs; ++i)
        args.push_back(make_area(
            e, e.args[i], i < int(r.areas.size()) ? r.areas[size_t(i)] : std::string(), false));
    owned_area result =
        make_area(e, e.result,
                  int(r.areas.size()) > e.nargs ? r.areas[size_t(e.nargs)] : std::string(), true);
    sqa_ind inds[4] = {}, ind = 0x7777;
    char state[5];
    std::memcpy(state, "?????", 5);
    sqa_message message;
    std::memset(&message, 0xEE, sizeof message);
    sqafn_registry::call c(e, fn);
    c.use_indicator_areas(inds);
    for (int i = 0; i < e.nargs; ++i) {
        c.set_area(i, args[size_t(i)].bytes.get());
        c.set_indicator(i, (r.null_mask >> i) & 1 ? SQA_IND_NULL : SQA_IND_VALUE);
    }
    c.use_result_area(result.bytes.get(), result.size);
    c.use_state_areas(&ind, state, &message);
    c.set_unread(nullptr, reinterpret_cast<void*>(uintptr_t{0x10}));
    c.lay_out_result();
    r.settings.apply();
    sqa_host_set_standard_lengths(!pr.asked);

    current_stem = e.stem;
    fill_below(j.low);
    j.mark = probe_or_none ? call_here(e, fn, c.pointers()) : call_here(nothing, nullptr, nullptr);
    char* lowest = lowest_written(j.low, j.top);
    current_stem = nullptr;
    pr.depth = size_t(j.mark - lowest);

    pr.got.ind = ind;
    pr.got.state.assign(state, 5);
    pr.got.result.assign(reinterpret_cast<const char*>(result.bytes.get()), result.size);
    unsigned char untouched[sizeof message];
    std::memset(untouched, 0xEE, sizeof untouched);
    pr.got.message_written = std::memcmp(&message, untouched, sizeof untouched) != 0;
    if (pr.got.message_written && message.length <= SQA_MESSAGE_MAX)
        pr.got.message.assign(message.text, message.length);
}

void* run_job(void* arg)
{
    job& j = *static_cast<job*>(arg);
    // A fault on the guard page is reported on a stack of its own.
    stack_t alt{};
    std::vector<char> alt_area(size_t(SIGSTKSZ) + 64 * 1024);
    alt.ss_sp = alt_area.data();
    alt.ss_size = alt_area.size();
    sigaltstack(&alt, nullptr);
    if (j.probes->empty()) measure(j, nullptr); // where the call's frame lies below the top
    for (probe& pr : *j.probes) measure(j, &pr);
    alt.ss_flags = SS_DISABLE;
    sigaltstack(&alt, nullptr);
    return nullptr;
}

// A thread stack of the given size in a mapping of its own, an inaccessible
// page right below it.
class guarded_stack {
public:
    explicit guarded_stack(size_t size)
    {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        size_ = (size + 15) / 16 * 16;
        map_size_ = page + (size_ + page - 1) / page * page;
        void* m = mmap(nullptr, map_size_, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (m == MAP_FAILED) return;
        map_ = static_cast<char*>(m);
        if (mprotect(map_, page, PROT_NONE) != 0) return;
        low_ = map_ + page;
    }
    ~guarded_stack()
    {
        if (map_) munmap(map_, map_size_);
    }
    guarded_stack(const guarded_stack&) = delete;
    guarded_stack& operator=(const guarded_stack&) = delete;

    // Runs the job on a thread of this stack; false when no thread started.
    bool run(job& j)
    {
        if (!low_) return false;
        j.low = low_;
        j.top = low_ + size_;
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        bool ok = pthread_attr_setstack(&attr, low_, size_) == 0;
        pthread_t t;
        ok = ok && pthread_create(&t, &attr, run_job, &j) == 0;
        pthread_attr_destroy(&attr);
        if (ok) pthread_join(t, nullptr);
        return ok;
    }

private:
    char* map_ = nullptr;
    char* low_ = nullptr;
    size_t size_ = 0, map_size_ = 0;
};

// ---- The calls --------------------------------------------------------------

std::string head16(int v)
{
    auto x = int16_t(v);
    return std::string(reinterpret_cast<const char*>(&x), 2);
}

// Texts of the largest inputs, cut at a character boundary within n bytes:
// letters; distinct CJK ideographs in UTF-8 (three bytes each); distinct
// Shift_JIS and EUC-JP double-byte characters; distinct UTF-16 units, which
// are also national characters.
enum class text_kind { ascii, utf8_cjk, sjis, eucjp, utf16 };
constexpr text_kind text_kinds[] = {text_kind::ascii, text_kind::utf8_cjk, text_kind::sjis,
                                    text_kind::eucjp, text_kind::utf16};

unsigned short charset_of(text_kind k)
{
    return k == text_kind::sjis ? SQA_CHARSET_SJIS : k == text_kind::eucjp ? 3 : SQA_CHARSET_UTF8;
}

// The k-th character of a kind.
std::string character(text_kind kind, int k)
{
    switch (kind) {
    case text_kind::ascii: return std::string(1, char('a' + k % 26));
    case text_kind::utf8_cjk: {
        const int c = 0x4E00 + k % 20992;
        return {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
    }
    case text_kind::sjis: { // lead bytes 0x88 to 0x9F, trail bytes 0x40 to 0x7E and 0x80 to 0xFC
        const int t = k % (24 * 188);
        const int trail = t % 188;
        return {char(0x88 + t / 188), char(trail < 63 ? 0x40 + trail : 0x80 + trail - 63)};
    }
    case text_kind::eucjp: {
        const int t = k % (94 * 94);
        return {char(0xA1 + t / 94), char(0xA1 + t % 94)};
    }
    case text_kind::utf16: {
        const int c = 0x4E00 + k % 20992;
        return {char(c >> 8), char(c & 0xFF)};
    }
    }
    return {};
}

// n bytes at most of characters of a kind, distinct ones in order from first,
// or drawn at random from the first `drawn` of them.
std::string text_of(text_kind kind, size_t n, int first = 0, int drawn = 0,
                    std::mt19937* rng = nullptr)
{
    std::string s;
    for (int k = first;; ++k) {
        std::string c = character(kind, drawn ? int((*rng)() % uint32_t(drawn)) : k);
        if (s.size() + c.size() > n) break;
        s += c;
    }
    return s;
}

std::string string_area(const std::string& text, int defined)
{
    return head16(defined) + head16(int(text.size())) + text;
}
std::string varchar_area(const std::string& text) { return head16(int(text.size())) + text; }

// Made values of every argument type, as the concurrency test makes them,
// under each server character set and leap-second flag.
void add_made_calls(std::vector<probe>& out, int per_entry)
{
    value_maker maker(20261224);
    const host_settings rounds[] = {
        {true, false, SQA_CHARSET_UTF8}, {false, true, SQA_CHARSET_SJIS}, {true, true, 3}};
    for (const host_settings& s : rounds)
        for (int i = 0; i < entry_count; ++i) {
            const entry& e = entries[i];
            for (int k = 0; k < per_entry; ++k) {
                probe p;
                p.record.entry_no = i;
                p.record.settings = s;
                for (int a = 0; a < e.nargs; ++a)
                    p.record.areas.push_back(maker.make(e, e.args[a], false));
                p.record.areas.push_back(maker.make(e, e.result, true));
                p.record.null_mask = k == 0 ? 1 : 0;
                out.push_back(std::move(p));
            }
        }
}

// A call of entry i with every character argument the given bytes of one
// kind of text and every integer n. For the translation functions the value
// has from's characters in random order, to is none (to_kind 0), 3000 bytes
// (1) or as long as from (2), and the pad one character. REPLACE of three
// arguments replaces each character of a value of one repeated character by
// two, so that 16000 bytes become 32000.
probe largest_call(int i, text_kind kind, size_t bytes, int to_kind, int32_t n, value_maker& maker,
                   std::mt19937& rng)
{
    const entry& e = entries[i];
    const std::string full = text_of(kind, bytes);
    probe p;
    p.record.entry_no = i;
    p.record.settings.charset = charset_of(kind);
    for (int a = 0; a < e.nargs; ++a) {
        std::string text = full;
        if (e.fam == family::translation) {
            const int distinct = int(full.size() / character(kind, 0).size());
            if (a == 0) text = text_of(kind, full.size(), 0, distinct, &rng);
            if (a == 2) text = to_kind == 0 ? "" : to_kind == 1 ? text_of(kind, 3000) : full;
            if (a == 3) text = character(kind, 7);
        }
        if (e.fam == family::replacement && e.nargs == 3) {
            const std::string c = character(kind, 0);
            text = a == 0 ? text_of(kind, bytes, 0, 1, &rng) : a == 1 ? c : c + c;
        }
        switch (e.args[a]) {
        case vtype::STRING:
            p.record.areas.push_back(string_area(text, SQA_STRING_MAX_LENGTH));
            break;
        case vtype::VARCHAR: p.record.areas.push_back(varchar_area(text)); break;
        case vtype::INTEGER:
            p.record.areas.push_back(std::string(reinterpret_cast<const char*>(&n), sizeof n));
            break;
        default: p.record.areas.push_back(maker.make(e, e.args[a], false));
        }
    }
    // A VARCHAR result takes the capacity of its rule: 32000 bytes for _LONG.
    p.record.areas.push_back(e.result == vtype::STRING ? string_area("", SQA_STRING_MAX_LENGTH)
                                                       : maker.make(e, e.result, true));
    return p;
}

// The largest inputs: every character argument 32767 bytes of one kind of
// text, or 16000 so that the _LONG results reach their 32000 bytes; integers
// from 1 to 32767 where the entry takes them; string results of the widest
// defined length; the translation functions with a 32 KB from-string of
// distinct characters and each kind of to-string.
void add_largest_calls(std::vector<probe>& out)
{
    value_maker maker(20261225);
    std::mt19937 rng(1225);
    const int32_t integers[] = {1, 2, 100, 16000, 32767};
    for (int i = 0; i < entry_count; ++i) {
        const entry& e = entries[i];
        const bool counts =
            std::any_of(e.args, e.args + e.nargs, [](vtype t) { return t == vtype::INTEGER; });
        const int to_kinds = e.fam == family::translation ? 3 : 1;
        for (text_kind kind : text_kinds)
            for (size_t bytes : {size_t(SQA_STRING_MAX_LENGTH), size_t(16000)})
                for (int to_kind = 0; to_kind < to_kinds; ++to_kind)
                    for (int32_t n : integers) {
                        out.push_back(largest_call(i, kind, bytes, to_kind, n, maker, rng));
                        if (!counts) break;
                    }
    }
}

bool same(const replay_result& a, const replay_result& b)
{
    return a.ind == b.ind && a.state == b.state && a.message == b.message &&
           a.message_written == b.message_written && a.result == b.result;
}

const char* family_name(family f)
{
    constexpr const char* names[] = {
        "math",      "ceilfloor", "rounding",    "minmax",      "calendar", "interval", "datediff",
        "substring", "trim",      "replacement", "translation", "chartest", "numedit",  "strtonum"};
    return names[int(f)];
}

} // namespace

TEST(stack_budget, every_entry_point_keeps_within_16_kb_of_stack)
{
    std::vector<void*> address(entry_count);
    for (int i = 0; i < entry_count; ++i) address[size_t(i)] = entry_address(entries[i]);

    std::vector<probe> probes;
    add_made_calls(probes, 16);
    add_largest_calls(probes);
    probes.erase(
        std::remove_if(probes.begin(), probes.end(),
                       [&](const probe& p) { return !address[size_t(p.record.entry_no)]; }),
        probes.end());
    ASSERT_FALSE(probes.empty());
    // The forms that measure characters, also with the host asked for each.
    for (size_t k = 0, n = probes.size(); k < n; ++k) {
        const variant v = entries[probes[k].record.entry_no].suffix;
        if (v != variant::m && v != variant::c_utf16) continue;
        probes.push_back(probes[k]);
        probes.back().asked = true;
    }
    for (probe& p : probes) {
        sqa_host_reset();
        p.record.settings.apply();
        sqa_host_set_standard_lengths(!p.asked);
        p.expected = replay(p.record, address[size_t(p.record.entry_no)]);
        ASSERT_EQ(p.expected.fault, "");
    }

    // The test's own frames above the call: measured on a roomy stack first.
    job calibration;
    std::vector<probe> none;
    calibration.probes = &none;
    calibration.address = &address;
    {
        guarded_stack roomy(1 << 20);
        ASSERT_TRUE(roomy.run(calibration)) << "no thread with a stack of 1 MB";
    }
    const size_t head = size_t(calibration.top - calibration.mark);

    // The stack for the calls: the test's frames, the limit and a little room
    // for the fill and the thunk, so that the guard page lies just below.
    struct sigaction overrun = {};
    struct sigaction previous = {};
    overrun.sa_handler = on_overrun;
    overrun.sa_flags = SA_ONSTACK;
    sigaction(SIGSEGV, &overrun, &previous);
    guarded_stack tight(head + limit + 512);
    job j;
    j.probes = &probes;
    j.address = &address;
    const bool ran = tight.run(j);
    sigaction(SIGSEGV, &previous, nullptr);
    sqa_host_reset();
    ASSERT_TRUE(ran) << "no thread with a stack of " << head + limit + 512 << " bytes";

    // The deepest call of each entry point, checked and printed by family.
    std::vector<size_t> deepest(entry_count, 0);
    std::vector<int> calls(entry_count, 0);
    for (const probe& p : probes) {
        const int i = p.record.entry_no;
        EXPECT_TRUE(same(p.got, p.expected))
            << entries[i].stem << ": the answer on the small stack differs";
        deepest[size_t(i)] = std::max(deepest[size_t(i)], p.depth);
        ++calls[size_t(i)];
    }
    std::map<int, int> family_deepest; // family -> entry
    for (int i = 0; i < entry_count; ++i) {
        if (!calls[size_t(i)]) continue;
        EXPECT_LE(deepest[size_t(i)], limit)
            << entries[i].stem << " uses " << deepest[size_t(i)] << " bytes of stack";
        auto [at, fresh] = family_deepest.emplace(int(entries[i].fam), i);
        if (!fresh && deepest[size_t(i)] > deepest[size_t(at->second)]) at->second = i;
    }
    std::printf("stack use of %zu calls, deepest per family (limit %zu bytes):\n", probes.size(),
                limit);
    for (auto [f, i] : family_deepest)
        std::printf("  %-12s %6zu bytes  %s\n", family_name(family(f)), deepest[size_t(i)],
                    entries[i].stem);
    std::vector<int> order;
    for (int i = 0; i < entry_count; ++i)
        if (calls[size_t(i)]) order.push_back(i);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return deepest[size_t(a)] > deepest[size_t(b)]; });
    std::printf("deepest entry points:\n");
    for (size_t k = 0; k < order.size() && k < 12; ++k)
        std::printf("  %6zu bytes  %s\n", deepest[size_t(order[k])], entries[order[k]].stem);
}
