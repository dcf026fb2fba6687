// SQL-level comparison of each library function through the extension with
// the SQLite built-in that does the same job, on the shapes of data users
// have: short and long ASCII, CJK, ill-formed UTF-8, a search string early,
// late or absent, leading blanks or none, number texts of several lengths.
// Each shape is a table of SQAFN_BENCH_ROWS rows (1,000,000 by default; the
// 2,000-byte one a tenth of that), made at its first use, all in one
// connection that has the extension loaded, so that both sides read the same
// pages.
//
//   sqlite_bench --table [ROUNDS] [PAIR...]
//                                    interleaved rounds (7 by default) of
//                                    every pair, or of those whose
//                                    "FUNCTION/shape" holds one of the PAIR
//                                    texts, then the table of ratios
//   sqlite_bench [--benchmark_...]   the same queries under Google Benchmark
//
// The table takes the median of the rounds of each query; the two sides of a
// pair run one after the other in each round, the first of them alternating,
// and the ratio is the median of the rounds' ratios.
// Pin it to one core for steadier numbers: taskset -c 3 sqlite_bench --table.
// SQAFN_BENCH_EXTENSION names another build of the extension to measure;
// SQAFN_BENCH_BASELINE names a second build that each library function also
// runs through (NAME_baseline, and a column of the table), so that two builds
// compare pair by pair in one run (each build with its own library, in a link
// namespace of its own). Instructions per row come from callgrind
// on the step loop alone: sqlite/sqlite_bench_callgrind.sh BUILD_DIR [NAME...].
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

int rows()
{
    const char* env = std::getenv("SQAFN_BENCH_ROWS");
    return env ? std::atoi(env) : 1000000;
}

void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite_bench: %s: %s\n", sql, err ? err : "?");
        std::exit(1);
    }
}

