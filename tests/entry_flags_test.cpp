// What each entry point reads besides its arguments, shown by difference: every
// call of the seed corpus (the unit tests' calls), calls chosen to show each
// flag and random calls are replayed under both overflow policies, both
// leap-second settings and the three server character sets, and with the
// configuration block on a page that traps every read. An entry point whose
// answer changes with a setting, or that asks the host for the overflow policy,
// or that reads the block, must carry the flag for it in the list; and every
// flag it carries must be shown by one of the chosen calls.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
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

// Random calls draw from a generator of their entry point's own, seeded from
// its stem, so that no entry point's calls depend on where it stands in the list.
uint32_t stem_seed(std::string_view stem)
{
    uint32_t h = 2166136261u; // FNV-1a
    for (unsigned char c : stem) h = (h ^ c) * 16777619u;
    return h ^ 20261223u;
}

std::string raw_of(const area& a)
{
    bytes b = a.content();
    return std::string(b.begin(), b.end());
}
std::string varchar_of(std::string_view text) { return raw_of(vc(text)); }
std::string string_of(std::string_view text) { return raw_of(str(text)); }
// A VARCHAR's text in EBCDIK, for the EBCDIK forms.
std::string to_ebcdik(const std::string& varchar)
{
    std::string text = varchar.substr(2);
    char out[512];
    int32_t n = int32_t(sizeof out);
    p_f_sqa_pconv_charcode(text.data(), int32_t(text.size()), CS_SERVER, out, &n, CS_EBCDIK);
    return varchar_of(std::string_view(out, size_t(n)));
}
// An interval from its integer form, the digit groups yyyymmddhhmmss.
std::string interval_of(long long x)
{
    sqa_interval v;
    sqa_interval_from_int64(x, &v);
    return std::string(reinterpret_cast<const char*>(v.bytes), sizeof v.bytes);
}

// The values that f makes of each text.
std::vector<std::string> each(const std::vector<std::string>& texts,
                              std::string (*f)(std::string_view))
{
    std::vector<std::string> out;
    for (const std::string& t : texts) out.push_back(f(t));
    return out;
}

// Values chosen to show what each flag reads, by family and type; the first
// value of a row is a plain one. They are a value at its type's limit whose
// result cannot fit (F_OVERFLOW), a second 60 (F_LEAP), characters whose
// boundaries differ between UTF-8, Shift_JIS and EUC-JP, and the full-width
// and national blanks of each set (F_CHARSET, F_CONFIG). An empty family list
// is any family; the first row that matches wins.
struct chosen_row {
    std::vector<family> fams;
    vtype type;
    std::vector<std::string> values;
};

