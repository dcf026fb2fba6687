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

// An in-memory database with the extension and the dispatch probe loaded.
void open_with_probe(sqlite3*& db)
{
    ASSERT_EQ(sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(sqlite3_sqafnsqlite_init)),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_reset_auto_extension();
    ASSERT_EQ(sqafn_probe_init(db), SQLITE_OK);
}

} // namespace

TEST(sqlite_dispatch, both_paths_pick_and_give_the_same_for_every_name_and_argument_types)
{
    sqlite3* db = nullptr;
    ASSERT_NO_FATAL_FAILURE(open_with_probe(db));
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

// LEFTSTR, POSSTR and LTRIMS lay out only a leading part of a long value where
// that part gives the answer. Values around the part's length, of every kind
// of character and ill-formed bytes, under every character set, give what the
// general path gives on the whole value; and bytes after what the answer
// needs, well formed or not, do not change it.
TEST(sqlite_dispatch, a_call_on_a_leading_part_gives_what_the_whole_value_gives)
{
    sqlite3* db = nullptr;
    ASSERT_NO_FATAL_FAILURE(open_with_probe(db));
    std::mt19937 rng(29);
    auto pick = [&](size_t n) { return size_t(rng() % n); };
    // Blanks of every form, characters of 1 to 4 bytes, Shift_JIS, EUC-JP and
    // UTF-16 ones, and bytes that are no whole character of UTF-8.
    static const std::vector<std::string> pieces = {
        "a", " ", " ", "\xE3\x80\x80", "\xE4\xB8\x80", "\xC3\xA9", "\xF0\x9F\x98\x80",
        "\x81\x40", "\xA1\xA1", "\x30\x00", "\x00\x20", "\x40", "\x80", "\xC3", "\xE3\x80",
        "\xF0\x9F", "\xFF", "xyz", "\xE3\x81\x82"};
    auto text = [&](size_t bytes, bool blanks_first) {
        std::string t;
        // Blanks of any form up to a few, or to about where the part ends.
        size_t blanks = blanks_first ? (pick(2) ? pick(4) : 56 + pick(16)) : 0;
        while (t.size() < blanks) t += pick(2) ? " " : "\xE3\x80\x80";
        while (t.size() < bytes) t += pieces[pick(pieces.size())];
        return t;
    };
    auto hex = [](const std::string& t) {
        static const char* digit = "0123456789abcdef";
        std::string h = "x'";
        for (unsigned char c : t) h += {digit[c >> 4], digit[c & 15]};
        return h + "'";
    };
    // Long enough to be cut, and around where the part ends.
    const size_t lengths[] = {62, 64, 66, 70, 127, 128, 130, 250, 256, 257, 300, 1000};
    const char* names[][2] = {{"LEFTSTR", "LEFTSTR"},     {"LEFTSTR_C", "LEFTSTR_C"},
                              {"LEFTSTR_M", "LEFTSTR_M"}, {"LEFTSTR_N", "LEFTSTR_N"},
                              {"LEFTSTR_C_UTF16", "LEFTSTR_C_UTF16"}};
    const char* searches[] = {"POSSTR", "POSSTR_C", "POSSTR_M", "POSSTR_N", "POSSTR_C_UTF16"};
    const char* trims[] = {"LTRIMS",   "LTRIMS_C",       "LTRIMS_M",
                           "LTRIMS_N", "LTRIMS_C_UTF16", "LTRIMS_C_EBCDIK"};
    for (const char* charset : {"utf8", "sjis", "eucjp"}) {
        answer(db, std::string("sqafn_config('charset', '") + charset + "')");
        for (int round = 0; round < 150; ++round) {
            size_t length = lengths[pick(std::size(lengths))];
            std::string t = text(length, round % 3 == 0);
            if (t.size() % 2) t += "b"; // whole 2-byte units for the national and UTF-16 forms
            for (std::string as : {"CAST(" + hex(t) + " AS TEXT)", hex(t)}) {
                auto same = [&](const std::string& listed, const std::string& args) {
                    std::string straight = answer(db, listed + "(" + args + ")");
                    EXPECT_EQ(straight, answer(db, "sqafn_general('" + listed + "', " + args + ")"))
                        << listed << "(" << args << ") under " << charset;
                    return straight;
                };
                for (const auto& name : names) {
                    int count = int(pick(4) ? pick(20) : pick(t.size() + 4));
                    same(name[0], as + ", " + std::to_string(count));
                }
                // A search string from the value, near the part's end or not, or not in it.
                size_t from = std::min(pick(4) ? 40 + pick(30) : pick(t.size()), t.size() - 1);
                std::string needle = t.substr(from, 1 + pick(6));
                if (pick(5) == 0) needle = "qq";
                std::string needle_as =
                    as[0] == 'C' ? "CAST(" + hex(needle) + " AS TEXT)" : hex(needle);
                for (const char* name : searches) same(name, as + ", " + needle_as);
                for (const char* name : trims) same(name, as);
            }
            // What lies after the part the answer needs changes nothing: the
            // same head before ill-formed bytes or before letters.
            std::string head = text(80, round % 2 == 0);
            std::string tail_a(300, 'q'), tail_b;
            while (tail_b.size() < 300) tail_b += "\xFF\xE3\x80\xC3";
            for (const char* name : {"LEFTSTR", "POSSTR", "LTRIMS"}) {
                std::string a = "CAST(" + hex(head + tail_a) + " AS TEXT)",
                            b = "CAST(" + hex(head + tail_b) + " AS TEXT)";
                std::string extra = std::string(name) == "LEFTSTR" ? ", 10"
                                    : std::string(name) == "POSSTR"
                                        ? ", CAST(" + hex(head.substr(8, 3)) + " AS TEXT)"
                                        : "";
                if (std::string(name) == "LTRIMS") {
                    // The tails differ, but where the blanks end is the same.
                    EXPECT_EQ(answer(db, "length(CAST(" + hex(head + tail_a) +
                                             " AS BLOB)) - length(CAST(LTRIMS(" + a +
                                             ") AS BLOB))"),
                              answer(db, "length(CAST(" + hex(head + tail_b) +
                                             " AS BLOB)) - length(CAST(LTRIMS(" + b +
                                             ") AS BLOB))"))
                        << hex(head);
                } else {
                    EXPECT_EQ(answer(db, std::string(name) + "(" + a + extra + ")"),
                              answer(db, std::string(name) + "(" + b + extra + ")"))
                        << name << " of " << hex(head);
                }
            }
        }
    }
    answer(db, "sqafn_config('charset', 'utf8')");
    sqlite3_close(db);
}