// UTF-8 of code point c (below U+10000).
void put_utf8(std::string& s, unsigned c)
{
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | c >> 6);
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | c >> 12);
        s += char(0x80 | (c >> 6 & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
}

#define IDEO_SPACE "\xE3\x80\x80"
#define CJK_NEEDLE "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86" // あいう, never in the random text

// The kinds of text of a table: each makes one value from the generator.
enum class text_kind { short_ascii, long_ascii, huge_ascii, cjk, ill_formed };

// Letters a to w only, so that 'xyz' occurs only where it is put.
std::string make_text(text_kind kind, std::mt19937& rng)
{
    std::string s;
    auto letter = [&] { return char('a' + rng() % 23); };
    switch (kind) {
    case text_kind::short_ascii:
        for (int k = 0, n = 20 + int(rng() % 40); k < n; ++k) s += letter();
        break;
    case text_kind::long_ascii:
        for (int k = 0; k < 200; ++k) s += letter();
        break;
    case text_kind::huge_ascii:
        for (int k = 0; k < 2000; ++k) s += letter();
        break;
    case text_kind::cjk:
        for (int k = 0, n = 20 + int(rng() % 40); k < n; ++k) put_utf8(s, 0x4E00 + rng() % 0x1000);
        break;
    case text_kind::ill_formed: {
        // Letters with a stray continuation byte, a lead byte without its
        // continuation, a 0xFF and a cut 3-byte sequence among them.
        static const char* const strays[] = {"\x80", "\xC3", "\xFF", "\xE3\x80"};
        for (int k = 0, n = 20 + int(rng() % 40); k < n; ++k)
            if (rng() % 6 == 0)
                s += strays[rng() % 4];
            else
                s += letter();
        break;
    }
    }
    return s;
}

// A table of text: s as made, e with the search string first, l with it
// last, b after leading blanks (ideographic spaces and blanks for CJK).
void make_text_table(sqlite3* db, const char* name, text_kind kind, int n)
{
    std::fprintf(stderr, "sqlite_bench: making table %s (%d rows)\n", name, n);
    exec(db, (std::string("CREATE TABLE ") + name + "(s TEXT, e TEXT, l TEXT, b TEXT)").c_str());
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, (std::string("INSERT INTO ") + name + " VALUES(?, ?, ?, ?)").c_str(), -1,
                       &ins, nullptr);
    std::mt19937 rng(42);
    bool cjk = kind == text_kind::cjk;
    std::string needle = cjk ? CJK_NEEDLE : "xyz";
    for (int i = 0; i < n; ++i) {
        std::string s = make_text(kind, rng);
        std::string e = needle + s, l = s + needle, b;
        for (int k = 0, blanks = 1 + int(rng() % 4); k < blanks; ++k)
            b += cjk && k % 2 == 0 ? IDEO_SPACE : " ";
        b += s;
        const std::string* columns[] = {&s, &e, &l, &b};
        for (int c = 0; c < 4; ++c)
            sqlite3_bind_text(ins, c + 1, columns[c]->data(), int(columns[c]->size()),
                              SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
}

// Numbers: x REAL, n4, n10 and n20 number texts of 4-5, 10-11 and 20-21
// characters, d a date text.
void make_number_table(sqlite3* db, int n)
{
    std::fprintf(stderr, "sqlite_bench: making table num (%d rows)\n", n);
    exec(db, "CREATE TABLE num(x REAL, n4 TEXT, n10 TEXT, n20 TEXT, d TEXT)");
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO num VALUES(?, ?, ?, ?, ?)", -1, &ins, nullptr);
    std::mt19937 rng(42);
    for (int i = 0; i < n; ++i) {
        double x = std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
        double sign = rng() % 2 ? -1 : 1;
        double small = sign * std::uniform_real_distribution<double>(10, 99.9)(rng);
        double large = sign * std::uniform_real_distribution<double>(100000, 999999)(rng);
        char n4[32], n10[32], n20[32], day[16];
        std::snprintf(n4, sizeof n4, "%.1f", small);
        std::snprintf(n10, sizeof n10, "%.3f", large);
        std::snprintf(n20, sizeof n20, "%.13f", large);
        std::snprintf(day, sizeof day, "%04d-%02d-%02d", 1900 + int(rng() % 200),
                      1 + int(rng() % 12), 1 + int(rng() % 28));
        sqlite3_bind_double(ins, 1, x);
        sqlite3_bind_text(ins, 2, n4, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, n10, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 4, n20, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 5, day, -1, SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
}

// A connection with the extension in file loaded unless file is null.
sqlite3* open_connection(const char* file)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    if (file) {
        sqlite3_enable_load_extension(db, 1);
        char* err = nullptr;
        if (sqlite3_load_extension(db, file, nullptr, &err) != SQLITE_OK) {
            std::fprintf(stderr, "sqlite_bench: cannot load the extension %s: %s\n", file,
                         err ? err : "?");
            std::exit(1);
        }
    }
    return db;
}

// SQLite's routine table, which it hands to every extension's entry point: an
// automatic extension that records it is run by the next sqlite3_open.
const sqlite3_api_routines* sqlite_routines()
{
    static const sqlite3_api_routines* routines = nullptr;
    if (!routines) {
        using entry = void (*)();
        auto record = +[](sqlite3*, char**, const sqlite3_api_routines* api) {
            routines = api;
            return SQLITE_OK;
        };
        sqlite3_auto_extension(reinterpret_cast<entry>(record));
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        sqlite3_close(db);
        sqlite3_cancel_auto_extension(reinterpret_cast<entry>(record));
    }
    return routines;
}

// A connection with the baseline build's extension in file. It is loaded in a
// link namespace of its own: sqlite3_load_extension would bind it to the
// libsqafn.so.1 and libsqahost.so.1 already loaded for the measured build, since
// both builds' libraries have those names, and measure that build twice.
sqlite3* open_baseline(const char* file)
{
    void* handle = dlmopen(LM_ID_NEWLM, file, RTLD_NOW | RTLD_LOCAL);
    using init_fn = int (*)(sqlite3*, char**, const sqlite3_api_routines*);
    auto init = handle ? reinterpret_cast<init_fn>(dlsym(handle, "sqlite3_extension_init")) : nullptr;
    if (!init) {
        std::fprintf(stderr, "sqlite_bench: SQAFN_BENCH_BASELINE: cannot load %s as an extension: %s\n",
                     file, dlerror());
        std::exit(1);
    }
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    char* err = nullptr;
    if (init(db, &err, sqlite_routines()) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite_bench: SQAFN_BENCH_BASELINE: the extension %s refused: %s\n",
                     file, err ? err : "?");
        std::exit(1);
    }
    return db;
}

// The rows of a table: a tenth for the 2000-byte texts.
int rows_of(const std::string& table) { return table == "huge" ? std::max(1, rows() / 10) : rows(); }

// The table of that name in db, made at its first use.
void make_table(sqlite3* db, const std::string& table)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE name = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    bool exists = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    if (exists) return;
    static const struct {
        const char* name;
        text_kind kind;
    } texts[] = {{"short", text_kind::short_ascii},
                 {"long", text_kind::long_ascii},
                 {"huge", text_kind::huge_ascii},
                 {"cjk", text_kind::cjk},
                 {"ill", text_kind::ill_formed}};
    exec(db, "BEGIN");
    if (table == "num") make_number_table(db, rows());
    for (const auto& t : texts)
        if (table == t.name) make_text_table(db, t.name, t.kind, rows_of(table));
    exec(db, "COMMIT");
}

enum class side { library, builtin, baseline };

// The library's functions and SQLite's own run on one connection; the
// baseline build has its own.
sqlite3* db_of(side s)
{
    static sqlite3* library = nullptr;
    static sqlite3* baseline = nullptr;
    if (s == side::baseline) {
        if (!baseline) baseline = open_baseline(std::getenv("SQAFN_BENCH_BASELINE"));
        return baseline;
    }
    if (!library) {
        const char* file = std::getenv("SQAFN_BENCH_EXTENSION");
        library = open_connection(file ? file : SQAFN_SQLITE_EXTENSION);
    }
    return library;
}

// The library's function of a name SQLite also has is sqafn_<name> where the
// extension registers it so, else the name itself.
std::string library_name(sqlite3* db, const std::string& name)
{
    std::string prefixed = "sqafn_" + name;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_function_list WHERE name = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, prefixed.c_str(), -1, SQLITE_TRANSIENT);
    bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found ? prefixed : name;
}

