// The extension's functions against DuckDB's own that do the same job, over
// one table, at one thread and at eight: both sides of a pair run in turns
// in the same process, and each side's time is the median of its runs.
//
//   duckdb_bench [ROWS] [RUNS] [PAIR]   (10,000,000 rows, 5 runs; SQAFN_BENCH_ROWS)
//
// PAIR runs only the pairs whose name contains it. SQAFN_BENCH_EXTENSION
// names another build of the extension to load (to set two builds side by
// side under the same conditions).
//
// Each query takes the minimum of the function's results over the table, so
// that every row is computed and nothing is printed. Prints one line a pair
// and thread count: both times and extension / DuckDB.
#include <duckdb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifndef SQAFN_DUCKDB_EXTENSION
#  error "SQAFN_DUCKDB_EXTENSION: the build passes the extension's path"
#endif

namespace {

bool run(duckdb_connection con, const std::string& sql)
{
    duckdb_result r;
    bool ok = duckdb_query(con, sql.c_str(), &r) == DuckDBSuccess;
    if (!ok) std::fprintf(stderr, "duckdb_bench: %s: %s\n", sql.c_str(), duckdb_result_error(&r));
    duckdb_destroy_result(&r);
    return ok;
}

double seconds(duckdb_connection con, const std::string& sql)
{
    auto start = std::chrono::steady_clock::now();
    if (!run(con, sql)) std::exit(1);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct pair {
    const char* name;
    const char* extension; // an expression over the table's columns
    const char* duckdb;
};

// s: 24 ASCII characters, 'ab' at 3; p: the same with 4 leading blanks;
// x: a number as text; d: a DOUBLE; m: a DECIMAL(12,2); h: a DOUBLE with
// halves and large values; day: a DATE, in order; mixed: the same days out
// of order.
const pair pairs[] = {
    {"LEFTSTR / left", "leftstr(s, 8)", "left(s, 8)"},
    {"RIGHTSTR / right", "rightstr(s, 8)", "right(s, 8)"},
    {"POSSTR / instr, found early", "posstr(s, 'ab')", "instr(s, 'ab')"},
    {"POSSTR / instr, found late", "posstr(s, 'zz')", "instr(s, 'zz')"},
    {"POSSTR / instr, never found", "posstr(s, 'qq')", "instr(s, 'qq')"},
    {"LTRIMS / ltrim", "ltrims(p)", "ltrim(p)"},
    {"REPLACE / replace", "sqafn_replace(s, 'ab', 'XY')", "replace(s, 'ab', 'XY')"},
    {"SIGN / sign (DOUBLE)", "sqafn_sign(d)", "sign(d)::DOUBLE"},
    {"CEIL / ceil (DOUBLE)", "sqafn_ceil(d)", "ceil(d)"},
    {"CEIL / ceil (DECIMAL(12,2))", "sqafn_ceil(m)", "ceil(m)"},
    {"ROUND / round (DOUBLE)", "sqafn_round(d)", "round(d)"},
    {"ROUND / round (DOUBLE, halves, large)", "sqafn_round(h)", "round(h)"},
    {"ROUND / round (DOUBLE, 2)", "sqafn_round(d, 2)", "round(d, 2)"},
    {"STRTONUM 'FLOAT' / CAST AS DOUBLE", "strtonum(x, 'FLOAT')", "CAST(x AS DOUBLE)"},
    {"NUMEDIT / printf", "numedit(d, '9,999.99')", "printf('%8.2f', d)"},
    {"DAYNAME / dayname", "sqafn_dayname(day)", "dayname(day)"},
    {"DAYNAME / dayname (out of order)", "sqafn_dayname(mixed)", "dayname(mixed)"},
};

} // namespace

int main(int argc, char** argv)
{
    long rows = 10000000;
    if (const char* r = std::getenv("SQAFN_BENCH_ROWS")) rows = std::atol(r);
    if (argc > 1) rows = std::atol(argv[1]);
    int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const char* only = argc > 3 ? argv[3] : "";
    const char* extension = SQAFN_DUCKDB_EXTENSION;
    if (const char* e = std::getenv("SQAFN_BENCH_EXTENSION")) extension = e;
    if (rows < 1 || runs < 1) {
        std::fprintf(stderr, "usage: duckdb_bench [ROWS] [RUNS] [PAIR]\n");
        return 2;
    }

    duckdb_config config;
    duckdb_create_config(&config);
    duckdb_set_config(config, "allow_unsigned_extensions", "true");
    duckdb_database db;
    char* error = nullptr;
    if (duckdb_open_ext(nullptr, &db, config, &error) == DuckDBError) {
        std::fprintf(stderr, "duckdb_bench: cannot open a database: %s\n", error ? error : "");
        return 1;
    }
    duckdb_destroy_config(&config);
    duckdb_connection con;
    duckdb_connect(db, &con);
    if (!run(con, std::string("LOAD '") + extension + "'")) return 1;
    std::fprintf(stderr, "duckdb_bench: making a table of %ld rows\n", rows);
    if (!run(con, "CREATE TABLE t AS SELECT "
                  "'xyab' || lpad((i % 100000)::VARCHAR, 6, '0') || 'klmnopqrstzz' AS s, "
                  "'    ' || lpad((i % 100000)::VARCHAR, 6, '0') || 'klmnopqrst' AS p, "
                  "((i % 20000) - 10000) / 7.0 AS d, "
                  "(((i % 20000) - 10000) / 8.0)::VARCHAR AS x, "
                  "(((i % 2000000) - 1000000) / 100)::DECIMAL(12,2) AS m, "
                  "CASE i % 4 WHEN 0 THEN (i % 20000) - 9999.5 WHEN 1 THEN (i % 20000) * 1e12 / 3 "
                  "WHEN 2 THEN -(i % 20000) / 3 ELSE ((i % 20000) - 10000) / 7.0 END::DOUBLE AS h, "
                  "DATE '2000-01-01' + (i % 9000)::INTEGER AS day, "
                  "DATE '2000-01-01' + (i * 7919 % 9000)::INTEGER AS mixed "
                  "FROM range(" + std::to_string(rows) + ") r(i)"))
        return 1;

    std::printf("%-36s %7s %10s %10s %7s\n", "pair", "threads", "extension", "DuckDB", "ratio");
    for (int threads : {1, 8}) {
        run(con, "SET threads = " + std::to_string(threads));
        for (const pair& p : pairs) {
            if (!std::strstr(p.name, only)) continue;
            std::string ext = std::string("SELECT min(") + p.extension + ") FROM t";
            std::string own = std::string("SELECT min(") + p.duckdb + ") FROM t";
            std::vector<double> a, b;
            seconds(con, ext); // warm-up of both sides
            seconds(con, own);
            for (int k = 0; k < runs; ++k) {
                a.push_back(seconds(con, ext));
                b.push_back(seconds(con, own));
            }
            double ma = median(a), mb = median(b);
            std::printf("%-36s %7d %9.1fms %9.1fms %7.2f\n", p.name, threads, ma * 1e3, mb * 1e3, ma / mb);
            std::fflush(stdout);
        }
    }
    duckdb_disconnect(&con);
    duckdb_close(&db);
    return 0;
}
