// Writes the extension's scripts from the entry-point list and the releases
// kept in postgres/releases: every function STRICT and PARALLEL SAFE, STABLE
// where a setting can change its result and IMMUTABLE otherwise, each created
// in the schema that the catalog of the database decides when the script runs.
// Fails if two functions would get the same signature.
//   gen_sql install <version>                  the install script of the list
//   gen_sql update <releases> <from> <to>      the update script from the release <from>
//   gen_sql functions <version>                the list's functions, as a release keeps them
//   gen_sql pending <releases>                 make variables: the last release, and the
//                                              version and scripts the list adds to it
//   gen_sql volatility                         "symbol volatility" lines, as pg_proc has them
//   gen_sql placement                          "name schema" lines: where each name lands
//                                              in a database with only PostgreSQL's functions
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pg_mapping.hpp"

using namespace sqafn_pg;

namespace {

// A function as the catalog has it, and as a release records it.
struct sql_function {
    std::string name;
    std::string args; // "numeric, integer"
    std::string result;
    std::string symbol;
    std::string volatility; // IMMUTABLE or STABLE

    std::string signature() const { return name + "(" + args + ")"; }
};

// The list's functions and sqafn_version(), the one function that is no entry
// point; empty, with a message, if two have the same signature.
std::vector<sql_function> listed_functions()
{
    std::vector<sql_function> all;
    for (const pg_function& f : functions()) {
        std::string args;
        for (pg_type t : f.args) args += std::string(args.empty() ? "" : ", ") + type_name(t);
        all.push_back({f.name, args, type_name(f.result), f.symbol, f.volatility()});
    }
    all.push_back({"sqafn_version", "", "text", "sqafn_version", "STABLE"});
    std::set<std::string> signatures;
    for (const sql_function& f : all)
        if (!signatures.insert(f.signature()).second) {
            std::fprintf(stderr, "gen_sql: two functions with the signature %s\n",
                         f.signature().c_str());
            return {};
        }
    return all;
}

// A release's functions, one a line: name(arguments), result, C symbol and
// volatility, separated by tabs; lines starting with # are comments.
std::string manifest(const std::vector<sql_function>& fs, const std::string& version)
{
    std::string out = "# The functions of sqafn " + version +
                      ", one a line: name(arguments), result, C symbol, volatility\n"
                      "# (tab-separated), every one STRICT and PARALLEL SAFE. Written by "
                      "postgres/cut-release\n# when the version was released; never edited.\n";
    for (const sql_function& f : fs)
        out += f.signature() + "\t" + f.result + "\t" + f.symbol + "\t" + f.volatility + "\n";
    return out;
}

// The same functions, in whatever order.
bool same_functions(const std::vector<sql_function>& a, const std::vector<sql_function>& b)
{
    auto lines = [](const std::vector<sql_function>& fs) {
        std::multiset<std::string> out;
        for (const sql_function& f : fs)
            out.insert(f.signature() + "\t" + f.result + "\t" + f.symbol + "\t" + f.volatility);
        return out;
    };
    return lines(a) == lines(b);
}

bool read_manifest(const std::filesystem::path& path, std::vector<sql_function>& out)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "gen_sql: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> field(1);
        for (char c : line)
            if (c == '\t')
                field.emplace_back();
            else
                field.back() += c;
        size_t open = field[0].find('(');
        if (field.size() != 4 || open == std::string::npos || field[0].back() != ')' ||
            (field[3] != "IMMUTABLE" && field[3] != "STABLE")) {
            std::fprintf(stderr,
                         "gen_sql: %s:%d: expected name(arguments), result, symbol and "
                         "IMMUTABLE or STABLE, separated by tabs\n",
                         path.c_str(), n);
            return false;
        }
        out.push_back({field[0].substr(0, open),
                       field[0].substr(open + 1, field[0].size() - open - 2), field[1], field[2],
                       field[3]});
    }
    return true;
}

// Versions are dot-separated numbers, compared number by number.
std::vector<int> version_numbers(std::string_view v)
{
    std::vector<int> out;
    int n = -1;
    for (char c : v) {
        if (c >= '0' && c <= '9') {
            n = (n < 0 ? 0 : n * 10) + (c - '0');
        } else if (c == '.' && n >= 0) {
            out.push_back(n);
            n = -1;
        } else {
            return {};
        }
    }
    if (n < 0) return {};
    out.push_back(n);
    return out;
}

// The released versions: those with a manifest sqafn--<version>.functions in
// the directory, oldest first.
std::vector<std::string> releases(const std::filesystem::path& dir)
{
    std::vector<std::string> out;
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(dir, error)) {
        std::string name = file.path().filename();
        constexpr std::string_view prefix = "sqafn--", suffix = ".functions";
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
            !name.ends_with(suffix))
            continue;
        std::string v = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (!version_numbers(v).empty()) out.push_back(v);
    }
    if (error) std::fprintf(stderr, "gen_sql: cannot read %s\n", dir.c_str());
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return version_numbers(a) < version_numbers(b);
    });
    return out;
}

