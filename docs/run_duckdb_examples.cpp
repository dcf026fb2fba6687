// Runs every DuckDB example of the function reference through DuckDB's own
// library with the extension loaded, and compares what DuckDB gives with the
// documented result: each value as DuckDB writes it as VARCHAR (as its shell
// and bin/sqafn-duckdb print it), NULL as NULL, an empty text as (empty), an
// error as "error: " and the first line of DuckDB's message. It also checks
// that every DuckDB name the reference documents is one the extension
// registered: a name DuckDB does not have itself, or sqafn_<name> for one it has.
//
//   run_duckdb_examples VERSION EXTENSION EXAMPLES
//
// VERSION is what SELECT version() must give (v1.4.4), so that a test runs
// the library it was meant to. EXAMPLES is written by gen_reference, one line
// each, fields separated by tabs: "example", label, settings, expression,
// result; or "function", name.
#include <duckdb.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "example_lines.hpp"

namespace {

using sqafn_docs::fields;
using sqafn_docs::setting_calls;

std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}

// A database opened to take an unsigned extension, with it loaded or not;
// nullptr and a message when that fails.
struct database {
    duckdb_database db = nullptr;
    duckdb_connection con = nullptr;

    bool open(const char* extension, std::string& error)
    {
        duckdb_config config;
        duckdb_create_config(&config);
        duckdb_set_config(config, "allow_unsigned_extensions", "true");
        char* said = nullptr;
        bool ok = duckdb_open_ext(nullptr, &db, config, &said) == DuckDBSuccess &&
                  duckdb_connect(db, &con) == DuckDBSuccess;
        duckdb_destroy_config(&config);
        if (!ok) {
            error = std::string("cannot open a database: ") + (said ? said : "");
            duckdb_free(said);
            return false;
        }
        if (extension) {
            std::string got = first_value("LOAD " + quoted(extension));
            if (got.rfind("error: ", 0) == 0) {
                error = "cannot load " + std::string(extension) + ": " + got;
                return false;
            }
        }
        return true;
    }
    ~database()
    {
        if (con) duckdb_disconnect(&con);
        if (db) duckdb_close(&db);
    }

    // The first value of a statement as the reference shows it, "" for no row.
    std::string first_value(const std::string& sql) const
    {
        duckdb_result r;
        if (duckdb_query(con, sql.c_str(), &r) == DuckDBError) {
            std::string message = duckdb_result_error(&r);
            duckdb_destroy_result(&r);
            return "error: " + message.substr(0, message.find('\n'));
        }
        std::string out;
        if (duckdb_result_return_type(r) == DUCKDB_RESULT_TYPE_QUERY_RESULT &&
            duckdb_row_count(&r) > 0 && duckdb_column_count(&r) > 0) {
            char* v = duckdb_value_varchar(&r, 0, 0);
            out = duckdb_value_is_null(&r, 0, 0) ? "NULL" : !v || !*v ? "(empty)" : v;
            duckdb_free(v);
        }
        duckdb_destroy_result(&r);
        return out;
    }

    std::set<std::string> function_names() const
    {
        std::set<std::string> names;
        duckdb_result r;
        if (duckdb_query(con, "SELECT DISTINCT function_name FROM duckdb_functions()", &r) ==
            DuckDBSuccess)
            for (idx_t row = 0; row < duckdb_row_count(&r); ++row) {
                char* v = duckdb_value_varchar(&r, 0, row);
                if (v) names.insert(v);
                duckdb_free(v);
            }
        duckdb_destroy_result(&r);
        return names;
    }
};

const char* defaults = "overflow=error, leap_seconds=off, charset=utf8";

// Runs one example with its settings, on the database's settings as they are
// by default (they belong to the database, so each example puts them back).
std::string run_example(const database& d, const std::string& with, const std::string& sql)
{
    std::string got;
    for (const std::string& call : setting_calls(with)) {
        got = d.first_value(call);
        if (got.rfind("error: ", 0) == 0) return call + " failed: " + got;
    }
    got = d.first_value("SELECT " + sql);
    for (const char* reset : {"SELECT sqafn_config('overflow', 'error')",
                              "SELECT sqafn_config('leap_seconds', 'off')",
                              "SELECT sqafn_config('charset', 'utf8')"})
        d.first_value(reset);
    if (d.first_value("SELECT sqafn_config()") != defaults)
        return "the settings were not put back after it: " + d.first_value("SELECT sqafn_config()");
    return got;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: run_duckdb_examples VERSION EXTENSION EXAMPLES\n");
        return 2;
    }
    std::ifstream in(argv[3]);
    if (!in) {
        std::fprintf(stderr, "run_duckdb_examples: cannot read the examples %s\n", argv[3]);
        return 2;
    }
    database plain, loaded;
    std::string error;
    if (!plain.open(nullptr, error) || !loaded.open(argv[2], error)) {
        std::fprintf(stderr, "run_duckdb_examples: %s\n", error.c_str());
        return 2;
    }
    std::string version = loaded.first_value("SELECT version()");
    if (version != argv[1]) {
        std::fprintf(stderr, "run_duckdb_examples: DuckDB %s runs, not %s (LD_LIBRARY_PATH)\n",
                     version.c_str(), argv[1]);
        return 2;
    }
    const std::set<std::string> duckdb_has = plain.function_names(), with_extension =
                                                                        loaded.function_names();
    int checked = 0, failed = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f = fields(line);
        if (f.size() == 2 && f[0] == "function") {
            const std::string& name = f[1];
            bool prefixed = name.rfind("sqafn_", 0) == 0;
            std::string own = prefixed ? name.substr(6) : name;
            std::string wrong;
            if (!with_extension.count(name))
                wrong = "is not registered";
            else if (!prefixed && duckdb_has.count(name))
                wrong = "is DuckDB's own function: the extension's is sqafn_" + own;
            else if (prefixed && !duckdb_has.count(own))
                wrong = "has the prefix, but DuckDB has no function of the name without it";
            if (!wrong.empty()) {
                ++failed;
                std::printf("the reference's DuckDB name %s %s (docs/engine_names.hpp)\n",
                            name.c_str(), wrong.c_str());
            }
        } else if (f.size() == 5 && f[0] == "example") {
            std::string got = run_example(loaded, f[2], f[3]);
            if (got != f[4]) {
                ++failed;
                std::printf("%s: SELECT %s;\n  documented: %s\n  DuckDB gives: %s\n", f[1].c_str(),
                            f[3].c_str(), f[4].c_str(), got.c_str());
            }
        } else {
            std::fprintf(stderr, "run_duckdb_examples: malformed line: %s\n", line.c_str());
            return 2;
        }
        ++checked;
    }
    if (checked == 0) {
        std::fprintf(stderr, "run_duckdb_examples: nothing to check in %s\n", argv[3]);
        return 2;
    }
    if (failed)
        std::printf("%d of the reference's DuckDB examples and names differ from what DuckDB %s "
                    "gives (include/sqafn_functions.txt, docs/engine_names.hpp)\n",
                    failed, argv[1]);
    return failed ? 1 : 0;
}
