// SQL-level comparison over one table (1,000,000 rows by default, or
// SQAFN_BENCH_ROWS): each library function through the extension against the
// SQLite built-in that does the same job, on a connection without the
// extension. SQAFN_BENCH_EXTENSION names another build of the extension to
// measure; SQAFN_BENCH_BASELINE names a second build that each library
// function also runs through (NAME_baseline), so that two builds compare pair
// by pair in one run. Instructions per row come from callgrind on the step
// loop alone: sqlite/sqlite_bench_callgrind.sh BUILD_DIR [NAME...].
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

int rows()
{
    const char* env = std::getenv("SQAFN_BENCH_ROWS");
    return env ? std::atoi(env) : 1000000;
}

// A connection with the table, and with the extension in file loaded unless
// file is null.
sqlite3* open_with_data(const char* file)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    if (file) {
        sqlite3_enable_load_extension(db, 1);
        char* err = nullptr;
        if (sqlite3_load_extension(db, file, nullptr, &err) != SQLITE_OK) {
            std::fprintf(stderr, "cannot load the extension %s: %s\n", file, err ? err : "?");
            std::exit(1);
        }
    }
    sqlite3_exec(db, "CREATE TABLE t(s TEXT, x REAL, n TEXT, d TEXT)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?, ?, ?, ?)", -1, &ins, nullptr);
    std::mt19937 rng(42);
    for (int i = 0, n = rows(); i < n; ++i) {
        std::string s(size_t(rng() % 4), ' ');
        for (int k = 0, len = 20 + int(rng() % 40); k < len; ++k) s += char('a' + rng() % 26);
        double x = std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
        char num[32], day[16];
        std::snprintf(num, sizeof num, "%.3f", x);
        std::snprintf(day, sizeof day, "%04d-%02d-%02d", 1900 + int(rng() % 200),
                      1 + int(rng() % 12), 1 + int(rng() % 28));
        sqlite3_bind_text(ins, 1, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(ins, 2, x);
        sqlite3_bind_text(ins, 3, num, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 4, day, -1, SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return db;
}

enum class side { library, builtin, baseline };

sqlite3* db_of(side s)
{
    static sqlite3* library = nullptr;
    static sqlite3* builtin = nullptr;
    static sqlite3* baseline = nullptr;
    switch (s) {
    case side::library: {
        const char* file = std::getenv("SQAFN_BENCH_EXTENSION");
        if (!library) library = open_with_data(file ? file : SQAFN_SQLITE_EXTENSION);
        return library;
    }
    case side::baseline:
        if (!baseline) baseline = open_with_data(std::getenv("SQAFN_BENCH_BASELINE"));
        return baseline;
    default:
        if (!builtin) builtin = open_with_data(nullptr);
        return builtin;
    }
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

// expr calls the function as NAME(...) in upper case for the library's, in
// lower case for SQLite's own.
// The measured part: every step of the statement, one per iteration.
__attribute__((noinline)) void run_steps(benchmark::State& state, sqlite3* db, sqlite3_stmt* st)
{
    for (auto _ : state) {
        if (sqlite3_step(st) != SQLITE_ROW) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_reset(st);
    }
}

void run_query(benchmark::State& state, side where, const char* expr)
{
    sqlite3* db = db_of(where);
    std::string call = expr;
    if (where != side::builtin) {
        size_t open = call.find('(');
        std::string name = call.substr(0, open);
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        call = library_name(db, name) + call.substr(open);
    }
    std::string sql = "SELECT count(" + call + ") FROM t";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        return;
    }
    run_steps(state, db, st);
    sqlite3_finalize(st);
    state.SetItemsProcessed(int64_t(state.iterations()) * rows());
}

// A library function, and the same through the baseline build when one is named.
void query(benchmark::State& state, bool library, const char* expr)
{
    run_query(state, library ? side::library : side::builtin, expr);
}

void baseline(benchmark::State& state, const char* expr) { run_query(state, side::baseline, expr); }

// Each library function beside the built-in that does the same job.
struct pair {
    const char* library_name;
    const char* library;
    const char* builtin_name;
    const char* builtin;
};

const pair pairs[] = {
    {"LEFTSTR", "LEFTSTR(s, 5)", "substr", "substr(s, 1, 5)"},
    {"POSSTR", "POSSTR(s, 'xyz')", "instr", "instr(s, 'xyz')"},
    {"REPLACE", "REPLACE(s, 'a', 'bb')", "replace", "replace(s, 'a', 'bb')"},
    {"LTRIMS", "LTRIMS(s)", "ltrim", "ltrim(s)"},
    {"SIGN", "SIGN(x)", "sign", "sign(x)"},
    {"CEIL", "CEIL(x)", "ceil", "ceil(x)"},
    {"ROUND_real", "ROUND(x, 2)", "round", "round(x, 2)"},
    {"ROUND0_real", "ROUND(x)", "round0", "round(x)"},
    {"NUMEDIT", "NUMEDIT(x, '9,999,999.99')", "printf", "printf('%,.2f', x)"},
    {"STRTONUM_float", "STRTONUM(n, 'FLOAT')", "cast_real", "CAST(n AS REAL)"},
    {"DAYOFWEEK", "DAYOFWEEK(d)", "strftime_w", "strftime('%w', d)"},
};

const bool registered = [] {
    bool with_baseline = std::getenv("SQAFN_BENCH_BASELINE") != nullptr;
    for (const pair& p : pairs) {
        std::string name = std::string("query/") + p.library_name;
        benchmark::RegisterBenchmark(name.c_str(), query, true, p.library)
            ->Unit(benchmark::kMillisecond);
        if (with_baseline)
            benchmark::RegisterBenchmark((name + "_baseline").c_str(), baseline, p.library)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("query/") + p.builtin_name).c_str(), query, false,
                                     p.builtin)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