const std::vector<chosen_row>& chosen_table()
{
    using F = family;
    static const std::vector<F> string_families = {F::substring, F::trim, F::replacement,
                                                   F::translation, F::chartest};
    static const std::vector<F> date_families = {F::calendar, F::interval, F::datediff};
    constexpr double max = std::numeric_limits<double>::max();
    // Texts of the three sets (bytes in brackets): hiragana in UTF-8, Shift_JIS
    // and EUC-JP, full-width blanks around a letter, national values (2-byte
    // units: a blank, 'A', a blank), half-width katakana, a digit and hiragana.
    static const std::vector<std::string> texts = each(
        {"ab", "<E3 81 82 E3 81 84>x", "<82 A0 82 A2>x", "<A4 A2 A4 A4>x", "<E3 80 80>a<E3 80 80>",
         "<81 40>a<81 40>", "<A1 A1>a<A1 A1>", "<30 00 00 41 30 00>", "<81 40 82 60 81 40>",
         "<A1 A1 A3 C1 A1 A1>", "<B1 B2 8E B1 EF BD B1>", "1<E3 81 82>"},
        text_bytes);
    // Searches, sets and replacements of the same kinds, and full-width digits;
    // the plain one is one character, as a pad must be.
    static const std::vector<std::string> searches =
        each({"a", "", "<E3 81 82>", "<82 A0>", "<A4 A2>", "<81 40>", "<A1 A1>", "<00 41>",
              "<82 60>", "<B1>", "1<EF BC 91>", "1<82 50>", "1<A3 B1>"},
             text_bytes);
    static const std::vector<chosen_row> table = {
        // NUMEDIT: values wider than their pattern, and exponents past the pattern's.
        {{F::numedit},
         vtype::DECIMAL,
         {raw_of(dec("1.5", 3, 1)), raw_of(dec("12345.67", 7, 2)),
          raw_of(dec("-99999999999999999999999999999999999999", 38, 0))}},
        {{F::numedit}, vtype::FLOAT, {raw_of(flt(1.5)), raw_of(flt(1e308)), raw_of(flt(-max))}},
        {{F::numedit},
         vtype::INTEGER,
         {raw_of(i32(7)), raw_of(i32(INT32_MAX)), raw_of(i32(INT32_MIN))}},
        {{F::numedit},
         vtype::VARCHAR,
         each({"9,999.99", "99", "9", "9.99E+99", "Z,ZZ9.9", "-999.9"}, varchar_of)},
        // STRTONUM: number texts too large for the named type; the DECIMAL
        // values are the result heads that name it.
        {{F::strtonum},
         vtype::VARCHAR,
         each({"12.5", "123456789012345678901234567890123456789", "99999999999", "2147483648",
               "-2147483649", "1e400", "-1e400", "1E308"},
              varchar_of)},
        {{F::strtonum},
         vtype::DECIMAL,
         {raw_of(dec_result(5, 2)), raw_of(dec_result(38, 0)), raw_of(dec_result(38, 38))}},
        // Dates and times at the ends of the calendar, seconds 60 and 61.
        {{F::interval},
         vtype::VARCHAR,
         each({"2024-03-09 12:00:00", "9999-12-31 23:59:59", "2016-12-31 23:59:60",
               "0001-01-01 00:00:00", "9999-12-31 23:59:60"},
              varchar_of)},
        {{},
         vtype::INTERVAL,
         {interval_of(1), interval_of(10000000000), interval_of(-1), interval_of(0),
          interval_of(99999999999999), interval_of(-99999999999999)}},
        {{},
         vtype::DATE,
         {raw_of(sqatest::date("2024-03-09")), raw_of(sqatest::date("9999-12-31")),
          raw_of(sqatest::date("9999-12-20")), raw_of(sqatest::date("0001-01-01")),
          raw_of(sqatest::date("2016-12-31"))}},
        {{},
         vtype::TIME,
         {raw_of(sqatest::time("12:00:00")), raw_of(sqatest::time("23:59:60")),
          raw_of(sqatest::time("23:59:61")), raw_of(sqatest::time("00:00:60"))}},
        {date_families,
         vtype::INTEGER,
         {raw_of(i32(1)), raw_of(i32(2)), raw_of(i32(7)), raw_of(i32(12)), raw_of(i32(16)),
          raw_of(i32(32))}},
        // Positions and lengths inside and past the end of the texts.
        {string_families,
         vtype::INTEGER,
         {raw_of(i32(1)), raw_of(i32(2)), raw_of(i32(3)), raw_of(i32(8)), raw_of(i32(0))}},
        // A national value in a longer column, for a run past its end.
        {string_families, vtype::STRING,
         [] {
             std::vector<std::string> v = each(texts, string_of);
             v.push_back(raw_of(str(text_bytes("<82 A0 82 A2>"), 16)));
             return v;
         }()},
        {string_families, vtype::VARCHAR, each(searches, varchar_of)},
        // Numbers at their type's limits, and places that round them past it.
        {{},
         vtype::INTEGER,
         {raw_of(i32(1)), raw_of(i32(INT32_MAX)), raw_of(i32(INT32_MIN)), raw_of(i32(46341)),
          raw_of(i32(-1)), raw_of(i32(0)), raw_of(i32(-307)), raw_of(i32(2))}},
        {{},
         vtype::FLOAT,
         {raw_of(flt(1.5)), raw_of(flt(max)), raw_of(flt(-max)), raw_of(flt(1e308)),
          raw_of(flt(710.0)), raw_of(flt(HUGE_VAL)), raw_of(flt(-HUGE_VAL)), raw_of(flt(-0.5))}},
        {{},
         vtype::DECIMAL,
         {raw_of(dec("1.5", 5, 2)), raw_of(dec("999.99", 5, 2)), raw_of(dec("-999.99", 5, 2)),
          raw_of(dec("99999999999999999999999999999999999999", 38, 0)), raw_of(dec("9.5", 2, 1)),
          raw_of(dec("-9", 1, 0))}},
        {{}, vtype::ANY, {std::string(8, '\0')}},
    };
    return table;
}

std::vector<std::string> chosen_values(const entry& e, vtype t)
{
    for (const chosen_row& row : chosen_table()) {
        bool fam = row.fams.empty() ||
                   std::find(row.fams.begin(), row.fams.end(), e.fam) != row.fams.end();
        if (fam && row.type == t) return row.values;
    }
    return {std::string()};
}

// The result area for chosen arguments, laid out by the entry's rule.
std::string chosen_result(const entry& e, const std::vector<std::string>& args)
{
    if (e.result == vtype::DECIMAL && e.rule == result_rule::LIKE_FIRST)
        return args[0].substr(0, 2);
    if (e.result == vtype::DECIMAL && e.rule == result_rule::WIDEST) {
        int whole = 0, s = 0;
        for (const std::string& a : args) {
            whole = std::max(whole, int(uint8_t(a[0])) - int(uint8_t(a[1])));
            s = std::max(s, int(uint8_t(a[1])));
        }
        return {char(whole + s), char(s)};
    }
    if (e.result == vtype::STRING) {
        int defined = string_capacity;
        if (e.rule == result_rule::WIDEST) {
            defined = 0;
            for (const std::string& a : args)
                defined = std::max(defined, int(sqa_string_defined(a.data())));
        }
        bytes b(4);
        sqa_store16(b.data(), int16_t(defined));
        return std::string(b.begin(), b.end());
    }
    return {};
}

