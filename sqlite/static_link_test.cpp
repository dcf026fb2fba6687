// The extension linked into a program and registered for every connection
// with sqlite3_auto_extension, as an application without loadable extensions
// uses it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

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
