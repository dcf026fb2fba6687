// libFuzzer target that drives the SQLite extension through real SQL: each
// input is a sequence of calls of listed functions, by their plain name (on a
// connection loaded with sqlite3_sqafn_plain_init), by the name the default
// entry point gives them (sqafn_<name> where SQLite has the name) or by their
// suffixed name, with values of every SQLite type bound as parameters:
// integers, reals, texts and BLOBs of any bytes, and texts shaped like dates,
// times, timestamps, decimal numbers and type names. Now and then a setting
// of the connection changes, or the program sets the host's policy, leap-second
// flag or character sets through its control API. A call may give a value,
// NULL or an error; an error must be one of the library's messages about that
// function or one of the extension's own, which start with the function's
// name. Some statements make several calls at once: each of their values, and
// their first error, must be what the same calls give one at a time on a
// second connection of the same settings. Anything else, or a sanitizer
// report, is a failure.
#include <dlfcn.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "entry_registry.hpp"
#include "fuzz_input.hpp"
#include "error_texts.hpp"

namespace {

using namespace sqafn_registry;
using sqafn_fuzz::digits;
using sqafn_fuzz::reader;

sqlite3* open_with(const char* entry_point)
{
    sqlite3* db = nullptr;
    char* err = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK || sqlite3_enable_load_extension(db, 1) ||
        sqlite3_load_extension(db, SQAFN_SQLITE_EXTENSION, entry_point, &err) != SQLITE_OK) {
        std::fprintf(stderr, "sql_fuzzer: cannot load %s: %s\n", SQAFN_SQLITE_EXTENSION,
                     err ? err : sqlite3_errmsg(db));
        std::abort();
    }
    return db;
}

bool has_function(sqlite3* db, const std::string& name)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_function_list WHERE name = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