// Calls built to show each flag: every pair of chosen values for the first
// two arguments, the others plain, and where argument 2 names the result's
// type, each chosen DECIMAL head for it.
std::vector<call_record> chosen_calls(int entry_no)
{
    const entry& e = entries[entry_no];
    std::vector<std::vector<std::string>> values;
    for (int a = 0; a < e.nargs; ++a) values.push_back(chosen_values(e, e.args[a]));
    std::vector<std::string> heads = {std::string()};
    if (e.rule == result_rule::NAMED && e.result == vtype::DECIMAL)
        heads = chosen_values(e, vtype::DECIMAL);
    size_t n0 = e.nargs > 0 ? values[0].size() : 1, n1 = e.nargs > 1 ? values[1].size() : 1;
    std::vector<call_record> out;
    for (const std::string& head : heads)
        for (size_t i = 0; i < n0; ++i)
            for (size_t j = 0; j < n1; ++j) {
                call_record r;
                r.entry_no = entry_no;
                for (int a = 0; a < e.nargs; ++a)
                    r.areas.push_back(values[size_t(a)][a == 0 ? i : a == 1 ? j : 0]);
                if (is_ebcdik(e.suffix))
                    for (int a = 0; a < e.nargs; ++a)
                        if (e.args[a] == vtype::VARCHAR)
                            r.areas[size_t(a)] = to_ebcdik(r.areas[size_t(a)]);
                r.areas.push_back(head.empty() ? chosen_result(e, r.areas) : head);
                out.push_back(std::move(r));
            }
    return out;
}

// Random calls of the kinds the tests may not reach, per_entry for each entry point.
std::vector<call_record> random_calls(int per_entry)
{
    std::vector<call_record> out;
    for (int i = 0; i < entry_count; ++i) {
        const entry& e = entries[i];
        value_maker maker(stem_seed(e.stem));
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
    std::vector<call_record> corpus = load_corpus(SQAFN_FLAG_CORPUS_DIR);
    ASSERT_GT(corpus.size(), size_t(entry_count)) << "no seed corpus in " << SQAFN_FLAG_CORPUS_DIR
                                                  << ": the entry_flags_corpus test writes it";
    // The chosen calls come first: what they show is kept apart from what the
    // random calls and the corpus show.
    std::vector<call_record> calls;
    for (int i = 0; i < entry_count; ++i)
        for (auto& r : chosen_calls(i)) calls.push_back(std::move(r));
    const size_t chosen_count = calls.size();
    for (auto& r : random_calls(24)) calls.push_back(std::move(r));
    for (auto& r : corpus) calls.push_back(std::move(r));
    std::vector<unsigned> chosen_shown(entry_count);

    std::vector<void*> address(entry_count);
    for (int i = 0; i < entry_count; ++i) address[size_t(i)] = entry_address(entries[i]);
    std::vector<observation> seen(entry_count);
    block_trap trap;
    ASSERT_NE(trap.page, nullptr);

    const unsigned short charsets[] = {charset_utf8, charset_sjis, charset_eucjp};
    for (size_t c = 0; c < calls.size(); ++c) {
        const call_record& r = calls[c];
        if (c == chosen_count)
            for (int i = 0; i < entry_count; ++i) chosen_shown[size_t(i)] = seen[size_t(i)].shown;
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

    // A missing flag fails, whichever call shows it. A flag that no chosen call
    // shows fails too, for every flag: the chosen calls are built to show each
    // one, so that no flag rests on a lucky random call or on what the unit
    // tests happen to call.
    std::string report;
    for (int i = 0; i < entry_count; ++i) {
        const entry& e = entries[i];
        const observation& o = seen[size_t(i)];
        int slot = 0;
        for (unsigned f : {F_OVERFLOW, F_LEAP, F_CHARSET, F_CONFIG}) {
            bool flagged = e.flags & f, shown = o.shown & f, chosen = chosen_shown[size_t(i)] & f;
            if (shown && !flagged)
                report += std::string(e.stem) + " lacks " + flag_name(f) + ", shown by " +
                          o.example[slot] + "\n";
            else if (flagged && !chosen)
                report += std::string(e.stem) + " carries " + flag_name(f) +
                          (shown ? " that no chosen call shows, only " + o.example[slot]
                                 : std::string(" that no call shows")) +
                          "\n";
            ++slot;
        }
    }
    EXPECT_EQ(report, "");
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