std::string literal(std::string_view s)
{
    std::string out = "'";
    for (char c : s) out += c == '\'' ? "''" : std::string(1, c);
    return out + "'";
}

std::string listed_row(const sql_function& f)
{
    return "(" + literal(f.name) + ", " + literal(f.args) + ", " + literal(f.result) + ", " +
           literal(f.symbol) + ", " + literal(f.volatility) + ")";
}

template <class T, class Row>
std::string values(const std::vector<T>& rows, Row row)
{
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i)
        out += "      " + row(rows[i]) + (i + 1 < rows.size() ? ",\n" : "\n");
    return out;
}

void header(const std::string& what, const char* command)
{
    std::printf("-- sqafn %s, generated from the library's entry-point list by gen_sql.\n"
                "\\echo Use \"%s\" to load this file. \\quit\n\n",
                what.c_str(), command);
}

// Declares own, the extension's functions when the block starts.
constexpr const char* declare_own =
    "DECLARE\n"
    "  own oid[] := ARRAY(SELECT objid FROM pg_depend\n"
    "                      WHERE classid = 'pg_proc'::regclass AND deptype = 'e'\n"
    "                        AND refclassid = 'pg_extension'::regclass\n"
    "                        AND refobjid = (SELECT oid FROM pg_extension WHERE extname = "
    "'sqafn'));\n";

// The extension's function p of the name and arguments of the row v.
constexpr const char* own_function =
    "pg_proc p ON p.oid = ANY (own) AND p.proname = v.name\n"
    "           AND p.oid = to_regprocedure(format('%s.%I(%s)', p.pronamespace::regnamespace, "
    "v.name, v.args))";

// The statement that creates the function of the record f in f.schema.
std::string create_function(const char* create = "CREATE")
{
    return std::string("format('") + create +
           " FUNCTION %s.%I(%s) RETURNS %s AS %L, %L LANGUAGE C %s STRICT PARALLEL SAFE',\n"
           "                   f.schema, f.name, f.args, f.result, 'MODULE_PATHNAME', f.symbol, "
           "f.volatility)";
}

// Creates the functions, each in the schema that the catalog of the database
// decides as the script runs.
void create_block(const std::vector<sql_function>& fs)
{
    std::string syntax;
    for (std::string_view s : sql_syntax_names) syntax += (syntax.empty() ? "" : ", ") + literal(s);
    std::printf(
        "-- Where each function goes is decided from the catalog of the database as the\n"
        "-- script runs, so that no call already made there changes what it resolves\n"
        "-- to: a name goes to the schema sqafn when the database has a function of that\n"
        "-- name besides the extension's (PostgreSQL's, another extension's, a user's; of\n"
        "-- any arguments, since another overload too can draw a call through an\n"
        "-- implicit cast), and so do GREATEST and LEAST, which are SQL syntax; any other\n"
        "-- name goes where the extension's functions of that name are, or into the\n"
        "-- extension's schema. A suffixed name (ceil_d) is a name of its own.\n"
        "DO $sqafn$\n"
        "%s"
        "  -- Every name the database has besides the extension's, before this block adds any.\n"
        "  taken text[] := ARRAY(SELECT DISTINCT proname::text FROM pg_proc WHERE oid <> ALL "
        "(own));\n"
        "  home regnamespace := (SELECT extnamespace FROM pg_extension WHERE extname = 'sqafn');\n"
        "  f record;\n"
        "BEGIN\n"
        "  FOR f IN\n"
        "    SELECT v.*, CASE\n"
        "             WHEN v.name = ANY (taken) OR v.name IN (%s) THEN 'sqafn'::regnamespace\n"
        "             ELSE coalesce((SELECT min(p.pronamespace)::regnamespace FROM pg_proc p\n"
        "                             WHERE p.oid = ANY (own) AND p.proname = v.name), home)\n"
        "           END AS schema\n"
        "      FROM (VALUES\n%s"
        "      ) AS v (name, args, result, symbol, volatility)\n"
        "  LOOP\n"
        "    EXECUTE %s;\n"
        "  END LOOP;\n"
        "END\n"
        "$sqafn$;\n",
        declare_own, syntax.c_str(), values(fs, listed_row).c_str(), create_function().c_str());
}

// The schema sqafn belongs to the superuser that ran the script; every user
// may call its functions, as those in the extension's schema.
constexpr const char* schema_usage = "GRANT USAGE ON SCHEMA sqafn TO PUBLIC;\n\n";

