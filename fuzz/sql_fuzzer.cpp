// libFuzzer target that drives the SQLite extension through real SQL: each
// input is a sequence of calls of listed functions, by their plain name (on a
// connection loaded with sqlite3_sqafn_plain_init), by the name the default
// entry point gives them (sqafn_<name> where SQLite has the name) or by their
// suffixed name, with values of every SQLite type bound as parameters:
// integers, reals, texts and BLOBs of any bytes, and texts shaped like dates,
// times, timestamps, decimal numbers and type names. Now and then a setting
// of the connection changes. A call may give a value, NULL or an error; an
// error must be one of the library's messages about that function or one of
// the extension's own, which start with the function's name. Anything else,
// or a sanitizer report, is a failure.
#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "entry_registry.hpp"
#include "error_texts.hpp"

namespace {

using namespace sqafn_registry;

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

struct state {
    sqlite3* plain = open_with("sqlite3_sqafn_plain_init");
    sqlite3* prefixed = open_with(nullptr);
    std::vector<callable> calls;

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
};

state& the_state()
{
    static state s;
    return s;
}

// Reads the input a byte or a run of bytes at a time; zeros once it is used up.
class reader {
public:
    reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool empty() const { return p_ == end_; }
    unsigned byte() { return p_ < end_ ? *p_++ : 0; }
    uint64_t word()
    {
        uint64_t w = 0;
        for (int i = 0; i < 8; ++i) w = w << 8 | byte();
        return w;
    }
    std::string bytes(size_t n)
    {
        n = n < size_t(end_ - p_) ? n : size_t(end_ - p_);
        std::string s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }
    size_t length()
    {
        unsigned b = byte();
        // Mostly short, sometimes past the widest column of 32767 bytes.
        return b < 250 ? b % 64 : (b == 255 ? 33000 : 200 * (b - 249));
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

std::string digits(reader& in, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += char('0' + in.byte() % 10);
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

void bind_value(sqlite3_stmt* st, int k, reader& in)
{
    switch (in.byte() % 8) {
    case 0: sqlite3_bind_null(st, k); break;
    case 1: sqlite3_bind_int64(st, k, int64_t(in.word())); break;
    case 2: sqlite3_bind_int64(st, k, int64_t(int8_t(in.byte()))); break;
    case 3: {
        uint64_t w = in.word();
        double d;
        std::memcpy(&d, &w, sizeof d);
        sqlite3_bind_double(st, k, d);
        break;
    }
    case 4: {
        std::string t = in.bytes(in.length());
        sqlite3_bind_text(st, k, t.data(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case 5: {
        std::string b = in.bytes(in.length());
        sqlite3_bind_blob(st, k, b.data(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        std::string t = shaped_text(in);
        if (in.byte() & 1)
            sqlite3_bind_text(st, k, t.data(), int(t.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_blob(st, k, t.data(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

void fail(const std::string& sql, const char* what, const char* text)
{
    std::fprintf(stderr, "sql_fuzzer: %s gave %s: %s\n", sql.c_str(), what, text);
    std::abort();
}

void change_a_setting(sqlite3* db, reader& in)
{
    static const char* sets[] = {
        "SELECT sqafn_config('overflow', 'null')",   "SELECT sqafn_config('overflow', 'error')",
        "SELECT sqafn_config('leap_seconds', 'on')", "SELECT sqafn_config('leap_seconds', 'off')",
        "SELECT sqafn_config('charset', 'sjis')",    "SELECT sqafn_config('charset', 'eucjp')",
        "SELECT sqafn_config('charset', 'utf8')",    "SELECT sqafn_config(?1, ?2)",
    };
    const char* sql = sets[in.byte() % 8];
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        fail(sql, "a prepare error", sqlite3_errmsg(db));
    if (sqlite3_bind_parameter_count(st) == 2) {
        bind_value(st, 1, in);
        bind_value(st, 2, in);
    }
    if (sqlite3_step(st) != SQLITE_ROW &&
        std::strncmp(sqlite3_errmsg(db), "sqafn_config: ", 14) != 0)
        fail(sql, "an error not its own", sqlite3_errmsg(db));
    sqlite3_finalize(st);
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
    reset_settings(s.plain);
    reset_settings(s.prefixed);
    reader in(data, size);
    for (int n = 0; n < 8 && !in.empty(); ++n) {
        unsigned pick = in.byte() << 8 | in.byte();
        if (pick % 16 == 0) {
            change_a_setting(pick & 16 ? s.plain : s.prefixed, in);
            continue;
        }
        call_one(s.calls[(pick / 16) % s.calls.size()], in);
    }
    return 0;
}
