// The two paths of the extension hold to one rule: for every name of the
// entry-point list, generic and suffixed, and every combination of SQLite
// argument types (INTEGER, REAL, TEXT, BLOB, NULL), the call as SQLite makes
// it (straight where the values allow) gives what the general path alone
// gives, and where the types pick the entry point the general path picks the
// same one. The extension is compiled in with a probe of its general path
// (dispatch_probe.cpp).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "entry_registry.hpp"
#include "value_pools.hpp"

extern "C" int sqlite3_sqafnsqlite_init(sqlite3*, char**, const sqlite3_api_routines*);
extern "C" int sqafn_probe_init(sqlite3*);

namespace {

using namespace sqafn_registry;

std::string answer(sqlite3* db, const std::string& expr)
{
    sqlite3_stmt* st = nullptr;
    std::string sql = "SELECT quote(" + expr + ")";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return std::string("prepare: ") + sqlite3_errmsg(db);
    std::string out = sqlite3_step(st) == SQLITE_ROW
                          ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                          : std::string("error: ") + sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return out;
}

// The SQLite type an SQL literal of the value pools has.
int type_of_literal(const std::string& v)
{
    if (v == "NULL") return SQLITE_NULL;
    if (v[0] == '\'') return SQLITE_TEXT;
    if (v[0] == 'x') return SQLITE_BLOB;
    return v.find_first_of(".e") == std::string::npos ? SQLITE_INTEGER : SQLITE_FLOAT;
}

// A value of the SQLite type for an argument of the list's type t: an
// ordinary one, or one of the value pools' of that type where there is one.
std::string value_for(vtype t, int type, std::mt19937* rng)
{
    if (rng) {
        std::vector<std::string> fit;
        for (const auto& v : sqafn_sqlite_test::values_of(t))
            if (type_of_literal(v) == type) fit.push_back(v);
        if (!fit.empty()) return fit[(*rng)() % fit.size()];
    }
    switch (type) {
    case SQLITE_INTEGER: return t == vtype::INTERVAL ? "100" : "2";
    case SQLITE_FLOAT: return "2.5";
    case SQLITE_BLOB: return "x'414243'";
    case SQLITE_NULL: return "NULL";
    default:
        switch (t) {
        case vtype::DATE: return "'2024-03-09'";
        case vtype::TIME: return "'12:34:56'";
        case vtype::DECIMAL: return "'12.345'";
        case vtype::FLOAT: return "'1.5'";
        case vtype::INTEGER: return "'7'";
        case vtype::INTERVAL: return "'100'";
        case vtype::ANY: return "'FLOAT'";
        default: return "'abc'";
        }
    }
}

} // namespace

TEST(sqlite_dispatch, both_paths_pick_and_give_the_same_for_every_name_and_argument_types)
{
    ASSERT_EQ(sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(sqlite3_sqafnsqlite_init)),
              SQLITE_OK);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_reset_auto_extension();
    ASSERT_EQ(sqafn_probe_init(db), SQLITE_OK);
    std::vector<std::string> builtin;
    {
        sqlite3* plain = nullptr;
        sqlite3_open(":memory:", &plain);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plain, "SELECT DISTINCT lower(name) FROM pragma_function_list", -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            builtin.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(plain);
    }
    const int types[] = {SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL};
    std::mt19937 rng(9);
    for (const entry& e : entries) {
        if (e.nargs == 0) continue;
        // The name the list gives and the one SQL calls, generic and suffixed.
        std::string low = e.sql;
        for (char& c : low) c = char(std::tolower(static_cast<unsigned char>(c)));
        bool taken = std::find(builtin.begin(), builtin.end(), low) != builtin.end();
        std::vector<std::pair<std::string, std::string>> names{
            {e.sql, taken ? "sqafn_" + low : std::string(e.sql)}};
        if (e.suffix != variant::none) {
            std::string suffixed = std::string(e.sql) + "_";
            for (char c : variant_name(e.suffix))
                suffixed += char(std::toupper(static_cast<unsigned char>(c)));
            names.push_back({suffixed, suffixed});
        }
        int combinations = 1;
        for (int i = 0; i < e.nargs; ++i) combinations *= 5;
        for (const auto& [listed, called] : names)
            for (int k = 0; k < combinations; ++k)
                for (std::mt19937* pool : {static_cast<std::mt19937*>(nullptr), &rng}) {
                    std::string args;
                    for (int i = 0, rest = k; i < e.nargs; ++i, rest /= 5)
                        args += ", " + value_for(e.args[i], types[rest % 5], pool);
                    std::string call = called + "(" + args.substr(2) + ")";
                    EXPECT_EQ(answer(db, call),
                              answer(db, "sqafn_general('" + listed + "'" + args + ")"))
                        << call;
                    if (pool) continue;
                    // Where the types pick, the values pick the same.
                    std::string picks = answer(db, "sqafn_picks('" + listed + "'" + args + ")");
                    if (picks.rfind("error: ", 0) == 0) continue; // the values are refused
                    size_t slash = picks.find('/');
                    ASSERT_NE(slash, std::string::npos) << call << ": " << picks;
                    std::string by_types = picks.substr(1, slash - 1);
                    std::string by_values = picks.substr(slash + 1, picks.size() - slash - 2);
                    if (by_types != "-1") {
                        EXPECT_EQ(by_types, by_values) << call;
                    }
                }
    }
    sqlite3_close(db);
}