int install_script(const std::string& version)
{
    std::vector<sql_function> fs = listed_functions();
    if (fs.empty()) return 1;
    header(version, "CREATE EXTENSION sqafn");
    std::printf("CREATE SCHEMA sqafn;\n%s", schema_usage);
    create_block(fs);
    return 0;
}

// A function of the release that the list removes or defines otherwise.
struct change {
    sql_function now;
    std::string what; // "removed", "result", "symbol" or "volatility"
};

// Removes, redefines and adds functions: from the release's manifest to the
// list. A function that stays keeps its schema; one that becomes STABLE while
// an index reads it is named in a warning.
int update_script(const std::filesystem::path& dir, const std::string& from, const std::string& to)
{
    std::vector<sql_function> now = listed_functions(), before;
    if (now.empty() || !read_manifest(dir / ("sqafn--" + from + ".functions"), before)) return 1;
    std::map<std::string, sql_function> earlier;
    for (const sql_function& f : before) earlier[f.signature()] = f;
    std::vector<sql_function> added, removed, stable;
    std::vector<change> changed;
    for (const sql_function& f : now) {
        auto e = earlier.find(f.signature());
        if (e == earlier.end()) {
            added.push_back(f);
            continue;
        }
        const sql_function& old = e->second;
        if (old.result != f.result)
            changed.push_back({f, "result"});
        else if (old.symbol != f.symbol)
            changed.push_back({f, "symbol"});
        else if (old.volatility != f.volatility)
            changed.push_back({f, "volatility"});
        if (old.volatility == "IMMUTABLE" && f.volatility == "STABLE" && old.result == f.result)
            stable.push_back(f);
        earlier.erase(e);
    }
    for (const auto& [signature, f] : earlier) removed.push_back(f);

    header(from + " to " + to, ("ALTER EXTENSION sqafn UPDATE TO '" + to + "'").c_str());
    std::printf("-- Every user may call the functions in the schema sqafn (0.1 left it to its\n"
                "-- owner); granting it again changes nothing.\n%s",
                schema_usage);
    if (!removed.empty() || !changed.empty()) {
        auto row = [](const change& c) {
            return listed_row(c.now).insert(1, literal(c.what) + ", ");
        };
        std::vector<change> all;
        for (const sql_function& f : removed) all.push_back({f, "removed"});
        all.insert(all.end(), changed.begin(), changed.end());
        std::printf(
            "-- Functions that the list has removed or changed since %s, where they are:\n"
            "-- removed ones are dropped, a new volatility is set, a new C symbol or\n"
            "-- result type redefines the function in its schema.\n"
            "DO $sqafn$\n"
            "%s"
            "  f record;\n"
            "BEGIN\n"
            "  FOR f IN\n"
            "    SELECT v.*, p.oid::regprocedure AS old, p.pronamespace::regnamespace AS schema\n"
            "      FROM (VALUES\n%s"
            "      ) AS v (what, name, args, result, symbol, volatility)\n"
            "      LEFT JOIN %s\n"
            "  LOOP\n"
            "    IF f.old IS NULL THEN\n"
            "      RAISE EXCEPTION 'sqafn %s: the extension has no function %%(%%) to update', "
            "f.name, f.args;\n"
            "    ELSIF f.what = 'removed' THEN\n"
            "      EXECUTE format('DROP FUNCTION %%s', f.old);\n"
            "    ELSIF f.what = 'volatility' THEN\n"
            "      EXECUTE format('ALTER FUNCTION %%s %%s', f.old, f.volatility);\n"
            "    ELSE\n"
            "      IF f.what = 'result' THEN\n"
            "        EXECUTE format('DROP FUNCTION %%s', f.old);\n"
            "      END IF;\n"
            "      EXECUTE %s;\n"
            "    END IF;\n"
            "  END LOOP;\n"
            "END\n"
            "$sqafn$;\n\n",
            from.c_str(), declare_own, values(all, row).c_str(), own_function,
            (from + " to " + to).c_str(), create_function("CREATE OR REPLACE").c_str());
    }
    if (!stable.empty()) {
        auto row = [](const sql_function& f) {
            return "(" + literal(f.name) + ", " + literal(f.args) + ")";
        };
        std::printf(
            "-- A function that becomes STABLE here can give another answer under another\n"
            "-- setting, while an index on it keeps the answers of the setting each row was\n"
            "-- written under, and the planner goes on reading them: each such index is\n"
            "-- named, with what to do.\n"
            "DO $sqafn$\n"
            "%s"
            "  f record;\n"
            "BEGIN\n"
            "  FOR f IN\n"
            "    SELECT DISTINCT format('%%I.%%I', ns.nspname, c.relname) AS index,\n"
            "           format('%%s.%%I(%%s)', p.pronamespace::regnamespace, p.proname,\n"
            "                  pg_get_function_identity_arguments(p.oid)) AS function\n"
            "      FROM (VALUES\n%s"
            "      ) AS v (name, args)\n"
            "      JOIN %s\n"
            "      JOIN pg_depend d ON d.refclassid = 'pg_proc'::regclass AND d.refobjid = p.oid\n"
            "           AND d.classid = 'pg_class'::regclass\n"
            "      JOIN pg_index i ON i.indexrelid = d.objid\n"
            "      JOIN pg_class c ON c.oid = i.indexrelid\n"
            "      JOIN pg_namespace ns ON ns.oid = c.relnamespace\n"
            "     ORDER BY 1, 2\n"
            "  LOOP\n"
            "    RAISE WARNING 'index %% uses %%, which is STABLE from sqafn %s on', f.index, "
            "f.function\n"
            "      USING DETAIL = 'Its result depends on sqafn.overflow or sqafn.leap_seconds; "
            "the index keeps the answers of the setting each row was written under, and the "
            "planner reads them whatever the setting of the query.',\n"
            "            HINT = format('Drop the index, or rebuild it on an IMMUTABLE function "
            "of your own that fixes the setting (SET sqafn.overflow = ...) and calls %%s: see "
            "\"Volatility\" in the extension''s README.', f.function);\n"
            "  END LOOP;\n"
            "END\n"
            "$sqafn$;\n\n",
            declare_own, values(stable, row).c_str(), own_function, to.c_str());
    }
    if (!added.empty()) create_block(added);
    return 0;
}

