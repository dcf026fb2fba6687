// sqafn-duckdb [DATABASE] SQL...: runs each SQL text in DuckDB with the
// extension loaded, and prints every row's values separated by '|' (NULL as
// nothing), as DuckDB's shell does in list mode; statements that change rows
// print nothing. DATABASE is a file (an
// in-memory database without one); the first argument is SQL instead when it
// holds a blank or a ';'. SQAFN_DUCKDB_EXTENSION names another extension file.
#include <duckdb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef SQAFN_DUCKDB_EXTENSION
#  error "SQAFN_DUCKDB_EXTENSION: the build passes the extension's path"
#endif

namespace {

bool is_sql(const char* a) { return std::strpbrk(a, " \t\n;") != nullptr; }

std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}

// Runs one SQL text; false, with DuckDB's message on standard error, when it fails.
bool run(duckdb_connection con, const char* sql)
{
    duckdb_result r;
    if (duckdb_query(con, sql, &r) == DuckDBError) {
        std::fflush(stdout);
        std::fprintf(stderr, "Error: %s\n", duckdb_result_error(&r));
        duckdb_destroy_result(&r);
        return false;
    }
    // Statements that change rows (CREATE TABLE AS, INSERT) print nothing.
    bool query = duckdb_result_return_type(r) == DUCKDB_RESULT_TYPE_QUERY_RESULT;
    idx_t rows = query ? duckdb_row_count(&r) : 0, cols = duckdb_column_count(&r);
    for (idx_t row = 0; row < rows; ++row) {
        for (idx_t col = 0; col < cols; ++col) {
            if (col) std::fputc('|', stdout);
            if (char* v = duckdb_value_varchar(&r, col, row)) {
                if (!duckdb_value_is_null(&r, col, row)) std::fputs(v, stdout);
                duckdb_free(v);
            }
        }
        std::fputc('\n', stdout);
    }
    duckdb_destroy_result(&r);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int first = 1;
    const char* path = nullptr;
    if (argc > 1 && !is_sql(argv[1])) {
        path = argv[1];
        first = 2;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: sqafn-duckdb [DATABASE] SQL...\n");
        return 2;
    }
    const char* extension = std::getenv("SQAFN_DUCKDB_EXTENSION");
    if (!extension || !*extension) extension = SQAFN_DUCKDB_EXTENSION;

    // The extension is not signed: DuckDB loads it only with this set at open.
    duckdb_config config;
    duckdb_create_config(&config);
    duckdb_set_config(config, "allow_unsigned_extensions", "true");
    duckdb_database db;
    char* error = nullptr;
    if (duckdb_open_ext(path, &db, config, &error) == DuckDBError) {
        std::fprintf(stderr, "sqafn-duckdb: cannot open %s: %s\n", path ? path : ":memory:",
                     error ? error : "");
        duckdb_free(error);
        duckdb_destroy_config(&config);
        return 1;
    }
    duckdb_destroy_config(&config);
    duckdb_connection con;
    duckdb_connect(db, &con);
    int status = 0;
    if (!run(con, ("LOAD " + quoted(extension)).c_str())) status = 1;
    for (int i = first; i < argc && status == 0; ++i)
        if (!run(con, argv[i])) status = 1;
    duckdb_disconnect(&con);
    duckdb_close(&db);
    return status;
}