std::string lower(std::string s)
{
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string upper(std::string s)
{
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

const char* suffix_of(const entry& e)
{
    const char* u = std::strchr(e.stem, '_');
    return u ? u : "";
}

// A call: the connection, the name and the entry it was built for.
struct callable {
    sqlite3* db;
    std::string name;
    const entry* e;
};

// The host's control API, found in the library the extension loaded.
struct host_control {
    void (*thread_overflow_error)(int) = nullptr;
    void (*leap_seconds)(int) = nullptr;
    void (*thread_server_charset)(int) = nullptr;
    void (*server_charset)(unsigned short) = nullptr;

    host_control()
    {
        void* extension = dlopen(SQAFN_SQLITE_EXTENSION, RTLD_NOW | RTLD_NOLOAD);
        if (!extension) return;
        thread_overflow_error =
            reinterpret_cast<void (*)(int)>(dlsym(extension, "sqa_host_set_thread_overflow_error"));
        leap_seconds =
            reinterpret_cast<void (*)(int)>(dlsym(extension, "sqa_host_set_leap_seconds"));
        thread_server_charset =
            reinterpret_cast<void (*)(int)>(dlsym(extension, "sqa_host_set_thread_server_charset"));
        server_charset = reinterpret_cast<void (*)(unsigned short)>(
            dlsym(extension, "sqa_host_set_server_charset"));
    }
};

struct state {
    sqlite3* plain = open_with("sqlite3_sqafn_plain_init");
    sqlite3* prefixed = open_with(nullptr);
    // Connections of the same kinds and settings that make one call at a time.
    sqlite3* plain_alone = open_with("sqlite3_sqafn_plain_init");
    sqlite3* prefixed_alone = open_with(nullptr);
    std::vector<callable> calls;
    host_control host;

    state()
    {
        for (const entry& e : entries) {
            calls.push_back({plain, e.sql, &e});
            std::string prefixed_name = "sqafn_" + lower(e.sql);
            calls.push_back(
                {prefixed, has_function(prefixed, prefixed_name) ? prefixed_name : e.sql, &e});
            if (*suffix_of(e))
                calls.push_back({prefixed, std::string(e.sql) + upper(suffix_of(e)), &e});
        }
    }
    sqlite3* alone(sqlite3* db) const { return db == plain ? plain_alone : prefixed_alone; }
};

state& the_state()
{
    static state s;
    return s;
}

// A text of one of the shapes the extension reads, with fuzzed digits.
std::string shaped_text(reader& in)
{
    switch (in.byte() % 7) {
    case 0: return digits(in, 4) + "-" + digits(in, 2) + "-" + digits(in, 2);
    case 1: return digits(in, 2) + ":" + digits(in, 2) + ":" + digits(in, 2);
    case 2:
        return digits(in, 4) + "-" + digits(in, 2) + "-" + digits(in, 2) + " " + digits(in, 2) +
               ":" + digits(in, 2) + ":" + digits(in, 2);
    case 3: {
        std::string s = in.byte() & 1 ? "-" : "";
        s += digits(in, int(in.byte() % 45));
        if (in.byte() & 1) s += "." + digits(in, int(in.byte() % 12));
        return s;
    }
    case 4: {
        static const char* words[] = {"DECIMAL", "numeric", "FLOAT", "INTEGER", "dec", "REAL"};
        std::string s = words[in.byte() % 6];
        if (in.byte() & 1) s += "(" + digits(in, int(in.byte() % 4)) + "," + digits(in, 1) + ")";
        return s + in.bytes(in.byte() % 3);
    }
    case 5: {
        static const char* settings[] = {"9,999.99", "-9.9E+99", "$9", "999V99", "*", "CR"};
        return settings[in.byte() % 6] + in.bytes(in.byte() % 3);
    }
    default: return std::string(in.length(), char(in.byte()));
    }
}

// A value to bind, made from the input once, so that it can be bound to the
// same call on two connections.
struct value {
    int type = SQLITE_NULL;
    int64_t integer = 0;
    double real = 0;
    std::string bytes;
};

value make_value(reader& in)
{
    value v;
    switch (in.byte() % 8) {
    case 0: break;
    case 1: v.type = SQLITE_INTEGER, v.integer = int64_t(in.word()); break;
    case 2: v.type = SQLITE_INTEGER, v.integer = int64_t(int8_t(in.byte())); break;
    case 3: {
        uint64_t w = in.word();
        v.type = SQLITE_FLOAT;
        std::memcpy(&v.real, &w, sizeof v.real);
        break;
    }
    case 4: v.type = SQLITE_TEXT, v.bytes = in.bytes(in.length()); break;
    case 5: v.type = SQLITE_BLOB, v.bytes = in.bytes(in.length()); break;
    default:
        v.bytes = shaped_text(in);
        v.type = in.byte() & 1 ? SQLITE_TEXT : SQLITE_BLOB;
        break;
    }
    return v;
}

void bind(sqlite3_stmt* st, int k, const value& v)
{
    switch (v.type) {
    case SQLITE_INTEGER: sqlite3_bind_int64(st, k, v.integer); break;
    case SQLITE_FLOAT: sqlite3_bind_double(st, k, v.real); break;
    case SQLITE_TEXT:
        sqlite3_bind_text(st, k, v.bytes.data(), int(v.bytes.size()), SQLITE_TRANSIENT);
        break;
    case SQLITE_BLOB:
        sqlite3_bind_blob(st, k, v.bytes.data(), int(v.bytes.size()), SQLITE_TRANSIENT);
        break;
    default: sqlite3_bind_null(st, k); break;
    }
}

void bind_value(sqlite3_stmt* st, int k, reader& in) { bind(st, k, make_value(in)); }

// A column of a row as its type and bytes, for comparing two answers.
std::string answer_of(sqlite3_stmt* st, int column)
{
    int type = sqlite3_column_type(st, column);
    std::string out(1, char('0' + type));
    if (type == SQLITE_INTEGER) return out + std::to_string(sqlite3_column_int64(st, column));
    if (type == SQLITE_FLOAT) {
        double d = sqlite3_column_double(st, column);
        return out.append(reinterpret_cast<const char*>(&d), sizeof d);
    }
    const void* p = sqlite3_column_blob(st, column);
    return out.append(static_cast<const char*>(p ? p : ""),
                      size_t(sqlite3_column_bytes(st, column)));
}

void fail(const std::string& sql, const char* what, const char* text)
{
    std::fprintf(stderr, "sql_fuzzer: %s gave %s: %s\n", sql.c_str(), what, text);
    std::abort();
}

// Sets a setting on a connection and on the one that makes its calls alone.
void change_a_setting(sqlite3* db, sqlite3* alone, reader& in)
{
    static const char* sets[] = {
        "SELECT sqafn_config('overflow', 'null')",   "SELECT sqafn_config('overflow', 'error')",
        "SELECT sqafn_config('leap_seconds', 'on')", "SELECT sqafn_config('leap_seconds', 'off')",
        "SELECT sqafn_config('charset', 'sjis')",    "SELECT sqafn_config('charset', 'eucjp')",
        "SELECT sqafn_config('charset', 'utf8')",    "SELECT sqafn_config(?1, ?2)",
    };
    const char* sql = sets[in.byte() % 8];
    value key, to;
    if (std::strchr(sql, '?')) {
        key = make_value(in);
        to = make_value(in);
    }
    for (sqlite3* c : {db, alone}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(c, sql, -1, &st, nullptr) != SQLITE_OK)
            fail(sql, "a prepare error", sqlite3_errmsg(c));
        if (sqlite3_bind_parameter_count(st) == 2) {
            bind(st, 1, key);
            bind(st, 2, to);
        }
        if (sqlite3_step(st) != SQLITE_ROW &&
            std::strncmp(sqlite3_errmsg(c), "sqafn_config: ", 14) != 0)
            fail(sql, "an error not its own", sqlite3_errmsg(c));
        sqlite3_finalize(st);
    }
}

// What the program itself may set between calls through the host's control
// API; every connection's calls must keep their own settings all the same.
void set_the_host(const host_control& host, reader& in)
{
    unsigned b = in.byte();
    switch (b % 4) {
    case 0:
        if (host.thread_overflow_error) host.thread_overflow_error(int(b / 4 % 3) - 1);
        break;
    case 1:
        if (host.leap_seconds) host.leap_seconds(int(b / 4 % 2));
        break;
    case 2:
        if (host.thread_server_charset) host.thread_server_charset(int(b / 4 % 4) - 1);
        break;
    default:
        if (host.server_charset) host.server_charset(static_cast<unsigned short>(b / 4 % 6));
        break;
    }
}

// The host as it starts: the process's overflow policy, no leap seconds, UTF-8.
void reset_the_host(const host_control& host)
{
    if (host.thread_overflow_error) host.thread_overflow_error(-1);
    if (host.leap_seconds) host.leap_seconds(0);
    if (host.thread_server_charset) host.thread_server_charset(-1);
    if (host.server_charset) host.server_charset(5);
}

// The first answers of a statement: the values of its one row, or its error.
std::vector<std::string> answers(sqlite3* db, const std::string& sql,
                                 const std::vector<value>& values)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        fail(sql, "a prepare error", sqlite3_errmsg(db));
    for (size_t k = 0; k < values.size(); ++k) bind(st, int(k + 1), values[k]);
    std::vector<std::string> out;
    if (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) out.push_back(answer_of(st, c));
    else
        out.push_back(std::string("error: ") + sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return out;
}

// Two or three calls on one connection in one statement: their values are
// what each gives alone, with the host as it starts, on the connection of the
// same settings that makes one call at a time, whatever the program set in
// the host before the statement; where one fails alone the statement fails
// with one of the errors they give alone (SQLite may run a call of constant
// arguments before the others).
void call_several(const state& s, size_t first, reader& in)
{
    sqlite3* db = s.calls[first].db;
    int count = 2 + int(in.byte() % 2);
    std::string sql = "SELECT ";
    std::vector<std::string> alone, errors;
    std::vector<value> values;
    for (int k = 0; k < count; ++k) {
        // A call of the list made on the same connection.
        size_t i = (first + size_t(in.byte()) * 7 + size_t(k)) % s.calls.size();
        while (s.calls[i].db != db) i = (i + 1) % s.calls.size();
        const callable& c = s.calls[i];
        std::string call = c.name + "(", own = call;
        std::vector<value> own_values;
        for (int a = 0; a < c.e->nargs; ++a) {
            values.push_back(make_value(in));
            own_values.push_back(values.back());
            call += (a ? ", ?" : "?") + std::to_string(values.size());
            own += (a ? ", ?" : "?") + std::to_string(a + 1);
        }
        sql += (k ? ", " : "") + call + ")";
        reset_the_host(s.host);
        std::string one = answers(s.alone(db), "SELECT " + own + ")", own_values)[0];
        if (one.rfind("error: ", 0) == 0) {
            if (!sqafn_sqlite::is_known_error(one.substr(7), c.e->sql))
                fail(own, "an unknown error", one.c_str());
            errors.push_back(one);
        }
        alone.push_back(one);
    }
    set_the_host(s.host, in);
    std::vector<std::string> together = answers(db, sql, values);
    bool same = errors.empty() ? together == alone
                               : together.size() == 1 && std::find(errors.begin(), errors.end(),
                                                                   together[0]) != errors.end();
    if (!same) fail(sql, "an answer other than its calls give alone", together[0].c_str());
}

void call_one(const callable& c, reader& in)
{
    std::string sql = "SELECT " + c.name + "(";
    for (int i = 0; i < c.e->nargs; ++i) sql += (i ? ", ?" : "?") + std::to_string(i + 1);
    sql += ")";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        fail(sql, "a prepare error", sqlite3_errmsg(c.db));
    for (int i = 0; i < c.e->nargs; ++i) bind_value(st, i + 1, in);
    if (sqlite3_step(st) != SQLITE_ROW) {
        const char* text = sqlite3_errmsg(c.db);
        if (!sqafn_sqlite::is_known_error(text, c.e->sql)) fail(sql, "an unknown error", text);
    } else {
        // Read the result the way an application would, in both forms.
        sqlite3_column_bytes(st, 0);
        sqlite3_column_text(st, 0);
    }
    sqlite3_finalize(st);
}

// Every input starts from the default settings, so that it fails alone as it
// failed in the run.
void reset_settings(sqlite3* db)
{
    sqlite3_exec(db,
                 "SELECT sqafn_config('overflow', 'error'), sqafn_config('leap_seconds', 'off'),"
                 " sqafn_config('charset', 'utf8')",
                 nullptr, nullptr, nullptr);
}

} // namespace

// The extension is loaded before fuzzing starts, so that its code is covered.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    the_state();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    state& s = the_state();
    for (sqlite3* db : {s.plain, s.prefixed, s.plain_alone, s.prefixed_alone}) reset_settings(db);
    reset_the_host(s.host);
    reader in(data, size);
    for (int n = 0; n < 8 && !in.empty(); ++n) {
        unsigned pick = in.byte() << 8 | in.byte();
        if (pick % 16 == 0) {
            sqlite3* db = pick & 16 ? s.plain : s.prefixed;
            change_a_setting(db, s.alone(db), in);
            continue;
        }
        if (pick % 16 == 1) {
            set_the_host(s.host, in);
            continue;
        }
        if (pick % 16 == 2) {
            call_several(s, (pick / 16) % s.calls.size(), in);
            continue;
        }
        call_one(s.calls[(pick / 16) % s.calls.size()], in);
    }
    return 0;
}