// The last release, and when the list differs from it the next version with
// the scripts that install it and update to it.
int pending(const std::filesystem::path& dir)
{
    std::vector<std::string> released = releases(dir);
    if (released.empty()) {
        std::fprintf(stderr, "gen_sql: no release in %s (sqafn--<version>.functions)\n",
                     dir.c_str());
        return 1;
    }
    const std::string& last = released.back();
    std::vector<sql_function> now = listed_functions(), before;
    if (now.empty() || !read_manifest(dir / ("sqafn--" + last + ".functions"), before)) return 1;
    std::printf("# What the entry-point list adds to the last release (gen_sql pending).\n"
                "SQAFN_LAST_RELEASE = %s\n",
                last.c_str());
    if (same_functions(now, before)) {
        std::printf("SQAFN_DEFAULT_VERSION = %s\nSQAFN_PENDING_SCRIPTS =\n", last.c_str());
        return 0;
    }
    std::string next =
        last.substr(0, last.rfind('.') + 1) + std::to_string(version_numbers(last).back() + 1);
    std::printf("SQAFN_DEFAULT_VERSION = %s\n"
                "SQAFN_PENDING_SCRIPTS = sqafn--%s.sql sqafn--%s--%s.sql\n",
                next.c_str(), next.c_str(), last.c_str(), next.c_str());
    return 0;
}

// pg_proc.provolatile of every C symbol, for the test that checks the catalog.
int volatility_list()
{
    std::set<std::string> lines;
    for (const sql_function& f : listed_functions())
        lines.insert(f.symbol + (f.volatility == "STABLE" ? " s" : " i"));
    for (const std::string& l : lines) std::printf("%s\n", l.c_str());
    return 0;
}

// Where each name lands in a database that has only PostgreSQL's own
// functions, as the reference says it, for the test that checks the catalog.
int placement_list()
{
    std::set<std::string> lines = {"sqafn_version extension"};
    for (const pg_function& f : functions())
        lines.insert(f.name + (f.schema == "sqafn" ? " sqafn" : " extension"));
    for (const std::string& l : lines) std::printf("%s\n", l.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arg(argv + 1, argv + argc);
    auto is_version = [](const std::string& v) { return !version_numbers(v).empty(); };
    if (arg.size() == 2 && arg[0] == "install" && is_version(arg[1])) return install_script(arg[1]);
    if (arg.size() == 4 && arg[0] == "update" && is_version(arg[2]) && is_version(arg[3]))
        return update_script(arg[1], arg[2], arg[3]);
    if (arg.size() == 2 && arg[0] == "functions" && is_version(arg[1])) {
        std::vector<sql_function> fs = listed_functions();
        if (fs.empty()) return 1;
        std::printf("%s", manifest(fs, arg[1]).c_str());
        return 0;
    }
    if (arg.size() == 2 && arg[0] == "pending") return pending(arg[1]);
    if (arg.size() == 1 && arg[0] == "volatility") return volatility_list();
    if (arg.size() == 1 && arg[0] == "placement") return placement_list();
    std::fprintf(stderr, "gen_sql: expected install <version>, update <releases> <from> <to>, "
                         "functions <version>, pending <releases>, volatility or placement\n");
    return 2;
}