// Each library function beside the built-in that does the same job, on one
// shape: the table and, in the expressions, its column.
struct pair {
    const char* name;  // the library's function, as the benchmark names it
    const char* shape; // what the rows hold
    const char* table;
    const char* library; // NAME(...) in upper case
    const char* builtin_name;
    const char* builtin;
};

const pair pairs[] = {
    {"LEFTSTR", "short ASCII", "short", "LEFTSTR(s, 5)", "substr", "substr(s, 1, 5)"},
    {"LEFTSTR", "200-byte ASCII", "long", "LEFTSTR(s, 5)", "substr", "substr(s, 1, 5)"},
    {"LEFTSTR", "2000-byte ASCII", "huge", "LEFTSTR(s, 5)", "substr", "substr(s, 1, 5)"},
    {"LEFTSTR", "CJK", "cjk", "LEFTSTR(s, 5)", "substr", "substr(s, 1, 5)"},
    {"LEFTSTR", "ill-formed", "ill", "LEFTSTR(s, 5)", "substr", "substr(s, 1, 5)"},
    {"RIGHTSTR", "short ASCII", "short", "RIGHTSTR(s, 5)", "substr_end", "substr(s, -5)"},
    {"RIGHTSTR", "200-byte ASCII", "long", "RIGHTSTR(s, 5)", "substr_end", "substr(s, -5)"},
    {"RIGHTSTR", "CJK", "cjk", "RIGHTSTR(s, 5)", "substr_end", "substr(s, -5)"},
    {"POSSTR", "short ASCII, early", "short", "POSSTR(e, 'xyz')", "instr", "instr(e, 'xyz')"},
    {"POSSTR", "short ASCII, late", "short", "POSSTR(l, 'xyz')", "instr", "instr(l, 'xyz')"},
    {"POSSTR", "short ASCII, never", "short", "POSSTR(s, 'xyz')", "instr", "instr(s, 'xyz')"},
    {"POSSTR", "200-byte ASCII, early", "long", "POSSTR(e, 'xyz')", "instr", "instr(e, 'xyz')"},
    {"POSSTR", "200-byte ASCII, late", "long", "POSSTR(l, 'xyz')", "instr", "instr(l, 'xyz')"},
    {"POSSTR", "200-byte ASCII, never", "long", "POSSTR(s, 'xyz')", "instr", "instr(s, 'xyz')"},
    {"POSSTR", "2000-byte ASCII, early", "huge", "POSSTR(e, 'xyz')", "instr", "instr(e, 'xyz')"},
    {"POSSTR", "CJK, early", "cjk", "POSSTR(e, '" CJK_NEEDLE "')", "instr",
     "instr(e, '" CJK_NEEDLE "')"},
    {"POSSTR", "CJK, late", "cjk", "POSSTR(l, '" CJK_NEEDLE "')", "instr",
     "instr(l, '" CJK_NEEDLE "')"},
    {"POSSTR", "CJK, never", "cjk", "POSSTR(s, '" CJK_NEEDLE "')", "instr",
     "instr(s, '" CJK_NEEDLE "')"},
    {"POSSTR", "ill-formed, early", "ill", "POSSTR(e, 'xyz')", "instr", "instr(e, 'xyz')"},
    {"LTRIMS", "short ASCII, blanks", "short", "LTRIMS(b)", "ltrim", "ltrim(b)"},
    {"LTRIMS", "short ASCII, none", "short", "LTRIMS(s)", "ltrim", "ltrim(s)"},
    {"LTRIMS", "200-byte ASCII, blanks", "long", "LTRIMS(b)", "ltrim", "ltrim(b)"},
    {"LTRIMS", "200-byte ASCII, none", "long", "LTRIMS(s)", "ltrim", "ltrim(s)"},
    {"LTRIMS", "2000-byte ASCII, none", "huge", "LTRIMS(s)", "ltrim", "ltrim(s)"},
    {"LTRIMS", "CJK, U+3000 and blanks", "cjk", "LTRIMS(b)", "ltrim",
     "ltrim(b, ' " IDEO_SPACE "')"},
    {"LTRIMS", "CJK, none", "cjk", "LTRIMS(s)", "ltrim", "ltrim(s, ' " IDEO_SPACE "')"},
    {"LTRIMS", "ill-formed, blanks", "ill", "LTRIMS(b)", "ltrim", "ltrim(b)"},
    {"REPLACE", "short ASCII", "short", "REPLACE(s, 'a', 'bb')", "replace",
     "replace(s, 'a', 'bb')"},
    {"REPLACE", "200-byte ASCII", "long", "REPLACE(s, 'a', 'bb')", "replace",
     "replace(s, 'a', 'bb')"},
    {"REPLACE", "CJK", "cjk", "REPLACE(e, '\xE3\x81\x82', '\xE3\x81\x8B\xE3\x81\x8B')", "replace",
     "replace(e, '\xE3\x81\x82', '\xE3\x81\x8B\xE3\x81\x8B')"},
    {"REPLACE", "ill-formed", "ill", "REPLACE(s, 'a', 'bb')", "replace", "replace(s, 'a', 'bb')"},
    {"STRTONUM", "4-5 characters", "num", "STRTONUM(n4, 'FLOAT')", "cast_real",
     "CAST(n4 AS REAL)"},
    {"STRTONUM", "10-11 characters", "num", "STRTONUM(n10, 'FLOAT')", "cast_real",
     "CAST(n10 AS REAL)"},
    {"STRTONUM", "20-21 characters", "num", "STRTONUM(n20, 'FLOAT')", "cast_real",
     "CAST(n20 AS REAL)"},
    {"SIGN", "REAL", "num", "SIGN(x)", "sign", "sign(x)"},
    {"CEIL", "REAL", "num", "CEIL(x)", "ceil", "ceil(x)"},
    {"ROUND", "REAL, 2 places", "num", "ROUND(x, 2)", "round", "round(x, 2)"},
    {"ROUND", "REAL, no places", "num", "ROUND(x)", "round0", "round(x)"},
    {"NUMEDIT", "REAL", "num", "NUMEDIT(x, '9,999,999.99')", "printf", "printf('%,.2f', x)"},
    {"DAYOFWEEK", "date text", "num", "DAYOFWEEK(d)", "strftime_w", "strftime('%w', d)"},
};

