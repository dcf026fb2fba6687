// SQL-level comparison over one table (1,000,000 rows by default, or
// SQAFN_BENCH_ROWS): each library function through the extension against the
// SQLite built-in that does the same job, on a connection without the
// extension. SQAFN_BENCH_EXTENSION names another build of the extension to
// measure, so that two builds can be compared pair by pair.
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

sqlite3* open_with_data(bool with_extension)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    if (with_extension) {
        sqlite3_enable_load_extension(db, 1);
        char* err = nullptr;
        const char* file = std::getenv("SQAFN_BENCH_EXTENSION");
        if (sqlite3_load_extension(db, file ? file : SQAFN_SQLITE_EXTENSION, nullptr, &err) !=
            SQLITE_OK) {
            std::fprintf(stderr, "cannot load the extension: %s\n", err ? err : "?");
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

sqlite3* library_db()
{
    static sqlite3* db = open_with_data(true);
    return db;
}

sqlite3* builtin_db()
{
    static sqlite3* db = open_with_data(false);
    return db;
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
void query(benchmark::State& state, bool library, const char* expr)
{
    sqlite3* db = library ? library_db() : builtin_db();
    std::string call = expr;
    if (library) {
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
    for (auto _ : state) {
        if (sqlite3_step(st) != SQLITE_ROW) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(int64_t(state.iterations()) * rows());
}

} // namespace

BENCHMARK_CAPTURE(query, LEFTSTR, true, "LEFTSTR(s, 5)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, substr, false, "substr(s, 1, 5)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, POSSTR, true, "POSSTR(s, 'xyz')")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, instr, false, "instr(s, 'xyz')")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, REPLACE, true, "REPLACE(s, 'a', 'bb')")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, replace, false, "replace(s, 'a', 'bb')")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, LTRIMS, true, "LTRIMS(s)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, ltrim, false, "ltrim(s)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, SIGN, true, "SIGN(x)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, sign, false, "sign(x)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, CEIL, true, "CEIL(x)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, ceil, false, "ceil(x)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, ROUND_real, true, "ROUND(x, 2)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, round, false, "round(x, 2)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, NUMEDIT, true, "NUMEDIT(x, '9,999,999.99')")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, printf, false, "printf('%,.2f', x)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, STRTONUM_float, true, "STRTONUM(n, 'FLOAT')")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, cast_real, false, "CAST(n AS REAL)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, DAYOFWEEK, true, "DAYOFWEEK(d)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(query, strftime_w, false, "strftime('%w', d)")->Unit(benchmark::kMillisecond);
