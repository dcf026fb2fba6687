// The extension linked into a program and registered for every connection
// with sqlite3_auto_extension, as an application without loadable extensions
// uses it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "sqahost_control.h"

extern "C" int sqlite3_sqafnsqlite_init(sqlite3*, char**, const sqlite3_api_routines*);

namespace {

std::string first_value(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return std::string("prepare: ") + sqlite3_errmsg(db);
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
    EXPECT_EQ(first_value(b, "SELECT sqafn_config('overflow')"), "error");
    EXPECT_EQ(first_value(b, "SELECT sqafn_exp(710)"), "error: Overflow error in function EXP");
    sqlite3_close(a);
    // A connection opened after another closed still has them.
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &c), SQLITE_OK);
    EXPECT_EQ(first_value(c, "SELECT DAYNAME('2024-03-09')"), "Saturday");
    sqlite3_close(b);
    sqlite3_close(c);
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
    const std::string leap_refused = "error: Invalid value of 1st argument for function ADD_INTERVAL";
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