// The name of a pair's query under Google Benchmark: the function's, or the
// built-in's, then the shape with all but letters, digits and dashes as
// underscores (the callgrind script filters by it as a regular expression).
std::string benchmark_name(const char* function, const pair& p)
{
    std::string name = std::string("query/") + function + "/";
    for (const char* c = p.shape; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '-')
            name += *c;
        else if (name.back() != '_')
            name += '_';
    return name;
}

// The statement that aggregates expr over the pair's table: the library's
// function by its registered name on the library's and baseline's side.
sqlite3_stmt* prepare(side where, const pair& p, std::string& error)
{
    sqlite3* db = db_of(where);
    make_table(db, p.table);
    std::string call = where == side::builtin ? p.builtin : p.library;
    if (where != side::builtin) {
        size_t open = call.find('(');
        std::string name = call.substr(0, open);
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        call = library_name(db, name) + call.substr(open);
    }
    std::string sql = "SELECT count(" + call + ") FROM " + p.table;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        error = sql + ": " + sqlite3_errmsg(db);
        return nullptr;
    }
    return st;
}

// The measured part: every step of the statement, one per iteration.
__attribute__((noinline)) void run_steps(benchmark::State& state, sqlite3_stmt* st)
{
    for (auto _ : state) {
        if (sqlite3_step(st) != SQLITE_ROW) {
            state.SkipWithError(sqlite3_errmsg(sqlite3_db_handle(st)));
            break;
        }
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_reset(st);
    }
}

