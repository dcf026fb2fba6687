// The extension linked into a program and registered for every connection
// with sqlite3_auto_extension, as an application without loadable extensions
// uses it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "entry_registry.hpp"
#include "sqahost_control.h"
#include "value_pools.hpp"

// Checks that registering the entry point once gives the functions to connections opened
// afterwards, each with settings of its own. Registration has to come before the opens, because
// SQLite runs automatic extensions while it opens a connection.
extern "C" int sqlite3_sqafnsqlite_init(sqlite3*, char**, const sqlite3_api_routines*);

namespace {

// Failures come back as text with a "prepare: " or "error: " prefix, so one string comparison
// covers both results and messages.
std::string first_value(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return std::string("prepare: ") + sqlite3_errmsg(db);
    // The text belongs to the statement, so it is copied into out before sqlite3_finalize frees
    // it.
    std::string out = sqlite3_step(st) == SQLITE_ROW
                          ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                          : std::string("error: ") + sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return out;
}

} // namespace

TEST(sqlite_static, every_connection_gets_the_functions_with_their_own_settings)
{
    ASSERT_EQ(sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(sqlite3_sqafnsqlite_init)),
              SQLITE_OK);
    sqlite3 *a = nullptr, *b = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &a), SQLITE_OK);
    ASSERT_EQ(sqlite3_open(":memory:", &b), SQLITE_OK);
    EXPECT_EQ(first_value(a, "SELECT LEFTSTR('héllo', 2)"), "hé");
    EXPECT_EQ(first_value(a, "SELECT sqafn_round('2.345', 2)"), "2.350");
    EXPECT_EQ(first_value(a, "SELECT round(3000000000)"), "3000000000.0");
    EXPECT_EQ(first_value(a, "SELECT sqafn_config('overflow', 'null')"), "null");
    // The change made on a must not show on b, which still reports "error".
    EXPECT_EQ(first_value(b, "SELECT sqafn_config('overflow')"), "error");
    // e^710 is about 2.2e308, above the largest double of about 1.8e308.
    EXPECT_EQ(first_value(b, "SELECT sqafn_exp(710)"), "error: Overflow error in function EXP");
    sqlite3_close(a);
    // A connection opened after another closed still has them.
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &c), SQLITE_OK);
    EXPECT_EQ(first_value(c, "SELECT DAYNAME('2024-03-09')"), "Saturday");
    sqlite3_close(b);
    sqlite3_close(c);
    // The registration is process-wide and would otherwise reach connections opened by later
    // tests.
    sqlite3_reset_auto_extension();
}

// Settings of connections that another copy of the extension serves (the
// loadable module beside the linked archive), or that the program changes
// through the host's control API, on one thread: each call gives what its own
// connection's settings say, whatever ran on the thread before it.
TEST(sqlite_static, a_connection_keeps_its_settings_whatever_else_sets_the_host)
{
    ASSERT_EQ(sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(sqlite3_sqafnsqlite_init)),
              SQLITE_OK);
    sqlite3 *linked = nullptr, *loaded = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &linked), SQLITE_OK);
    sqlite3_reset_auto_extension();
    ASSERT_EQ(sqlite3_open(":memory:", &loaded), SQLITE_OK);
    ASSERT_EQ(sqlite3_enable_load_extension(loaded, 1), SQLITE_OK);
    char* err = nullptr;
    ASSERT_EQ(sqlite3_load_extension(loaded, SQAFN_SQLITE_EXTENSION, nullptr, &err), SQLITE_OK)
        << (err ? err : "");
    EXPECT_EQ(first_value(linked, "SELECT sqafn_config('overflow', 'null')"), "null");
    EXPECT_EQ(first_value(linked, "SELECT sqafn_config('leap_seconds', 'on')"), "on");

    const char* power = "SELECT quote(sqafn_power(2, 31))";
    const char* leap = "SELECT quote(ADD_INTERVAL('2000-06-30 23:59:60', 1))";
    const std::string leap_refused =
        "error: Invalid value of 1st argument for function ADD_INTERVAL";
    const std::string overflow = "error: Overflow error in function POWER";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(first_value(linked, power), "NULL");
        EXPECT_EQ(first_value(loaded, power), overflow);
        EXPECT_EQ(first_value(linked, leap), "'2000-07-01 00:00:01'");
        EXPECT_EQ(first_value(loaded, leap), leap_refused);
        // The program sets the thread's policy and the block's flag against
        // the connection it calls next.
        sqa_host_set_thread_overflow_error(1);
        sqa_host_set_leap_seconds(0);
        EXPECT_EQ(first_value(linked, power), "NULL");
        EXPECT_EQ(first_value(linked, leap), "'2000-07-01 00:00:01'");
        sqa_host_set_thread_overflow_error(0);
        sqa_host_set_leap_seconds(1);
        EXPECT_EQ(first_value(loaded, power), overflow);
        EXPECT_EQ(first_value(loaded, leap), leap_refused);
    }
    EXPECT_EQ(first_value(loaded, "SELECT sqafn_config('overflow')"), "error");
    sqlite3_close(linked);
    sqlite3_close(loaded);
}

