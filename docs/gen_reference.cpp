// Writes the function reference (a Markdown page and a manual page) from the
// entry-point list and the description file beside it, and its examples as
// files that the example tests run through SQLite, PostgreSQL and DuckDB:
//
//   gen_reference NOTES PAGE MAN_PAGE SQLITE_EXAMPLES PG_SCRIPT PG_EXPECTED DUCKDB_EXAMPLES
//                 SQLITE_DETERMINISM
//
// SQLITE_EXAMPLES also lists the SQLite functions the page documents, with
// their determinism, and DUCKDB_EXAMPLES the DuckDB names, for the tests to
// compare with what the extensions register.
//
// Signatures, names, volatility and the overflow policy come from the list;
// the prose and the examples from NOTES. SQLite's own function names are read
// from pragma_function_list of this machine's SQLite.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "engine_names.hpp"
#include "function_notes.hpp"

namespace {

using namespace sqafn_docs;

// Every check in the generator ends here, and main turns the exception into a message and exit
// status 1. The noreturn mark lets entry_of and arg_names end in a call to it without a return
// statement.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// Names are folded to lower case because SQLite matches function names without regard to case. The
// set goes into sqlite_names, which the constructor below asks for the plain SQLite name of each
// function.
std::set<std::string> sqlite_builtin_names()
{
    sqlite3* db = nullptr;
    std::set<std::string> names;
    sqlite3_stmt* st = nullptr;
    // The prepare runs only if the open succeeded, since || stops at the first true operand. Both
    // failures then share one message, read from the same handle.
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "SELECT DISTINCT name FROM pragma_function_list", -1, &st,
                           nullptr) != SQLITE_OK)
        fail(std::string("pragma_function_list: ") + sqlite3_errmsg(db));
    // SQLite owns the column text and may free it at the next step, so it has to be copied into
    // the set inside the loop.
    while (sqlite3_step(st) == SQLITE_ROW)
        names.insert(lower(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    // The statement must go before the connection: sqlite3_close refuses with SQLITE_BUSY while a
    // prepared statement is still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return names;
}

// Text in a table cell: a bar would end the cell.
std::string cell(const std::string& s)
{
    std::string out;
    // For example, a|b becomes a\|b, which Markdown tables print as a plain bar. The escape is
    // needed inside code spans as well, because the row is cut into cells before spans are read.
    for (char c : s) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}
// Code in a table cell, in a span of two backticks when it holds one.
std::string code(const std::string& s)
{
    // The longer form needs its inner spaces: they keep a backtick at either end of the text apart
    // from the delimiters, and Markdown strips one from each side when it renders the span.
    return s.find('`') == std::string::npos ? "`" + cell(s) + "`" : "`` " + cell(s) + " ``";
}

// "x, y" gives x and y. An empty string gives no names at all, and a trailing comma adds no empty
// last name, because getline finds nothing left to read after it.
std::vector<std::string> split_names(const std::string& args)
{
    std::vector<std::string> out;
    std::stringstream in(args);
    std::string item;
    while (std::getline(in, item, ',')) out.push_back(trim(item));
    return out;
}

// The links of the contents list depend on write_function using the bare function name as its
// heading, which Markdown renderers commonly turn into a lower-case id. Extra text in that heading
// would break them.
std::string anchor(const std::string& name) { return lower(name); }

// How an example's SQL is written for an engine.
enum class engine { sqlite, pg, duckdb };

// Statements that switch a setting on before an example and back to its default after it. An empty
// pg_on marks a setting that PostgreSQL examples may not use; write_examples rejects such an
// example.
struct setting {
    std::string sqlite_on, sqlite_off, pg_on, pg_off; // DuckDB sets them as SQLite does
};

// The settings an example may be run with, in each engine's words.
const std::map<std::string, setting>& settings()
{
    // The keys are the exact words an example gives in its list of settings. A setting added here
    // becomes usable in the description file without a change elsewhere, as long as both of its
    // SQLite statements are filled in.
    static const std::map<std::string, setting> all = {
        {"overflow=null",
         {"SELECT sqafn_config('overflow', 'null');", "SELECT sqafn_config('overflow', 'error');",
          "SET sqafn.overflow = 'null';", "RESET sqafn.overflow;"}},
        {"leap_seconds=on",
         {"SELECT sqafn_config('leap_seconds', 'on');",
          "SELECT sqafn_config('leap_seconds', 'off');", "SET sqafn.leap_seconds = 'on';",
          "RESET sqafn.leap_seconds;"}},
        {"charset=sjis",
         {"SELECT sqafn_config('charset', 'sjis');", "SELECT sqafn_config('charset', 'utf8');", "",
          ""}},
        {"charset=eucjp",
         {"SELECT sqafn_config('charset', 'eucjp');", "SELECT sqafn_config('charset', 'utf8');", "",
          ""}},
    };
    return all;
}

// Joins the entry list, the PostgreSQL function list and the description file, and renders them.
// The constructor builds the name maps; write checks the description and renders the page,
// gathering example rows on the way; write_man comes after it, because it uses sections without
// testing that they exist. write is meant to run once per object, as a second run would append the
// same rows to the streams again.
class reference {
public:
    // Members are initialised in the order they are declared, not in the order written here, so
    // the two should stay the same if one is moved.
    reference(std::vector<section> notes, std::set<std::string> builtin)
        : notes_(std::move(notes)), entries_(list_entries()), sqlite_{std::move(builtin)},
          pg_(sqafn_pg::functions())
    {
        // Keys have to be upper case because engine_sql looks words up through upper(). Suffixed
        // names are converted here, while e.sql is used as it stands, so the list must spell it in
        // upper case. A plain name shared by several entries is simply assigned the same value
        // again.
        for (const list_entry& e : entries_) {
            if (!e.variant.empty() && e.variant != "none")
                sqlite_name_[upper(sqlite_names::suffixed(e))] = sqlite_names::suffixed(e);
            sqlite_name_[e.sql] = sqlite_.plain(e.sql);
        }
        // Functions in the sqafn schema are written with the schema in front, so that a call in an
        // example reaches them and not another function of that name on the search path. The map
        // has one slot per name, so overloads of a name need to share a schema.
        for (const auto& f : pg_) {
            std::string qualified = f.schema == "sqafn" ? "sqafn." + f.name : f.name;
            pg_name_[upper(f.name)] = qualified;
        }
        for (const list_entry& e : entries_) {
            if (!e.variant.empty() && e.variant != "none")
                duckdb_name_[upper(sqlite_names::suffixed(e))] =
                    duckdb_names::of(sqlite_names::suffixed(e));
            duckdb_name_[e.sql] = duckdb_names::of(e.sql);
        }
    }

    void write(std::ostream& page, std::ostream& sqlite_examples, std::ostream& pg_script,
               std::ostream& pg_expected, std::ostream& duckdb_examples);
    void write_man(std::ostream& man) const;

private:
    // A null result means no such section, and callers that report a missing section test for it.
    // With duplicate sections the first one wins. The pointer goes into notes_, which is not
    // changed after construction.
    const section* find(const std::string& kind, const std::string& name) const
    {
        for (const section& s : notes_)
            if (s.kind == kind && s.name == name) return &s;
        return nullptr;
    }
    // The SQL functions and the families, in the order of the list.
    std::vector<std::string> function_names() const
    {
        // The linear search keeps the order of first appearance, which a set would lose by
        // sorting. That order decides the order of the contents list and of the sections.
        std::vector<std::string> out;
        for (const list_entry& e : entries_)
            if (std::find(out.begin(), out.end(), e.sql) == out.end()) out.push_back(e.sql);
        return out;
    }
    std::vector<std::string> family_names() const
    {
        std::vector<std::string> out;
        for (const list_entry& e : entries_)
            if (std::find(out.begin(), out.end(), e.family) == out.end()) out.push_back(e.family);
        return out;
    }
    std::vector<const list_entry*> entries_of(const std::string& sql) const
    {
        // The pointers stay valid because entries_ is not modified after construction. For a name
        // taken from function_names the result has at least one element, so callers may use
        // front(); for a name from the description file it can be empty, which write uses to find
        // stray sections.
        std::vector<const list_entry*> out;
        for (const list_entry& e : entries_)
            if (e.sql == sql) out.push_back(&e);
        return out;
    }
    // Links a PostgreSQL function to its list entry through the C symbol: stem "abc" matches the
    // symbol "sqafn_abc". A symbol without an entry stops the run.
    const list_entry& entry_of(const std::string& symbol) const
    {
        for (const list_entry& e : entries_)
            if ("sqafn_" + e.stem == symbol) return e;
        fail("no entry for the PostgreSQL symbol " + symbol);
    }
    std::string engine_sql(const std::string& sql, engine in) const;
    std::vector<std::string> arg_names(const section& s, size_t nargs) const;
    std::string field(const section& s, const char* key, bool required) const;
    void write_function(std::ostream& out, const section& s);
    void write_c(std::ostream& out, const section& s,
                 const std::vector<const list_entry*>& forms) const;
    void write_sqlite(std::ostream& out, const section& s,
                      const std::vector<const list_entry*>& forms);
    void write_pg(std::ostream& out, const section& s) const;
    void write_reporting(std::ostream& out, const section& s,
                         const std::vector<const list_entry*>& forms) const;
    void write_examples(std::ostream& out, const section& s);

    std::vector<section> notes_;
    std::vector<list_entry> entries_;
    sqlite_names sqlite_;
    std::vector<sqafn_pg::pg_function> pg_;
    // upper-case name -> engine name
    std::map<std::string, std::string> sqlite_name_, pg_name_, duckdb_name_;
    // Filled by write_sqlite and write_examples while the page is rendered, and copied to the
    // outputs at the end of write. They must not be read before the last function is done.
    std::ostringstream sqlite_rows_, pg_rows_, pg_out_, duckdb_rows_;
    // Runs on through all functions, so each PostgreSQL example gets its own number in the label
    // that the script and the expected output share.
    int pg_count_ = 0;
};

// Text of the description file as roff: code and bold in bold, backslashes
// escaped, and a leading dot or quote kept from being read as a request.
std::string roff(const std::string& text)
{
    std::string out;
    bool in_code = false, in_bold = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // The same character opens and closes a span, so the flag decides which font change to
        // write. `a-b` comes out as \fBa\-b\fR.
        if (c == '`') {
            out += in_code ? "\\fR" : "\\fB";
            in_code = !in_code;
        } else if (c == '*' && i + 1 < text.size() && text[i + 1] == '*' && !in_code) {
            out += in_bold ? "\\fR" : "\\fB";
            in_bold = !in_bold;
            // Steps over the second asterisk of the pair; the loop itself steps over the first.
            // Inside code the pair is not a marker and is copied as it is.
            ++i;
        } else if (c == '\\') {
            // A bare backslash would start a roff escape, while \e prints one.
            out += "\\e";
        } else if (c == '-' && in_code) {
            // In roff a plain hyphen may be set as a typographic hyphen. The escaped form gives
            // the minus sign that SQL needs, and prose keeps the ordinary hyphen.
            out += "\\-";
        } else {
            out += c;
        }
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// The example's expression with each function name of the library replaced by
// the name the engine knows it under; text inside quotes is left alone. For
// DuckDB, which reads '\x30' in a BLOB literal as one byte and the rest as
// characters, a PostgreSQL bytea in hex ('\x3042'::bytea) becomes from_hex('3042').
std::string reference::engine_sql(const std::string& sql, engine in) const
{
    // Picks the map once for the whole expression. All three maps have upper-case keys, so the
    // scan below is the same for each engine.
    const auto& names = in == engine::pg       ? pg_name_
                        : in == engine::duckdb ? duckdb_name_
                                               : sqlite_name_;
    std::string out;
    size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        if (c == '\'') {
            // A doubled quote needs no special case: 'it''s' is read as the literal 'it' followed
            // directly by the literal 's', and copying both unchanged gives back the same text.
            size_t end = sql.find('\'', i + 1);
            if (end == std::string::npos) fail("an unclosed quote in the example " + sql);
            const std::string bytea = "::bytea";
            // Both compares are within bounds: the closing quote was found after i, so i + 1 and
            // end + 1 are at most the length of the text, which compare accepts.
            if (in == engine::duckdb && sql.compare(i + 1, 2, "\\x") == 0 &&
                sql.compare(end + 1, bytea.size(), bytea) == 0) {
                // For '\x3042'::bytea at i = 0 the closing quote is at end = 7, so substr(3, 4)
                // takes the digits 3042 without the quote and the \x. The next line then moves i
                // past the quote and the seven characters of the cast.
                out += "from_hex('" + sql.substr(i + 3, end - i - 3) + "')";
                i = end + 1 + bytea.size();
                continue;
            }
            out += sql.substr(i, end - i + 1);
            i = end + 1;
            continue;
        }
        // The cast matters where char is signed: isalpha and isalnum are undefined for negative
        // values, which bytes of UTF-8 text would be.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t j = i;
            while (j < sql.size() &&
                   (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_'))
                ++j;
            // The whole identifier is taken before the lookup, so a function name that is merely
            // the start of a longer word is not replaced.
            std::string word = sql.substr(i, j - i);
            size_t k = j;
            while (k < sql.size() && sql[k] == ' ') ++k;
            // A word counts as a call when a parenthesis follows, possibly after spaces. Keywords
            // and columns that share a function's name therefore stay as written.
            bool call = k < sql.size() && sql[k] == '(';
            // A name already behind a dot has its schema, and replacing it could add the schema a
            // second time.
            bool after_dot = i > 0 && sql[i - 1] == '.';
            auto it = names.find(upper(word));
            out += call && !after_dot && it != names.end() ? it->second : word;
            // Continues from the end of the word, not from k, so the spaces looked over above are
            // still copied.
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Runs in three stages: check the description, render the page, then write out the example rows
// that rendering gathered. The checks made here and in the functions it calls are what write_man
// later relies on.
void reference::write(std::ostream& page, std::ostream& sqlite_examples, std::ostream& pg_script,
                      std::ostream& pg_expected, std::ostream& duckdb_examples)
{
    // The page section has an empty name. Its title and intro are read with at() further down and
    // in write_man, so they are demanded here with a readable message.
    const section* head = find("page", "");
    if (!head || !head->fields.count("title") || !head->fields.count("intro"))
        fail("the description file needs a [page] with title and intro");

    // Every SQL function of the list has a section, and every section a function.
    const std::vector<std::string> functions = function_names(), families = family_names();
    // Catches a section whose name is misspelt or no longer in the list. The opposite case, a
    // function without a section, is caught when the sections are rendered.
    for (const section& s : notes_)
        if (s.kind == "function" && entries_of(s.name).empty())
            fail("line " + std::to_string(s.line) + ": [" + s.name + "] is not in the list");

    page << "# " << head->fields.at("title") << "\n\n"
         << "<!-- Generated by docs/gen_reference from include/sqafn_entry_points.def and "
            "include/sqafn_functions.txt; edit those and run cmake --build build/default "
            "--target update_reference. -->\n\n"
         << head->fields.at("intro") << "\n\n";
    // These parts are optional and appear in the order of this array, whatever their order in the
    // description file.
    for (const char* key : {"conventions", "about sqlite", "about postgres", "about duckdb"})
        if (head->fields.count(key)) page << head->fields.at(key) << "\n\n";

    page << "## Contents\n\n";
    for (const std::string& fam : families) {
        // Testing each family here is what lets the rendering loop below use the same lookup
        // without a null check.
        const section* f = find("family", fam);
        if (!f || !f->fields.count("title")) fail("no [family " + fam + "] with a title");
        page << "- " << f->fields.at("title") << ":";
        const char* sep = " ";
        // The family of a function is that of its first list entry. This keeps a function to one
        // place even if its forms name different families, and the rendering loop must apply the
        // same test for the links to match.
        for (const std::string& fn : functions)
            if (entries_of(fn).front()->family == fam) {
                page << sep << "[" << fn << "](#" << anchor(fn) << ")";
                sep = ", ";
            }
        page << "\n";
    }
    page << "\n";

    for (const std::string& fam : families) {
        const section* f = find("family", fam);
        page << "## " << f->fields.at("title") << "\n\n";
        if (f->fields.count("intro")) page << f->fields.at("intro") << "\n\n";
        for (const std::string& fn : functions) {
            if (entries_of(fn).front()->family != fam) continue;
            const section* s = find("function", fn);
            if (!s) fail("no section [" + fn + "] in the description file");
            write_function(page, *s);
        }
    }
    // Safe to copy only now, after write_function has run for each function.
    sqlite_examples << sqlite_rows_.str();
    // Makes psql print bare values so that its output can be compared as text. NULL is spelled out
    // to tell it from an empty string, and ON_ERROR_STOP is off because some examples are expected
    // to fail and the script has to go on.
    pg_script << "\\set QUIET on\n\\pset format unaligned\n\\pset tuples_only on\n"
                 "\\pset null NULL\n\\set ON_ERROR_STOP off\nSET datestyle = ISO;\n"
                 "SET client_min_messages = warning;\n"
              << pg_rows_.str();
    pg_expected << pg_out_.str();
    // Every DuckDB name, for the test to find among the extension's functions.
    std::set<std::string> duckdb_functions;
    // The map holds plain and suffixed names under separate keys, and the set drops values that
    // occur under more than one of them.
    for (const auto& [upper_name, name] : duckdb_name_) duckdb_functions.insert(name);
    for (const std::string& name : duckdb_functions) duckdb_examples << "function\t" << name << '\n';
    duckdb_examples << duckdb_rows_.str();
}

// The argument names of the form with nargs arguments, from the "args:" lines.
std::vector<std::string> reference::arg_names(const section& s, size_t nargs) const
{
    // Forms are told apart by argument count alone, so two forms with the same count share the
    // first matching line. An empty line stands for the form without arguments. The result has
    // exactly nargs names, so callers can index it by argument.
    for (const std::string& a : s.args) {
        std::vector<std::string> names = a.empty() ? std::vector<std::string>() : split_names(a);
        if (names.size() == nargs) return names;
    }
    fail("[" + s.name + "] needs 'args:' for " + std::to_string(nargs) + " arguments");
}

// An absent optional field comes back as an empty string, the same as one that is present but
// empty, so callers test with empty().
std::string reference::field(const section& s, const char* key, bool required) const
{
    auto it = s.fields.find(key);
    if (it != s.fields.end()) return it->second;
    if (required) fail("[" + s.name + "] needs '" + key + ":'");
    return "";
}

// Not const, unlike most of the writers it calls: write_sqlite and write_examples also add to the
// row streams.
void reference::write_function(std::ostream& out, const section& s)
{
    out << "### " << s.name << "\n\n" << field(s, "purpose", true) << "\n\n";
    const std::vector<const list_entry*> forms = entries_of(s.name);
    write_c(out, s, forms);
    write_sqlite(out, s, forms);
    write_pg(out, s);
    write_reporting(out, s, forms);
    write_examples(out, s);
}

// The library's entry points, one per variant and argument count.
void reference::write_c(std::ostream& out, const section& s,
                        const std::vector<const list_entry*>& forms) const
{
    out << "**C** (`#include \"sqafn.h\"`, every entry point takes the 2n + 6 pointers of the "
           "calling convention)\n\n"
        << "| entry point | variant | arguments | result | reads |\n|---|---|---|---|---|\n";
    // One row per entry, including forms that differ in variant but take the same number of
    // arguments.
    for (const list_entry* e : forms) {
        std::vector<std::string> names = arg_names(s, e->args.size());
        std::string args;
        for (size_t i = 0; i < e->args.size(); ++i)
            args += (i ? ", " : "") + c_type(e->args[i]) + " " + names[i];
        std::string layout = result_layout(e->rule, e->result);
        out << "| `p_f_sqa_f" << e->stem << "` | " << (e->variant == "none" ? "" : e->variant)
            << " | " << cell(args) << " | " << c_type(e->result)
            << (layout.empty() ? "" : ", " + layout) << " | " << reads(e->flags) << " |\n";
    }
    out << "\n";
}

// SQLite: the plain name per argument count and the form each type picks, then
// every suffixed name.
void reference::write_sqlite(std::ostream& out, const section& s,
                             const std::vector<const list_entry*>& forms)
{
    out << "**SQLite**\n\n| call | takes | gives | form | determinism |\n|---|---|---|---|---|\n";
    // Builds the page row and the test row from the same values, so what the tests compare is what
    // the page states. text_too is passed on to sqlite_type to say whether TEXT also reaches this
    // form.
    auto row = [&](const std::string& name, const list_entry& e, bool deterministic,
                   bool text_too) {
        std::vector<std::string> names = arg_names(s, e.args.size());
        std::string types, call = name + "(";
        for (size_t i = 0; i < e.args.size(); ++i) {
            types += (i ? ", " : "") + sqlite_type(e.args[i], e, text_too);
            call += (i ? ", " : "") + names[i];
        }
        sqlite_rows_ << "function\t" << name << '\t' << e.args.size() << '\t'
                     << (deterministic ? "deterministic" : "reads settings") << '\n';
        out << "| " << code(call + ")") << " | " << cell(types) << " | "
            << sqlite_type(e.result, e, text_too) << " | "
            << (e.variant == "none" ? "" : "_" + e.variant) << " | "
            << (deterministic ? "deterministic" : "reads settings") << " |\n";
    };
    // Entries the plain name cannot reach are left out here and appear under their suffixed name
    // below. An entry with a variant that the plain name does reach is listed in both places.
    for (const list_entry* e : forms) {
        if (!reached_by_plain_name(e->variant)) continue;
        // One SQLite function serves every form of an argument count; where it
        // has a multibyte form, TEXT goes there and only a BLOB to the single-byte one.
        // It is deterministic where no setting reaches the forms it can pick,
        // by the extension's own rule.
        bool has_m = false;
        // Looks only at forms with the same argument count, because SQLite chooses a function by
        // name and count before any type is considered.
        for (const list_entry* o : forms)
            has_m |= o->args.size() == e->args.size() && o->variant == "m";
        int nargs = int(e->args.size());
        bool deterministic = sqafn_sqlite::forms_of_name(s.name, nargs).settings_reached() == 0;
        row(sqlite_.plain(s.name), *e, deterministic, !has_m);
    }
    for (const list_entry* e : forms)
        if (e->variant != "none") {
            // Passing the entry's index limits the rule to that one form. The suffixed name has no
            // other form to choose, so TEXT is always included in its row.
            int index = sqafn_registry::entry_index(("p_f_sqa_f" + e->stem).c_str());
            bool deterministic = sqafn_sqlite::forms_of_name(s.name, int(e->args.size()), index)
                                     .settings_reached() == 0;
            row(sqlite_names::suffixed(*e), *e, deterministic, true);
        }
    out << "\n";
}

// PostgreSQL: the extension's functions for the entry points of this name.
void reference::write_pg(std::ostream& out, const section& s) const
{
    out << "**PostgreSQL** (all `STRICT PARALLEL SAFE`)\n\n"
           "| function | returns | volatility |\n|---|---|---|\n";
    // Goes through the whole PostgreSQL list for each function and keeps the entries of this name.
    // Argument names come from the list entry and types from the PostgreSQL function, so both must
    // have the same number of arguments.
    for (const auto& f : pg_) {
        const list_entry& e = entry_of(f.symbol);
        if (e.sql != s.name) continue;
        std::vector<std::string> names = arg_names(s, e.args.size());
        std::string call = (f.schema == "sqafn" ? "sqafn." : "") + f.name + "(";
        for (size_t i = 0; i < f.args.size(); ++i)
            call += (i ? ", " : "") + names[i] + " " + sqafn_pg::type_name(f.args[i]);
        out << "| " << code(call + ")") << " | " << sqafn_pg::type_name(f.result) << " | "
            << f.volatility() << " |\n";
    }
    out << "\n";
}

// The result, nulls, the overflow policy both ways, and the messages.
void reference::write_reporting(std::ostream& out, const section& s,
                                const std::vector<const list_entry*>& forms) const
{
    out << "**Result.** " << field(s, "result", true)
        << " A NULL argument gives NULL (in PostgreSQL without a call: the functions are "
           "STRICT).\n\n";
    std::vector<std::string> overflowing;
    for (const list_entry* e : forms)
        if (e->flags & F_OVERFLOW) overflowing.push_back("`p_f_sqa_f" + e->stem + "`");
    // The overflow text is required exactly when a form has the flag, and the next check refuses
    // it when none has. The description and the list thus cannot disagree about whether a function
    // overflows.
    std::string overflow = field(s, "overflow", !overflowing.empty());
    if (overflowing.empty() && !overflow.empty())
        fail("[" + s.name + "] describes an overflow, but no entry point of it has F_OVERFLOW");
    if (!overflowing.empty()) {
        std::string which;
        for (const std::string& o : overflowing) which += (which.empty() ? "" : ", ") + o;
        // With three forms that all overflow the heading says "every form". A function with a
        // single form still shows its entry point, since the phrase would tell the reader less.
        if (overflowing.size() == forms.size() && forms.size() > 1) which = "every form";
        out << "**Overflow** (" << which << "). " << overflow
            << " By default an overflow is an error, `Overflow error in function " << s.name
            << "`; with `sqafn_config('overflow', 'null')` (SQLite, DuckDB) or `SET "
               "sqafn.overflow = 'null'` (PostgreSQL) the result is NULL instead and no error is "
               "raised.\n\n";
    }
    if (!s.errors.empty()) {
        out << "| message | when |\n|---|---|\n";
        for (const std::string& err : s.errors) {
            // An error line is the message, then " | ", then the condition; bar + 3 skips the
            // separator. For "text | when" bar is 4 and the condition starts at 7.
            size_t bar = err.find(" | ");
            std::string message = err.substr(0, bar);
            // The library's messages name their function, so a line copied from another section
            // and not adapted is caught here.
            if (message.find("function " + s.name) == std::string::npos)
                fail("[" + s.name + "] error '" + message + "' names another function");
            out << "| " << code(message) << " | " << cell(err.substr(bar + 3)) << " |\n";
        }
        out << "\nA failure is an SQLite error whose text is the message, a PostgreSQL "
               "ERROR with SQLSTATE 38000 and the message, and a DuckDB Invalid Input Error "
               "with the message.\n\n";
    }
    if (!field(s, "note", false).empty()) out << field(s, "note", false) << "\n\n";
}

// Checks all examples of the function before writing any. After that it produces a table per
// engine, and with each table row a matching row or script block for the tests.
void reference::write_examples(std::ostream& out, const section& s)
{
    // There is no count for DuckDB: it runs the examples marked for PostgreSQL, so in_pg covers
    // both engines.
    int in_sqlite = 0, in_pg = 0;
    for (const example& e : s.examples) {
        in_sqlite += e.in_sqlite;
        in_pg += e.in_pg;
        // Tabs separate the fields of the example files, and one inside the SQL would shift the
        // fields after it.
        if (e.sql.find('\t') != std::string::npos) fail("a tab in an example of " + s.name);
        if ((e.in_sqlite && e.sqlite.empty()) || (e.in_pg && (e.pg.empty() || e.duckdb.empty())))
            fail("line " + std::to_string(e.line) + ": an example without its result (sqlite:, " +
                 "pg: and duckdb: for an example run in PostgreSQL)");
        // A quoted expected value would be compared with unquoted output and could not match for
        // ordinary text.
        if (e.in_pg && (e.pg.find("'") == 0 || e.duckdb.find("'") == 0))
            fail("line " + std::to_string(e.line) +
                 ": psql and DuckDB print text unquoted; (empty) is ''");
        // PostgreSQL has no statement for the charset settings, so an example that uses one must
        // be for SQLite only.
        for (const std::string& w : e.with)
            if (!settings().count(w) || (e.in_pg && settings().at(w).pg_on.empty()))
                fail("line " + std::to_string(e.line) + ": unknown setting " + w);
    }
    if (in_sqlite < 2 || in_pg < 2) fail("[" + s.name + "] needs two examples in each engine");

    out << "**Examples**\n\n";
    for (engine in : {engine::sqlite, engine::pg, engine::duckdb}) {
        bool pg = in == engine::pg;
        out << "| "
            << (pg ? "PostgreSQL" : in == engine::duckdb ? "DuckDB" : "SQLite")
            << " | result |\n|---|---|\n";
        for (const example& e : s.examples) {
            if (!(in == engine::sqlite ? e.in_sqlite : e.in_pg)) continue;
            std::string prefix, suffix;
            // Settings are switched on before the SELECT and back off after it, so an example does
            // not affect the next one. The table shows just the prefix; the suffix is used in the
            // PostgreSQL script.
            for (const std::string& w : e.with) {
                prefix += (pg ? settings().at(w).pg_on : settings().at(w).sqlite_on) + " ";
                suffix += (pg ? settings().at(w).pg_off : settings().at(w).sqlite_off) + " ";
            }
            std::string sql = engine_sql(e.sql, in);
            std::string shown = pg ? e.pg : in == engine::duckdb ? e.duckdb : e.sqlite;
            out << "| " << code(prefix + "SELECT " + sql + ";") << " | " << code(shown) << " |\n";
            if (in == engine::duckdb) {
                // DuckDB and SQLite rows carry the settings by name, joined with commas, as in
                // overflow=null,leap_seconds=on, and not as statements.
                std::string with;
                for (const std::string& w : e.with) with += (with.empty() ? "" : ",") + w;
                duckdb_rows_ << "example\t" << s.name << ':' << e.line << '\t' << with << '\t'
                             << sql << '\t' << shown << '\n';
            } else if (pg) {
                ++pg_count_;
                std::string label = "-- example " + std::to_string(pg_count_) + " (" + s.name +
                                    ", line " + std::to_string(e.line) + ")";
                // The label is echoed so that a difference in the output can be traced to its
                // example. The \if must directly follow the SELECT: psql sets ERROR anew for each
                // query, so the suffix statements would overwrite the result being tested.
                pg_rows_ << "\\echo '" << label << "'\n"
                         << prefix << "\nSELECT " << sql << ";\n"
                         << "\\if :ERROR\n\\echo error: :LAST_ERROR_SQLSTATE :LAST_ERROR_MESSAGE\n"
                            "\\endif\n"
                         << suffix << "\n";
                // A documented error of the library has SQLSTATE 38000; another one names its own.
                std::string expected = shown == "(empty)" ? "" : shown;
                // "error: text" becomes "error: 38000 text", because 7 is the length of "error: ".
                // In the other form, "error 22012: text", the code is at 6 to 10, the colon at 11
                // and the text from 13, giving "error: 22012 text". Both match the line the script
                // echoes.
                if (shown.rfind("error: ", 0) == 0)
                    expected = "error: 38000 " + shown.substr(7);
                else if (shown.rfind("error ", 0) == 0 && shown.size() > 12 && shown[11] == ':')
                    expected = "error: " + shown.substr(6, 5) + " " + shown.substr(13);
                // Must stay in step with the block added to pg_rows_: one label line, then the
                // expected output. For (empty) that is a blank line, which is what psql prints for
                // empty text.
                pg_out_ << label << "\n" << expected << "\n";
            } else {
                std::string with;
                for (const std::string& w : e.with) with += (with.empty() ? "" : ",") + w;
                sqlite_rows_ << "example\t" << s.name << ':' << e.line << '\t' << with << '\t'
                             << sql << '\t' << shown << '\n';
            }
        }
        out << "\n";
    }
}

} // namespace

// The manual page: each function with its purpose, the names it has in both
// engines, its result and messages, and its first examples.
void reference::write_man(std::ostream& man) const
{
    // Used without a null check, as are the family and function sections below, so write has to
    // have succeeded first.
    const section* head = find("page", "");
    man << ".\\\" Generated by docs/gen_reference from include/sqafn_entry_points.def and\n"
           ".\\\" include/sqafn_functions.txt; edit those and build the target update_reference.\n"
           ".TH SQAFN 7 \"\" \"libsqafn\" \"libsqafn function reference\"\n"
           ".SH NAME\nsqafn \\- SQL scalar functions of libsqafn in SQLite and PostgreSQL\n"
           ".SH DESCRIPTION\n"
        << roff(head->fields.at("intro")) << "\n";
    for (const char* key : {"about sqlite", "about postgres"})
        if (head->fields.count(key)) man << ".PP\n" << roff(head->fields.at(key)) << "\n";
    man << ".PP\nThe examples are SQLite's; an error is shown as \\fBerror:\\fR and its text.\n";
    for (const std::string& fam : family_names()) {
        man << ".SH " << upper(find("family", fam)->fields.at("title")) << "\n";
        for (const std::string& fn : function_names()) {
            if (entries_of(fn).front()->family != fam) continue;
            const section& s = *find("function", fn);
            man << ".SS " << fn << "\n" << roff(field(s, "purpose", true)) << "\n";
            // Forms that differ only in type give the same call text in SQLite, and the sets keep
            // one of each. They also sort the calls.
            std::set<std::string> sqlite_calls, pg_calls;
            for (const list_entry* e : entries_of(fn)) {
                std::string args;
                for (const std::string& a : arg_names(s, e->args.size()))
                    args += (args.empty() ? "" : ", ") + a;
                sqlite_calls.insert(sqlite_.plain(fn) + "(" + args + ")");
            }
            // Comparing the name with the lower-case function name keeps the plain functions and
            // leaves out those registered under another name, such as a suffixed one.
            for (const auto& f : pg_)
                if (entry_of(f.symbol).sql == fn && f.name == lower(fn)) {
                    std::string args;
                    for (auto t : f.args)
                        args += (args.empty() ? "" : ", ") + std::string(sqafn_pg::type_name(t));
                    pg_calls.insert((f.schema == "sqafn" ? "sqafn." : "") + f.name + "(" + args +
                                    ")");
                }
            // The separator is empty for the first call and ",\n" from then on, so no comma trails
            // after the last one.
            auto list = [&](const char* what, const std::set<std::string>& calls) {
                man << ".TP\n" << what << "\n";
                std::string sep;
                for (const std::string& c : calls) {
                    man << sep << "\\fB" << roff(c) << "\\fR";
                    sep = ",\n";
                }
                man << "\n";
            };
            list("SQLite", sqlite_calls);
            list("PostgreSQL", pg_calls);
            man << ".TP\nResult\n" << roff(field(s, "result", true)) << "\n";
            if (!field(s, "overflow", false).empty())
                man << ".TP\nOverflow\n"
                    << roff(field(s, "overflow", false))
                    << " The message is \\fBOverflow error in function " << fn
                    << "\\fR, or NULL with the overflow setting \\fBnull\\fR.\n";
            for (const std::string& err : s.errors) {
                size_t bar = err.find(" | ");
                man << ".TP\n\\fB" << roff(err.substr(0, bar)) << "\\fR\n"
                    << roff(err.substr(bar + 3)) << "\n";
            }
            man << ".PP\nExamples:\n.RS\n.nf\n";
            int shown = 0;
            // At most three examples are shown. Those needing a setting are skipped without being
            // counted, because the manual page shows only the SELECT and its result would be wrong
            // under the defaults.
            for (const example& e : s.examples) {
                if (shown == 3) break;
                if (!e.in_sqlite || !e.with.empty()) continue;
                man << roff("SELECT " + engine_sql(e.sql, engine::sqlite) + ";") << "\n    \\(-> "
                    << roff(e.sqlite) << "\n";
                ++shown;
            }
            man << ".fi\n.RE\n";
        }
    }
    man << ".SH SEE ALSO\n\\fBdocs/functions.md\\fR, the same reference with every signature, "
           "the PostgreSQL examples and the C entry points; \\fBpostgres/README.md\\fR.\n";
}

// The table of sqlite/README.md's "Determinism" section: for each setting,
// the SQLite names whose calls it can change, by the extension's own rule
// (name_forms.hpp). A name is listed with the argument counts it is not
// deterministic for where it has others that are.
std::string sqlite_determinism_table()
{
    using sqafn_sqlite::forms_of_name;
    // Each kind is one bit of the mask that settings_reached returns. A name that reads two
    // settings is listed in both rows.
    struct kind {
        unsigned flag;
        const char* reads;
    } kinds[] = {{F_OVERFLOW, "the overflow policy (an overflow is an error or NULL)"},
                 {F_LEAP, "leap seconds"},
                 {F_CHARSET, "the character set"}};
    // Every SQLite name in the list's order, with its argument counts and,
    // for a suffixed name, its entry point.
    struct name {
        // text is the name shown in the table, while sql is the name without suffix that
        // forms_of_name expects. They are equal for plain names.
        std::string text, sql;
        std::vector<std::pair<int, int>> counts; // argument count, entry (-1: generic)
    };
    std::vector<name> names;
    // Adds an argument count to a name, creating the name at first sight. A count already present
    // is left alone: for a plain name the lookup with -1 covers the forms of that count together,
    // so one record is enough.
    auto add = [&](const std::string& text, const char* sql, int nargs, int index) {
        auto it =
            std::find_if(names.begin(), names.end(), [&](const name& n) { return n.text == text; });
        // insert returns an iterator to the new element, which is needed because growing the
        // vector may invalidate the old one.
        if (it == names.end()) it = names.insert(names.end(), name{text, sql, {}});
        for (const auto& c : it->counts)
            if (c.first == nargs) return;
        it->counts.push_back({nargs, index});
    };
    // Two passes put the plain names before the suffixed ones in the table.
    for (int i = 0; i < entry_count; ++i) add(entries[i].sql, entries[i].sql, entries[i].nargs, -1);
    for (int i = 0; i < entry_count; ++i)
        if (entries[i].suffix != variant::none)
            add(std::string(entries[i].sql) + "_" +
                    upper(std::string(variant_name(entries[i].suffix))),
                entries[i].sql, entries[i].nargs, i);

    std::ostringstream out;
    out << "| reads | not deterministic |\n|---|---|\n";
    for (const kind& k : kinds) {
        std::string cell;
        for (const name& n : names) {
            std::vector<int> reached, all;
            for (const auto& [nargs, index] : n.counts) {
                all.push_back(nargs);
                if (forms_of_name(n.sql, nargs, index).settings_reached() & k.flag)
                    reached.push_back(nargs);
            }
            if (reached.empty()) continue;
            std::string item = "`" + n.text + "`";
            // Counts are named only when some other count of the same name does not read the
            // setting. They are sorted because the list may give them in another order.
            if (reached.size() < all.size()) {
                std::sort(reached.begin(), reached.end());
                item += " with ";
                // Counts 1, 2 and 3 give "with 1, 2 or 3 arguments" and counts 2 and 3 give "with
                // 2 or 3 arguments"; a lone 1 gives "with 1 argument".
                for (size_t j = 0; j < reached.size(); ++j)
                    item += (j ? j + 1 == reached.size() ? " or " : ", " : "") +
                            std::to_string(reached[j]);
                item += reached.size() == 1 && reached[0] == 1 ? " argument" : " arguments";
            }
            cell += (cell.empty() ? "" : ", ") + item;
        }
        out << "| " << k.reads << " | " << cell << " |\n";
    }
    out << "\nEvery other name and argument count is deterministic.\n";
    return out.str();
}

int main(int argc, char** argv)
{
    // Eight paths and the program name. A wrong call exits with 2, so that it can be told from a
    // failed run, which exits with 1.
    if (argc != 9) {
        std::fprintf(stderr, "usage: gen_reference NOTES PAGE MAN_PAGE SQLITE_EXAMPLES PG_SCRIPT "
                             "PG_EXPECTED DUCKDB_EXAMPLES SQLITE_DETERMINISM\n");
        return 2;
    }
    try {
        reference ref(read_notes(argv[1]), sqlite_builtin_names());
        // Everything is rendered in memory first, so an error in the description file ends the run
        // before any output file is touched.
        std::ostringstream page, man, sqlite_examples, pg_script, pg_expected, duckdb_examples;
        ref.write(page, sqlite_examples, pg_script, pg_expected, duckdb_examples);
        ref.write_man(man);
        // The determinism table is also built here, before the first file is opened. The order of
        // the pairs follows the order of the arguments.
        const std::pair<const char*, std::string> files[] = {{argv[2], page.str()},
                                                             {argv[3], man.str()},
                                                             {argv[4], sqlite_examples.str()},
                                                             {argv[5], pg_script.str()},
                                                             {argv[6], pg_expected.str()},
                                                             {argv[7], duckdb_examples.str()},
                                                             {argv[8], sqlite_determinism_table()}};
        for (const auto& [path, text] : files) {
            // Opening truncates the old file. Binary mode keeps line ends as \n on every platform,
            // so the generated files do not differ between machines.
            std::ofstream out(path, std::ios::binary);
            out << text;
            // A failed open leaves the stream in a failed state, so this one test covers it too.
            // Files written earlier in the loop stay as they are.
            if (!out) throw std::runtime_error(std::string(path) + ": cannot be written");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_reference: %s\n", e.what());
        return 1;
    }
    return 0;
}
