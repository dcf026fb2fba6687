// Writes the extension's scripts from the entry-point list: one CREATE
// FUNCTION per PostgreSQL function, STRICT and PARALLEL SAFE, STABLE where a
// setting can change the result and IMMUTABLE otherwise. Fails if two
// functions would get the same signature.
//   gen_sql              the install script of version 1.0
//   gen_sql update-0.1   the update script from 0.1 to 1.0
//   gen_sql 0.1          the install script of 0.1 (every function IMMUTABLE,
//                        no sqafn_version), for databases that update from it
//   gen_sql volatility   "symbol volatility" lines, as pg_proc has them
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "pg_mapping.hpp"

using namespace sqafn_pg;

namespace {

// The one function of the extension that is no entry point.
constexpr const char* version_function =
    "CREATE FUNCTION @extschema@.sqafn_version() RETURNS text\n"
    "    AS 'MODULE_PATHNAME', 'sqafn_version'\n"
    "    LANGUAGE C STABLE STRICT PARALLEL SAFE;\n";
// The schema belongs to the superuser that ran the script; every user may call
// its functions, as those in the install schema.
constexpr const char* schema_usage = "GRANT USAGE ON SCHEMA sqafn TO PUBLIC;\n\n";
constexpr const char* version_symbol = "sqafn_version s";

std::string signature(const pg_function& f)
{
    std::string args;
    for (pg_type t : f.args) args += std::string(args.empty() ? "" : ", ") + type_name(t);
    return f.schema + "." + f.name + "(" + args + ")";
}

void header(const char* command)
{
    std::printf("-- Generated from the library's entry-point list; do not edit.\n"
                "\\echo Use \"%s\" to load this file. \\quit\n\n",
                command);
}

int install_script(bool version_0_1)
{
    header("CREATE EXTENSION sqafn");
    std::printf(
        "-- Functions whose names PostgreSQL already has; call them qualified, sqafn.round(...).\n"
        "CREATE SCHEMA sqafn;\n\n");
    if (!version_0_1) std::printf("%s%s", schema_usage, version_function);
    std::set<std::string> signatures;
    for (const pg_function& f : functions()) {
        std::string s = signature(f);
        if (!signatures.insert(s).second) {
            std::fprintf(stderr, "gen_sql: two functions with the signature %s\n", s.c_str());
            return 1;
        }
        std::printf("CREATE FUNCTION %s RETURNS %s\n    AS 'MODULE_PATHNAME', '%s'\n"
                    "    LANGUAGE C %s STRICT PARALLEL SAFE;\n",
                    s.c_str(), type_name(f.result), f.symbol.c_str(),
                    version_0_1 ? "IMMUTABLE" : f.volatility());
    }
    return 0;
}

// 0.1 had every function IMMUTABLE, no sqafn_version, and the schema sqafn
// only for its owner.
int update_from_0_1()
{
    header("ALTER EXTENSION sqafn UPDATE TO '1.0'");
    std::printf("%s%s\n-- What a setting can change is STABLE.\n", schema_usage, version_function);
    for (const pg_function& f : functions())
        if (f.reads_settings) std::printf("ALTER FUNCTION %s STABLE;\n", signature(f).c_str());
    return 0;
}

// pg_proc.provolatile of every C symbol, for the test that checks the catalog.
int volatility_list()
{
    std::set<std::string> lines = {version_symbol};
    for (const pg_function& f : functions())
        lines.insert(f.symbol + (f.reads_settings ? " s" : " i"));
    for (const std::string& l : lines) std::printf("%s\n", l.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode.empty()) return install_script(false);
    if (mode == "update-0.1") return update_from_0_1();
    if (mode == "0.1") return install_script(true);
    if (mode == "volatility") return volatility_list();
    std::fprintf(stderr,
                 "gen_sql: unknown mode %s (expected none, update-0.1, 0.1 or volatility)\n",
                 argv[1]);
    return 2;
}