// Statements of several listed functions over many rows, on connections with
// different settings, of the linked archive and of the loadable module, whose
// statements step in turns on one thread while the program sets the host's
// policy, leap-second flag and character sets through its control API between
// rows: every value, NULL and error is the one the same call gives made alone
// on a fresh connection of the same settings.
namespace {

using namespace sqafn_registry;

// A row's answer as an SQL literal, or "error: " and the message.
std::string literal(sqlite3_stmt* st, int column)
{
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_NULL: return "NULL";
    case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(st, column));
    case SQLITE_FLOAT: {
        char t[40];
        std::snprintf(t, sizeof t, "%.17g", sqlite3_column_double(st, column));
        return t;
    }
    default: {
        // TEXT and BLOB alike by their bytes, with the type in front.
        const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(st, column));
        std::string t = sqlite3_column_type(st, column) == SQLITE_TEXT ? "text:" : "blob:";
        static const char* digit = "0123456789abcdef";
        for (int i = 0, n = sqlite3_column_bytes(st, column); i < n; ++i)
            t += {digit[p[i] >> 4], digit[p[i] & 15]};
        return t;
    }
    }
}

struct setup {
    bool linked; // the archive's registration, else the loadable module
    const char* overflow;
    const char* leap_seconds;
    const char* charset;
};

sqlite3* open_with(const setup& s)
{
    sqlite3* db = nullptr;
    if (s.linked)
        sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(sqlite3_sqafnsqlite_init));
    sqlite3_open(":memory:", &db);
    sqlite3_reset_auto_extension();
    if (!s.linked) {
        sqlite3_enable_load_extension(db, 1);
        char* err = nullptr;
        if (sqlite3_load_extension(db, SQAFN_SQLITE_EXTENSION, nullptr, &err) != SQLITE_OK)
            ADD_FAILURE() << "cannot load the extension: " << (err ? err : "?");
        sqlite3_free(err);
    }
    std::string sql = std::string("SELECT sqafn_config('overflow', '") + s.overflow +
                      "'), sqafn_config('leap_seconds', '" + s.leap_seconds +
                      "'), sqafn_config('charset', '" + s.charset + "')";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    return db;
}

