// The library exports the listed entry points under their plain names and no
// other symbol of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// Turns each list entry into one string and its comma, so a stem abc yields "p_f_sqa_fabc"; the
// SQL name and any further arguments are dropped.
#define SQA_ENTRY0(stem, sql, ...) "p_f_sqa_f" #stem,
#define SQA_ENTRY1 SQA_ENTRY0
#define SQA_ENTRY2 SQA_ENTRY0
#define SQA_ENTRY3 SQA_ENTRY0
#define SQA_ENTRY4 SQA_ENTRY0
const char* const listed[] = {
#include "sqafn_entry_points.def"
};

// Gathers the names nm prints for the library's defined dynamic symbols; the set is empty if the
// pipe cannot be opened or nm prints nothing.
std::set<std::string> exported_symbols()
{
    std::set<std::string> out;
    std::string cmd = std::string("nm -D --defined-only ") + SQAFN_LIBRARY_PATH;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        // The name follows the last space, as in "0000000000001139 T name"; a line without a space
        // is taken whole.
        auto sp = s.rfind(' ');
        std::string name = sp == std::string::npos ? s : s.substr(sp + 1);
        out.insert(name);
    }
    pclose(p);
    return out;
}

} // namespace

TEST(exports, list_names_distinct_entry_points)
{
    std::set<std::string> names(std::begin(listed), std::end(listed));
    // The set merges duplicates, so a repeated entry makes it smaller than the array.
    EXPECT_EQ(names.size(), std::size(listed));
}

TEST(exports, library_exports_only_listed_entry_points)
{
    std::set<std::string> names(std::begin(listed), std::end(listed));
    auto exported = exported_symbols();
    // With an empty set the loop below would pass without checking anything.
    ASSERT_FALSE(exported.empty()) << "nm found no symbols in " << SQAFN_LIBRARY_PATH;
    for (const auto& s : exported) {
        // The toolchain's startup objects add these two, not the library's own sources.
        if (s == "_init" || s == "_fini") continue;
        EXPECT_TRUE(names.count(s)) << "exported but not an entry point: " << s;
    }
}

TEST(exports, every_listed_entry_point_is_exported)
{
    auto exported = exported_symbols();
    for (const char* name : listed) EXPECT_TRUE(exported.count(name)) << "not exported: " << name;
}
