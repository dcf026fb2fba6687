// What each entry point reads besides its arguments, shown by difference: every
// call of the seed corpus (the unit tests' calls) and a set of made calls is
// replayed under both overflow policies, both leap-second settings and the
// three server character sets, and with the configuration block on a page that
// traps every read. An entry point whose answer changes with a setting, or that
// asks the host for the overflow policy, or that reads the block, must carry
// the flag for it in the list; and a flag that no call shows is reported too.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <dirent.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "call_record.hpp"
#include "harness.hpp"

using namespace sqatest;

namespace {

std::vector<call_record> load_corpus(const std::string& dir)
{
    std::vector<call_record> out;
    DIR* d = opendir(dir.c_str());
    if (!d) return out;
    while (dirent* f = readdir(d)) {
        if (f->d_name[0] == '.') continue;
        std::ifstream in(dir + "/" + f->d_name, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        out.push_back(
            call_record::parse(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
    }
    closedir(d);
    return out;
}

// Calls made here besides the corpus, of the kinds the tests may not reach.
std::vector<call_record> made_calls(int per_entry)
{
    value_maker maker(20261223);
    std::vector<call_record> out;
    for (int i = 0; i < entry_count; ++i) {
        const entry& e = entries[i];
        for (int k = 0; k < per_entry; ++k) {
            call_record r;
            r.entry_no = i;
            for (int a = 0; a < e.nargs; ++a) r.areas.push_back(maker.make(e, e.args[a], false));
            r.areas.push_back(maker.make(e, e.result, true));
            out.push_back(std::move(r));
        }
    }
    return out;
}

bool same(const replay_result& a, const replay_result& b)
{
    return a.ind == b.ind && a.state == b.state && a.message == b.message &&
           a.message_written == b.message_written && a.result == b.result;
}

// The configuration block on a page of its own that traps reads: the first
// read marks the call and opens the page, and the read is retried.
struct block_trap {
    static inline unsigned char* page = nullptr;
    static inline volatile sig_atomic_t read_seen = 0;
    static inline size_t page_size = 0;
    unsigned char* original = nullptr;
    struct sigaction previous {};

    static void on_fault(int sig, siginfo_t* info, void* context)
    {
        auto* at = static_cast<unsigned char*>(info->si_addr);
        if (page && at >= page && at < page + page_size) {
            read_seen = 1;
            mprotect(page, page_size, PROT_READ | PROT_WRITE);
            return;
        }
        (void)sig;
        (void)context;
        signal(SIGSEGV, SIG_DFL); // not ours: fault again, as without the trap
    }

    block_trap()
    {
        page_size = size_t(sysconf(_SC_PAGESIZE));
        void* p =
            mmap(nullptr, page_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        page = p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
        struct sigaction sa {};
        sa.sa_sigaction = on_fault;
        sa.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGSEGV, &sa, &previous);
        original = zr10;
    }
    ~block_trap()
    {
        zr10 = original;
        sigaction(SIGSEGV, &previous, nullptr);
        if (page) munmap(page, page_size);
        page = nullptr;
    }
    // Whether the call reads the block the host has set up now.
    template <class F>
    bool reads_block(F&& call_it)
    {
        std::memcpy(page, original, SQA_CONFIG_SIZE);
        read_seen = 0;
        mprotect(page, page_size, PROT_NONE);
        zr10 = page;
        call_it();
        zr10 = original;
        mprotect(page, page_size, PROT_READ | PROT_WRITE);
        return read_seen != 0;
    }
};

struct observation {
    unsigned shown = 0;     // flags a difference or a host request showed
    std::string example[5]; // a call that showed each, for the report
};

std::string describe(const call_record& r)
{
    const entry& e = entries[r.entry_no];
    std::ostringstream os;
    os << e.stem << "(";
    for (size_t i = 0; i < r.areas.size(); ++i) {
        os << (i ? i == size_t(e.nargs) ? " -> " : ", " : "");
        for (unsigned char c : r.areas[i].substr(0, 24)) {
            char b[4];
            std::snprintf(b, sizeof b, "%02X", c);
            os << b;
        }
    }
    os << ") nulls " << int(r.null_mask);
    return os.str();
}

const char* flag_name(unsigned f)
{
    switch (f) {
    case F_OVERFLOW: return "F_OVERFLOW";
    case F_LEAP: return "F_LEAP";
    case F_CHARSET: return "F_CHARSET";
    case F_CONFIG: return "F_CONFIG";
    default: return "?";
    }
}

} // namespace

TEST(entry_flags, every_setting_an_answer_depends_on_is_flagged_and_every_flag_shown)
{
    std::vector<call_record> calls = load_corpus(SQAFN_FLAG_CORPUS_DIR);
    ASSERT_GT(calls.size(), size_t(entry_count)) << "no seed corpus in " << SQAFN_FLAG_CORPUS_DIR
                                                 << ": the entry_flags_corpus test writes it";
    for (auto& r : made_calls(24)) calls.push_back(std::move(r));

    std::vector<void*> address(entry_count);
    for (int i = 0; i < entry_count; ++i) address[size_t(i)] = entry_address(entries[i]);
    std::vector<observation> seen(entry_count);
    block_trap trap;
    ASSERT_NE(trap.page, nullptr);

    const unsigned short charsets[] = {charset_utf8, charset_sjis, charset_eucjp};
    for (const call_record& r : calls) {
        void* fn = address[size_t(r.entry_no)];
        if (!fn) continue;
        observation& o = seen[size_t(r.entry_no)];
        auto mark = [&](unsigned flag, int slot) {
            if (!(o.shown & flag)) o.example[slot] = describe(r);
            o.shown |= flag;
        };
        // Replays under settings s, the thread's own character set (or -1),
        // counting the host's overflow-policy requests.
        auto run = [&](host_settings s, int thread_charset = -1) {
            sqa_host_reset();
            s.apply();
            if (thread_charset >= 0) sqa_host_set_thread_server_charset(thread_charset);
            unsigned long before = sqa_host_overflow_calls();
            replay_result out = replay(r, fn);
            if (sqa_host_overflow_calls() != before) mark(F_OVERFLOW, 0);
            sqa_host_set_thread_server_charset(-1);
            return out;
        };
        host_settings base = r.settings;
        replay_result first = run(base);
        EXPECT_EQ(first.fault, "") << describe(r);

        host_settings other = base;
        other.overflow_error = !base.overflow_error;
        if (!same(run(other), first)) mark(F_OVERFLOW, 0);
        other = base;
        other.leap_seconds = !base.leap_seconds;
        if (!same(run(other), first)) mark(F_LEAP, 1);
        for (unsigned short cs : charsets) {
            if (cs == base.charset) continue;
            other = base;
            other.charset = cs;
            if (!same(run(other), first)) mark(F_CHARSET, 2);
            // The same character set for the host's services, another in the
            // block: a difference is a read of the block's own.
            if (!same(run(other, base.charset), first)) mark(F_CONFIG, 3);
        }
        sqa_host_reset();
        base.apply();
        if (trap.reads_block([&] { replay(r, fn); })) mark(F_CONFIG, 3);
    }
    sqa_host_reset();

    // A missing flag fails. A flag that no call shows fails too, but for the
    // overflow policy, whose calls a tree may lack while a change that makes an
    // overflow possible is under way: those are named in the test's output.
    std::string report, unshown_overflow;
    for (int i = 0; i < entry_count; ++i) {
        const entry& e = entries[i];
        const observation& o = seen[size_t(i)];
        int slot = 0;
        for (unsigned f : {F_OVERFLOW, F_LEAP, F_CHARSET, F_CONFIG}) {
            bool flagged = e.flags & f, shown = o.shown & f;
            if (shown && !flagged)
                report += std::string(e.stem) + " lacks " + flag_name(f) + ", shown by " +
                          o.example[slot] + "\n";
            else if (flagged && !shown && f == F_OVERFLOW)
                unshown_overflow += std::string(" ") + e.stem;
            else if (flagged && !shown)
                report +=
                    std::string(e.stem) + " carries " + flag_name(f) + " that no call shows\n";
            ++slot;
        }
    }
    EXPECT_EQ(report, "");
    if (!unshown_overflow.empty())
        std::printf("F_OVERFLOW without an overflow-policy request in any call:%s\n",
                    unshown_overflow.c_str());
}

// The other columns agree with the stems and the types: a front end relies on
// them instead of reading names.
TEST(entry_flags, variant_and_result_rule_agree_with_stem_and_types)
{
    for (const entry& e : entries) {
        SCOPED_TRACE(e.stem);
        std::string_view stem = e.stem;
        size_t u = stem.find('_');
        EXPECT_EQ(variant_name(e.suffix),
                  u == std::string_view::npos ? std::string_view() : stem.substr(u + 1));
        vtype r = e.result;
        bool text_result = r == vtype::STRING || r == vtype::VARCHAR;
        switch (e.rule) {
        // FIXED only where the type alone sizes the result (no DECIMAL, no text).
        case result_rule::FIXED: EXPECT_NE(fixed_size(r), 0u); break;
        case result_rule::LIKE_FIRST:
            EXPECT_EQ(r, vtype::DECIMAL);
            EXPECT_EQ(e.args[0], vtype::DECIMAL);
            break;
        case result_rule::WIDEST:
            for (int i = 0; i < e.nargs; ++i) EXPECT_EQ(e.args[i], r);
            break;
        case result_rule::NAMED: EXPECT_EQ(e.args[1], vtype::ANY); break;
        case result_rule::WIDE: EXPECT_TRUE(text_result); break;
        case result_rule::LONG: EXPECT_EQ(r, vtype::VARCHAR); break;
        case result_rule::CHAR1:
        case result_rule::TIMESTAMP: EXPECT_EQ(r, vtype::CHAR); break;
        }
    }
}
