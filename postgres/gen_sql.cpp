// Writes the extension's install script from the entry-point list: one
// CREATE FUNCTION per PostgreSQL function, all IMMUTABLE, STRICT and
// PARALLEL SAFE. Fails if two functions would get the same signature.
#include <cstdio>
#include <set>
#include <string>

#include "pg_mapping.hpp"

int main()
{
    using namespace sqafn_pg;
    std::printf(
        "-- Generated from the library's entry-point list; do not edit.\n"
        "\\echo Use \"CREATE EXTENSION sqafn\" to load this file. \\quit\n\n"
        "-- Functions whose names PostgreSQL already has; call them qualified, sqafn.round(...).\n"
        "CREATE SCHEMA sqafn;\n\n");
    std::set<std::string> signatures;
    for (const pg_function& f : functions()) {
        std::string args;
        for (pg_type t : f.args) args += std::string(args.empty() ? "" : ", ") + type_name(t);
        std::string signature = f.schema + "." + f.name + "(" + args + ")";
        if (!signatures.insert(signature).second) {
            std::fprintf(stderr, "gen_sql: two functions with the signature %s\n",
                         signature.c_str());
            return 1;
        }
        std::printf("CREATE FUNCTION %s RETURNS %s\n    AS 'MODULE_PATHNAME', '%s'\n"
                    "    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;\n",
                    signature.c_str(), type_name(f.result), f.symbol.c_str());
    }
    return 0;
}
