// Writes the extension's scripts from the entry-point list: one CREATE
// FUNCTION per PostgreSQL function, STRICT and PARALLEL SAFE, STABLE where a
// setting can change the result and IMMUTABLE otherwise. Fails if two
// functions would get the same signature.
//   gen_sql              the install script
//   gen_sql volatility   "symbol volatility" lines, as pg_proc has them
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "pg_mapping.hpp"

using namespace sqafn_pg;

namespace {

std::string signature(const pg_function& f)
{
    std::string args;
    for (pg_type t : f.args) args += std::string(args.empty() ? "" : ", ") + type_name(t);
    return f.schema + "." + f.name + "(" + args + ")";
}

int install_script()
{
    std::printf(
        "-- Generated from the library's entry-point list; do not edit.\n"
        "\\echo Use \"CREATE EXTENSION sqafn\" to load this file. \\quit\n\n"
        "-- Functions whose names PostgreSQL already has; call them qualified, sqafn.round(...).\n"
        "CREATE SCHEMA sqafn;\n\n");
    std::set<std::string> signatures;
    for (const pg_function& f : functions()) {
        std::string s = signature(f);
        if (!signatures.insert(s).second) {
            std::fprintf(stderr, "gen_sql: two functions with the signature %s\n", s.c_str());
            return 1;
        }
        std::printf("CREATE FUNCTION %s RETURNS %s\n    AS 'MODULE_PATHNAME', '%s'\n"
                    "    LANGUAGE C %s STRICT PARALLEL SAFE;\n",
                    s.c_str(), type_name(f.result), f.symbol.c_str(), f.volatility());
    }
    return 0;
}

// pg_proc.provolatile of every C symbol, for the test that checks the catalog.
int volatility_list()
{
    std::set<std::string> lines;
    for (const pg_function& f : functions())
        lines.insert(f.symbol + (f.reads_settings ? " s" : " i"));
    for (const std::string& l : lines) std::printf("%s\n", l.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode.empty()) return install_script();
    if (mode == "volatility") return volatility_list();
    std::fprintf(stderr, "gen_sql: unknown mode %s (expected none or volatility)\n", argv[1]);
    return 2;
}