// The names SQLite itself has, in lower case.
std::vector<std::string> sqlite_names()
{
    sqlite3* plain = nullptr;
    sqlite3_open(":memory:", &plain);
    std::vector<std::string> names;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(plain, "SELECT DISTINCT lower(name) FROM pragma_function_list", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(plain);
    return names;
}

// One statement: its calls as SQL and what each row gives, in order: the
// values of its calls, or the first error among them (which ends the row).
struct statement {
    std::vector<std::string> calls;
    std::vector<std::string> answers;
};

// The same calls made one at a time, row by row, on db.
std::vector<std::string> one_at_a_time(sqlite3* db, const std::vector<std::string>& calls, int rows)
{
    std::vector<std::string> out;
    for (int id = 1; id <= rows; ++id) {
        std::vector<std::string> row;
        for (const auto& call : calls) {
            sqlite3_stmt* st = nullptr;
            std::string sql = "SELECT " + call + " FROM t WHERE id = " + std::to_string(id);
            sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
            bool failed = sqlite3_step(st) != SQLITE_ROW;
            if (failed)
                row = {std::string("error: ") + sqlite3_errmsg(db)};
            else
                row.push_back(literal(st, 0));
            sqlite3_finalize(st);
            if (failed) break;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The statement of the calls over the rows after the one with id after.
sqlite3_stmt* over_rows(sqlite3* db, const std::vector<std::string>& calls, int after)
{
    std::string sql = "SELECT id";
    for (const auto& call : calls) sql += ", " + call;
    sql += " FROM t WHERE id > " + std::to_string(after) + " ORDER BY id";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    return st;
}

} // namespace

TEST(sqlite_static, interleaved_statements_give_what_each_call_gives_alone)
{
    const setup setups[] = {
        {true, "null", "on", "sjis"},
        {false, "error", "off", "utf8"},
        {true, "error", "off", "eucjp"},
        {false, "null", "on", "eucjp"},
    };
    const std::vector<std::string> builtin = sqlite_names();
    std::mt19937 rng(1225);
    auto pick = [&](size_t n) { return size_t(rng() % n); };

    // The rows every connection holds: values of every kind in four columns.
    constexpr int rows = 60;
    std::string fill = "CREATE TABLE t(id INTEGER PRIMARY KEY, a, b, c, d);";
    const vtype kinds[] = {vtype::FLOAT, vtype::INTEGER, vtype::DECIMAL, vtype::DATE,
                           vtype::TIME,  vtype::STRING,  vtype::INTERVAL};
    for (int id = 1; id <= rows; ++id) {
        fill += "INSERT INTO t VALUES(" + std::to_string(id);
        for (int column = 0; column < 4; ++column) {
            const auto& pool = sqafn_sqlite_test::values_of(kinds[pick(std::size(kinds))]);
            fill += ", " + (pick(12) == 0 ? std::string("NULL") : pool[pick(pool.size())]);
        }
        fill += ");";
    }

    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // Three calls of listed functions for each connection, by the names
        // the default entry point gives them or by their suffixed names, of
        // columns picked at random.
        std::vector<statement> statements(std::size(setups));
        for (auto& s : statements)
            for (int k = 0; k < 3; ++k) {
                const entry& e = entries[pick(entry_count)];
                std::string name = e.sql;
                std::string low = name;
                for (char& c : low) c = char(std::tolower(static_cast<unsigned char>(c)));
                if (e.suffix != variant::none && pick(2)) {
                    name += "_";
                    for (char c : variant_name(e.suffix))
                        name += char(std::toupper(static_cast<unsigned char>(c)));
                } else if (std::find(builtin.begin(), builtin.end(), low) != builtin.end()) {
                    name = "sqafn_" + low;
                }
                std::string call = name + "(";
                for (int i = 0; i < e.nargs; ++i)
                    call += std::string(i ? ", " : "") + "abcd"[pick(4)];
                s.calls.push_back(call + ")");
            }
        // What each gives alone, on a fresh connection of its settings.
        std::vector<std::vector<std::string>> alone;
        for (size_t c = 0; c < std::size(setups); ++c) {
            sqlite3* fresh = open_with(setups[c]);
            sqlite3_exec(fresh, fill.c_str(), nullptr, nullptr, nullptr);
            alone.push_back(one_at_a_time(fresh, statements[c].calls, rows));
            sqlite3_close(fresh);
        }
        // All of them at once, a row of one after a row of another, with the
        // host's settings changed by the program now and then.
        // An error ends a statement: it goes on from the row after.
        std::vector<sqlite3*> dbs;
        std::vector<sqlite3_stmt*> running;
        std::vector<int> last_row(std::size(setups), 0);
        for (size_t c = 0; c < std::size(setups); ++c) {
            dbs.push_back(open_with(setups[c]));
            sqlite3_exec(dbs.back(), fill.c_str(), nullptr, nullptr, nullptr);
            running.push_back(over_rows(dbs.back(), statements[c].calls, 0));
        }
        for (bool any = true; any;) {
            any = false;
            for (size_t c = 0; c < running.size(); ++c) {
                if (!running[c]) continue;
                switch (pick(6)) {
                case 0: sqa_host_set_thread_overflow_error(int(pick(3)) - 1); break;
                case 1: sqa_host_set_leap_seconds(int(pick(2))); break;
                case 2: sqa_host_set_thread_server_charset(int(pick(3)) == 0 ? -1 : 1); break;
                case 3: sqa_host_set_server_charset(pick(2) ? 5 : 3); break;
                default: break;
                }
                int rc = sqlite3_step(running[c]);
                any = true;
                if (rc == SQLITE_ROW) {
                    last_row[c] = sqlite3_column_int(running[c], 0);
                    for (int k = 1; k < sqlite3_column_count(running[c]); ++k)
                        statements[c].answers.push_back(literal(running[c], k));
                    continue;
                }
                if (rc != SQLITE_DONE)
                    statements[c].answers.push_back(std::string("error: ") +
                                                    sqlite3_errmsg(dbs[c]));
                sqlite3_finalize(running[c]);
                running[c] = nullptr;
                if (rc != SQLITE_DONE && ++last_row[c] < rows)
                    running[c] = over_rows(dbs[c], statements[c].calls, last_row[c]);
            }
        }
        for (size_t c = 0; c < std::size(setups); ++c) {
            std::string calls;
            for (const auto& call : statements[c].calls) calls += call + " ";
            EXPECT_EQ(statements[c].answers, alone[c]) << "connection " << c << ": " << calls;
            sqlite3_close(dbs[c]);
        }
    }
    sqa_host_reset();
}