void run_query(benchmark::State& state, side where, const pair* p)
{
    std::string error;
    sqlite3_stmt* st = prepare(where, *p, error);
    if (!st) {
        state.SkipWithError(error.c_str());
        return;
    }
    run_steps(state, st);
    sqlite3_finalize(st);
    state.SetItemsProcessed(int64_t(state.iterations()) * rows_of(p->table));
}

const bool registered = [] {
    bool with_baseline = std::getenv("SQAFN_BENCH_BASELINE") != nullptr;
    for (const pair& p : pairs) {
        std::string name = benchmark_name(p.name, p);
        benchmark::RegisterBenchmark(name.c_str(), run_query, side::library, &p)
            ->Unit(benchmark::kMillisecond);
        if (with_baseline)
            benchmark::RegisterBenchmark((name + "_baseline").c_str(), run_query, side::baseline,
                                         &p)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(benchmark_name(p.builtin_name, p).c_str(), run_query,
                                     side::builtin, &p)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// ---- The table -------------------------------------------------------------------------

// One run of a statement in milliseconds.
double time_once(sqlite3_stmt* st)
{
    auto start = std::chrono::steady_clock::now();
    if (sqlite3_step(st) != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite_bench: %s: %s\n", sqlite3_sql(st),
                     sqlite3_errmsg(sqlite3_db_handle(st)));
        std::exit(1);
    }
    sqlite3_reset(st);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

int print_table(int rounds, const std::vector<std::string>& wanted)
{
    bool with_baseline = std::getenv("SQAFN_BENCH_BASELINE") != nullptr;
    std::vector<side> sides = {side::library, side::builtin};
    if (with_baseline) sides.push_back(side::baseline);
    std::vector<const pair*> chosen;
    for (const pair& p : pairs) {
        std::string label = std::string(p.name) + "/" + p.shape;
        if (wanted.empty() || std::any_of(wanted.begin(), wanted.end(), [&](const std::string& w) {
                return label.find(w) != std::string::npos;
            }))
            chosen.push_back(&p);
    }
    if (chosen.empty()) {
        std::fprintf(stderr, "sqlite_bench --table: no pair's \"FUNCTION/shape\" holds any of the "
                             "texts given\n");
        return 2;
    }
    const size_t n = chosen.size();
    std::vector<std::vector<sqlite3_stmt*>> st(n);
    std::vector<std::vector<std::vector<double>>> ms(n);
    for (size_t i = 0; i < n; ++i)
        for (side s : sides) {
            std::string error;
            st[i].push_back(prepare(s, *chosen[i], error));
            if (!st[i].back()) {
                std::fprintf(stderr, "sqlite_bench: %s\n", error.c_str());
                return 1;
            }
            ms[i].emplace_back();
            time_once(st[i].back()); // warms it
        }
    for (int r = 0; r < rounds; ++r) {
        std::fprintf(stderr, "sqlite_bench: round %d of %d (%zu pairs)\n", r + 1, rounds, n);
        for (size_t i = 0; i < n; ++i)
            for (size_t k = 0; k < sides.size(); ++k) {
                // The first side of a pair alternates from round to round.
                size_t j = (k + size_t(r)) % sides.size();
                ms[i][j].push_back(time_once(st[i][j]));
            }
    }
    std::printf("%-10s %-24s %10s %10s %7s %7s", "function", "shape", "sqafn ms", "SQLite ms",
                "ratio", "best");
    if (with_baseline) std::printf(" %11s %7s", "baseline ms", "ratio");
    std::printf("   SQLite's own\n");
    for (size_t i = 0; i < n; ++i) {
        // The ratio of each round's two runs, which ran side by side: its
        // median is steadier than the ratio of the medians on a busy machine.
        auto paired = [&](size_t j) {
            std::vector<double> r;
            for (int k = 0; k < rounds; ++k) r.push_back(ms[i][j][k] / ms[i][1][k]);
            return median(r);
        };
        const pair& p = *chosen[i];
        std::printf("%-10s %-24s %10.1f %10.1f %7.2f %7.2f", p.name, p.shape,
                    median(ms[i][0]), median(ms[i][1]), paired(0), best(ms[i][0]) / best(ms[i][1]));
        if (with_baseline) std::printf(" %11.1f %7.2f", median(ms[i][2]), paired(2));
        std::printf("   %s\n", p.builtin);
        for (sqlite3_stmt* s : st[i]) sqlite3_finalize(s);
    }
    std::printf("(%d rows a table, 2000-byte ASCII %d; median of %d rounds; ratio: the median of "
                "the rounds' sqafn / SQLite; best: the best times' ratio)\n",
                rows(), rows_of("huge"), rounds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--table") == 0) {
        int rounds = argc >= 3 ? std::atoi(argv[2]) : 7;
        if (rounds < 1) {
            std::fprintf(stderr, "sqlite_bench --table: expected a number of rounds of 1 or more\n");
            return 2;
        }
        return print_table(rounds, std::vector<std::string>(argv + std::min(argc, 3), argv + argc));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
