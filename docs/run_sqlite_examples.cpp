// Runs every SQLite example of the function reference through SQLite with the
// built extension and compares what SQLite gives byte for byte with the
// documented result: written as quote() writes it, but a REAL in its shortest
// exact form (as PostgreSQL prints a double), and "error: " and the text for an
// error. It also checks that every SQLite function the reference documents is
// registered, deterministic or not as documented.
//
//   run_sqlite_examples EXTENSION EXAMPLES
//
// EXAMPLES is written by gen_reference, one line each, fields separated by
// tabs: "example", label, settings, expression, result; or "function", name,
// argument count, "deterministic" or "reads settings".
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "example_lines.hpp"

namespace {

using sqafn_docs::fields;
using sqafn_docs::setting_calls;

std::string shown(sqlite3_stmt* st)
{
    switch (sqlite3_column_type(st, 0)) {
    case SQLITE_NULL: return "NULL";
    case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(st, 0));
    case SQLITE_FLOAT: {
        double d = sqlite3_column_double(st, 0);
        if (std::isinf(d)) return d < 0 ? "-Inf" : "Inf";
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, d);
        std::string text(buf, r.ptr);
        // A whole number keeps a point, as SQLite shows a REAL.
        if (text.find_first_of(".en") == std::string::npos) text += ".0";
        return text;
    }
    case SQLITE_TEXT: {
        std::string text(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                         size_t(sqlite3_column_bytes(st, 0)));
        std::string out = "'";
        for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    }
    default: {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(st, 0));
        static const char hex[] = "0123456789ABCDEF";
        std::string out = "X'";
        for (int i = 0; i < sqlite3_column_bytes(st, 0); ++i) {
            out += hex[bytes[i] >> 4];
            out += hex[bytes[i] & 15];
        }
        return out + "'";
    }
    }
}

// Runs one statement and gives its first value as shown() writes it, "" for no
// row, or the error.
std::string run(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return std::string("error: ") + sqlite3_errmsg(db);
    std::string out;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        out = shown(st);
    else if (rc != SQLITE_DONE)
        out = std::string("error: ") + sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return out;
}

// A fresh connection with the extension loaded; exits when it cannot be had.
sqlite3* connect(const char* extension)
{
    sqlite3* db = nullptr;
    char* err = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        sqlite3_enable_load_extension(db, 1) != SQLITE_OK ||
        sqlite3_load_extension(db, extension, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "run_sqlite_examples: cannot load the extension %s: %s\n", extension,
                     err ? err : sqlite3_errmsg(db));
        std::exit(2);
    }
    return db;
}

// How the extension registers the function name with nargs arguments:
// "deterministic", "reads settings", or "not registered".
std::string registration(sqlite3* db, const std::string& name, const std::string& nargs)
{
    std::string flags = run(db, "SELECT flags FROM pragma_function_list WHERE name = lower('" +
                                    name + "') AND narg = " + nargs);
    if (flags.empty()) return "not registered";
    if (flags.rfind("error: ", 0) == 0) return flags;
    return std::stoll(flags) & SQLITE_DETERMINISTIC ? "deterministic" : "reads settings";
}

// Runs one example on a connection of its own, so that no setting leaks into
// the next; gives what SQLite shows.
std::string run_example(const char* extension, const std::string& with, const std::string& sql)
{
    sqlite3* db = connect(extension);
    std::string got;
    for (const std::string& call : setting_calls(with)) {
        got = run(db, call);
        if (got.rfind("error: ", 0) == 0) {
            got = call + " failed: " + got;
            break;
        }
        got.clear();
    }
    if (got.empty()) got = run(db, "SELECT " + sql);
    sqlite3_close(db);
    return got;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: run_sqlite_examples EXTENSION EXAMPLES\n");
        return 2;
    }
    std::ifstream in(argv[2]);
    if (!in) {
        std::fprintf(stderr, "run_sqlite_examples: cannot read the examples %s\n", argv[2]);
        return 2;
    }
    sqlite3* registrations = connect(argv[1]);
    int checked = 0, failed = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f = fields(line);
        if (f.size() == 4 && f[0] == "function") {
            std::string got = registration(registrations, f[1], f[2]);
            if (got != f[3]) {
                ++failed;
                std::printf("%s with %s arguments: documented as %s, the extension: %s\n",
                            f[1].c_str(), f[2].c_str(), f[3].c_str(), got.c_str());
            }
        } else if (f.size() == 5 && f[0] == "example") {
            std::string got = run_example(argv[1], f[2], f[3]);
            if (got != f[4]) {
                ++failed;
                std::printf("%s: SELECT %s;\n  documented: %s\n  SQLite gives: %s\n", f[1].c_str(),
                            f[3].c_str(), f[4].c_str(), got.c_str());
            }
        } else {
            std::fprintf(stderr, "run_sqlite_examples: malformed line: %s\n", line.c_str());
            return 2;
        }
        ++checked;
    }
    sqlite3_close(registrations);
    if (checked == 0) {
        std::fprintf(stderr, "run_sqlite_examples: nothing to check in %s\n", argv[2]);
        return 2;
    }
    if (failed)
        std::printf("%d of the reference's SQLite examples and functions differ from what SQLite "
                    "gives (include/sqafn_functions.txt)\n",
                    failed);
    return failed ? 1 : 0;
}
