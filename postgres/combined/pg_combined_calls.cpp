// Calls of the extension's functions combined in one SELECT (over VALUES or a
// table), one PL/pgSQL loop, one BEFORE INSERT trigger over several inserts of
// a transaction and one COPY into a table with generated columns and
// expression indexes; every value, NULL and error is compared with the same
// call made alone on a connection of its own. A call's answer must never
// depend on which calls ran before it in the same plan, transaction or backend.
// The functions come from the entry-point list (every PostgreSQL name and
// signature of postgres/pg_mapping.hpp), the argument values are drawn for
// each type, and the seed is printed so that a run can be repeated.
//
//   pg_combined_calls [--seed N] <libpq connection string>
//
// Exit status 0 when every answer agrees, 1 with each mismatch reported.
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "drawn_arguments.hpp"
#include "pg_session.hpp"
#include "pg_mapping.hpp"
#include "sqafn_host.h"

namespace {

using namespace sqafn_drawn;

// ---- Answers -------------------------------------------------------------------------

// What a call gave: a value (its text output), NULL, or an error (SQLSTATE
// and message).
struct outcome {
    enum kind { value, null, error } kind = value;
    std::string text;

    bool operator==(const outcome&) const = default;
};

std::string shown(const std::string& s)
{
    constexpr size_t limit = 120;
    if (s.size() <= limit) return s;
    return s.substr(0, limit) + "... (" + std::to_string(s.size()) + " bytes)";
}

std::string describe(const outcome& o)
{
    switch (o.kind) {
    case outcome::null: return "NULL";
    case outcome::error: return "ERROR " + o.text;
    default: return "'" + shown(o.text) + "'";
    }
}

using result = std::unique_ptr<PGresult, decltype(&PQclear)>;

outcome error_of(const PGresult* r)
{
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const char* message = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    return {outcome::error, std::string(state ? state : "?????") + ": " + (message ? message : "")};
}

outcome value_of(const PGresult* r, int row, int column)
{
    if (PQgetisnull(r, row, column)) return {outcome::null, ""};
    return {outcome::value,
            std::string(PQgetvalue(r, row, column), size_t(PQgetlength(r, row, column)))};
}

bool failed(const PGresult* r)
{
    ExecStatusType s = PQresultStatus(r);
    return s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK && s != PGRES_COPY_IN;
}

// The settings a call runs under.
struct settings {
    bool overflow_null = false, leap_seconds = false;

    const char* overflow() const { return overflow_null ? "null" : "error"; }
    const char* leap() const { return leap_seconds ? "on" : "off"; }
    bool operator==(const settings&) const = default;
};

class connection {
public:
    // The settings are defined, and SET checked, once the module is loaded.
    explicit connection(const char* conninfo) : c_(open_session("pg_combined_calls", conninfo))
    {
        must("SET sqafn.overflow = 'error'");
        must("SET sqafn.leap_seconds = 'off'");
    }
    ~connection() { PQfinish(c_); }
    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;

    result run(const std::string& sql) { return {PQexec(c_, sql.c_str()), &PQclear}; }

    // A statement of the test's own, which must succeed.
    void must(const std::string& sql)
    {
        result r = run(sql);
        if (failed(r.get())) {
            std::fprintf(stderr, "pg_combined_calls: %s\nfailed: %s", shown(sql).c_str(),
                         PQresultErrorMessage(r.get()));
            std::exit(1);
        }
    }

    // Sends COPY data and ends it; the COPY's final result.
    result copy_in(const std::string& copy, const std::string& data)
    {
        result r = run(copy);
        if (PQresultStatus(r.get()) != PGRES_COPY_IN) return r;
        if (PQputCopyData(c_, data.data(), int(data.size())) != 1 ||
            PQputCopyEnd(c_, nullptr) != 1) {
            std::fprintf(stderr, "pg_combined_calls: COPY: %s", PQerrorMessage(c_));
            std::exit(1);
        }
        result last{PQgetResult(c_), &PQclear};
        while (PGresult* more = PQgetResult(c_)) PQclear(more);
        return last;
    }

    // The session's settings.
    void use(settings s)
    {
        if (s == current_) return;
        must(std::string("SET sqafn.overflow = '") + s.overflow() + "'");
        must(std::string("SET sqafn.leap_seconds = '") + s.leap() + "'");
        current_ = s;
    }

private:
    PGconn* c_;
    settings current_;
};

// The answers of calls made alone, one statement each, on a connection that
// makes no other call; each (call, settings) asked once.
class alone {
public:
    explicit alone(const char* conninfo) : c_(conninfo) {}

    const outcome& answer(const std::string& call, settings s)
    {
        std::string key = std::string(s.overflow()) + " " + s.leap() + " " + call;
        auto it = known_.find(key);
        if (it != known_.end()) return it->second;
        c_.use(s);
        result r = c_.run("SELECT " + call);
        outcome o = failed(r.get()) ? error_of(r.get()) : value_of(r.get(), 0, 0);
        // A call that PostgreSQL cannot even make (no such function, a
        // syntax error) is a fault of this test, which would otherwise find
        // the same error everywhere and agree.
        if (o.kind == outcome::error && o.text.compare(0, 2, "42") == 0) {
            std::fprintf(stderr, "pg_combined_calls: SELECT %s\nfailed: %s\n", call.c_str(),
                         o.text.c_str());
            std::exit(1);
        }
        return known_.emplace(key, std::move(o)).first->second;
    }
    size_t calls() const { return known_.size(); }

private:
    connection c_;
    std::map<std::string, outcome> known_;
};

// ---- Statements --------------------------------------------------------------------

// One call in a statement: a function and, for each numeric argument, the
// declared type its call casts it to (as a column of that type gives it).
struct site {
    const function* fn;
    std::vector<typmod> typmods;

    // The call, with the expression `argument(i)` for each argument.
    template <class F>
    std::string call(F argument) const
    {
        std::string out = fn->name + "(";
        for (size_t i = 0; i < typmods.size(); ++i) {
            std::string a = argument(int(i));
            out += (i ? ", " : "") + (typmods[i].p ? "(" + a + ")" + typmods[i].cast() : a);
        }
        return out + ")";
    }
    // Argument i of this site, as a column: a<site>_<i>.
    static std::string column(int s, int i)
    {
        return "a" + std::to_string(s) + "_" + std::to_string(i);
    }
    std::string call_on(int s, const std::string& prefix) const
    {
        return call([&](int i) { return prefix + column(s, i); });
    }
};

struct row {
    int id;
    settings set;
    std::vector<std::vector<value>> args; // [site][argument]
    std::vector<const outcome*> want;     // [site]: the call made alone
};

struct statement {
    std::vector<site> sites;
    std::vector<row> rows;
    bool settings_per_row = false;

    std::string call_alone(const row& r, int s) const
    {
        return sites[size_t(s)].call([&](int i) { return r.args[size_t(s)][size_t(i)].sql; });
    }
    // The columns id, o and l (the row's settings) and the arguments, with types.
    std::string column_list(bool with_types) const
    {
        std::string out = with_types ? "id integer, o text, l text" : "id, o, l";
        for (size_t s = 0; s < sites.size(); ++s)
            for (size_t i = 0; i < sites[s].typmods.size(); ++i)
                out += ", " + site::column(int(s), int(i)) +
                       (with_types ? std::string(" ") + sqafn_pg::type_name(sites[s].fn->pg.args[i])
                                   : "");
        return out;
    }
    std::string row_values(const row& r) const
    {
        std::string out =
            "(" + std::to_string(r.id) + ", '" + r.set.overflow() + "', '" + r.set.leap() + "'";
        for (const auto& site_args : r.args)
            for (const value& v : site_args) out += ", " + v.sql;
        return out + ")";
    }
    std::string values_list() const
    {
        std::string out;
        for (const row& r : rows) out += (out.empty() ? "" : ", ") + row_values(r);
        return out;
    }
};

// The first call, in the order PostgreSQL makes them (row after row, a row's
// calls left to right), whose answer is an error, among the sites [from, to).
std::optional<std::pair<size_t, size_t>> first_error(const statement& st, size_t from, size_t to)
{
    for (size_t r = 0; r < st.rows.size(); ++r)
        for (size_t s = from; s < to; ++s)
            if (st.rows[r].want[s]->kind == outcome::error) return std::make_pair(r, s);
    return std::nullopt;
}

// Counts what is compared and reports each disagreement.
class checker {
public:
    long statements = 0, rows = 0, calls = 0, mismatches = 0;
    long answers[3] = {}; // the values, NULLs and errors among the calls compared
    std::map<std::string, long> forms;

    void begin(const std::string& form, const std::string& sql)
    {
        form_ = form;
        sql_ = sql;
        ++statements;
        ++forms[form];
    }
    // A call's answer in the statement against its answer alone.
    void same(const statement& st, size_t r, size_t s, const outcome& got)
    {
        ++calls;
        const outcome& want = *st.rows[r].want[s];
        ++answers[want.kind];
        if (want == got) return;
        report("row " + std::to_string(r + 1) + ", call " + std::to_string(s + 1) + ": SELECT " +
                   st.call_alone(st.rows[r], int(s)),
               describe(want), describe(got));
    }
    // The statement's error (none: it succeeded) against the error of its
    // first failing call made alone.
    void same_error(const statement& st, std::optional<std::pair<size_t, size_t>> want,
                    const std::optional<outcome>& got)
    {
        ++calls;
        std::string got_text = got ? describe(*got) : "no error";
        if (!want) {
            report("every call alone gives a value", "no error", got_text);
            return;
        }
        const outcome& expected = *st.rows[want->first].want[want->second];
        ++answers[outcome::error];
        if (got && *got == expected) return;
        report("the first failing call, row " + std::to_string(want->first + 1) + ", call " +
                   std::to_string(want->second + 1) + ": SELECT " +
                   st.call_alone(st.rows[want->first], int(want->second)),
               describe(expected), got_text);
    }
    void report(const std::string& what, const std::string& want, const std::string& got)
    {
        ++mismatches;
        ++kinds_["expected " + shown(want) + ", got " + shown(got)];
        if (mismatches > 25) return;
        std::printf(
            "MISMATCH in %s statement %ld: %s\n  expected %s\n  got      %s\n  statement: %s\n",
            form_.c_str(), statements, what.c_str(), want.c_str(), got.c_str(),
            shown_statement().c_str());
    }
    void summary() const
    {
        if (mismatches > 25) std::printf("(%ld more mismatches not shown)\n", mismatches - 25);
        for (const auto& [kind, n] : kinds_) std::printf("%6ld x %s\n", n, kind.c_str());
    }

private:
    std::string form_, sql_;
    std::map<std::string, long> kinds_;

    std::string shown_statement() const
    {
        return sql_.size() <= 4000 ? sql_ : sql_.substr(0, 4000) + "...";
    }
};

// ---- Drawing statements ------------------------------------------------------------

class statement_source {
public:
    statement_source(random_source& rng, const std::vector<function>& fns, alone& oracle)
        : rng_(rng), fns_(fns), oracle_(oracle), values_(rng)
    {
    }

    // n calls: half of the statements alternate functions with a result of
    // variable length and strings of a fixed capacity, the others take any.
    std::vector<site> sites(int n, bool immutable_only)
    {
        std::vector<const function*> any, variable, fixed;
        for (const function& f : fns_) {
            if (immutable_only && !f.immutable()) continue;
            any.push_back(&f);
            if (f.variable_length()) variable.push_back(&f);
            if (f.fixed_capacity()) fixed.push_back(&f);
        }
        bool alternate = rng_.chance(0.5);
        size_t phase = rng_.below(2);
        std::vector<site> out;
        for (int k = 0; k < n; ++k) {
            const function* f = !alternate             ? rng_.pick(any)
                                : (k + phase) % 2 == 0 ? rng_.pick(variable)
                                                       : rng_.pick(fixed);
            site s{f, {}};
            for (pg_type t : f->pg.args) {
                typmod tm;
                // STRTONUM's type argument mostly declares its result's precision and scale.
                bool target = f->e->rule == sqafn_registry::result_rule::NAMED;
                if (t == pg_type::numeric && rng_.chance(target ? 0.7 : 0.5)) {
                    tm.p = rng_.chance(0.04) ? rng_.between(39, 45) : rng_.between(1, 38);
                    tm.s = rng_.chance(0.03) ? -rng_.between(1, 3)
                                             : rng_.between(0, std::min(tm.p, 12));
                }
                s.typmods.push_back(tm);
            }
            out.push_back(std::move(s));
        }
        return out;
    }

    // Up to max_rows rows of values for the sites, with the answers alone.
    // Most statements keep only the rows whose calls all give a value, so that
    // their later rows are reached; the others keep their errors.
    statement rows(std::vector<site> sites, int max_rows, bool settings_per_row)
    {
        statement st{std::move(sites), {}, settings_per_row};
        settings common = draw_settings();
        int n = rng_.between(max_rows, 3 * max_rows);
        for (int r = 0; r < n; ++r) {
            row w{r + 1, settings_per_row ? draw_settings() : common, {}, {}};
            for (size_t s = 0; s < st.sites.size(); ++s) {
                const site& c = st.sites[s];
                std::vector<value> args;
                std::optional<drawn> first;
                for (size_t i = 0; i < c.typmods.size(); ++i) {
                    drawn d = values_.draw(*c.fn, int(i), c.typmods[i], first ? &*first : nullptr);
                    args.push_back(render(c.fn->pg.args[i], encoding_of(*c.fn, int(i)), d));
                    if (i == 0) first = d;
                }
                w.args.push_back(std::move(args));
            }
            for (size_t s = 0; s < st.sites.size(); ++s)
                w.want.push_back(&oracle_.answer(st.call_alone(w, int(s)), w.set));
            st.rows.push_back(std::move(w));
        }
        std::vector<row> clean;
        for (const row& w : st.rows)
            if (std::none_of(w.want.begin(), w.want.end(),
                             [](const outcome* o) { return o->kind == outcome::error; }))
                clean.push_back(w);
        if (clean.size() >= 2 && rng_.chance(0.7)) st.rows = std::move(clean);
        if (st.rows.size() > size_t(max_rows)) st.rows.resize(size_t(max_rows));
        for (size_t r = 0; r < st.rows.size(); ++r) st.rows[r].id = int(r + 1);
        return st;
    }

private:
    random_source& rng_;
    const std::vector<function>& fns_;
    alone& oracle_;
    value_source values_;

    settings draw_settings() { return {rng_.chance(0.5), rng_.chance(0.5)}; }
};

// ---- The forms -----------------------------------------------------------------------

// One SELECT over a VALUES list or a table: every row's calls, left to right,
// after (in some statements) setting the row's settings with set_config.
void run_select(connection& c, checker& k, const statement& st, bool from_table, int number)
{
    std::string source = "(VALUES " + st.values_list() + ") AS t(" + st.column_list(false) + ")";
    std::string setup;
    if (from_table) {
        std::string table = "select_" + std::to_string(number);
        setup = "CREATE TEMP TABLE " + table + " (" + st.column_list(true) + ");\nINSERT INTO " +
                table + " VALUES " + st.values_list() + ";\n";
        c.must("CREATE TEMP TABLE " + table + " (" + st.column_list(true) + ")");
        c.must("INSERT INTO " + table + " VALUES " + st.values_list());
        source = table + " AS t";
    }
    std::string sql = "SELECT ";
    if (st.settings_per_row)
        sql += "set_config('sqafn.overflow', t.o, true) || set_config('sqafn.leap_seconds', t.l, "
               "true), ";
    for (size_t s = 0; s < st.sites.size(); ++s)
        sql += (s ? ", " : "") + st.sites[s].call_on(int(s), "t.");
    sql += " FROM " + source;
    k.begin(from_table ? "SELECT over a table" : "SELECT over VALUES", setup + sql);
    if (!st.settings_per_row) c.use(st.rows[0].set);

    result r = c.run(sql);
    auto want_error = first_error(st, 0, st.sites.size());
    if (failed(r.get()) || want_error) {
        k.same_error(st, want_error,
                     failed(r.get()) ? std::optional(error_of(r.get())) : std::nullopt);
    } else {
        int skip = st.settings_per_row ? 1 : 0;
        for (size_t w = 0; w < st.rows.size() && w < size_t(PQntuples(r.get())); ++w) {
            ++k.rows;
            for (size_t s = 0; s < st.sites.size(); ++s)
                k.same(st, w, s, value_of(r.get(), int(w), int(s) + skip));
        }
        if (size_t(PQntuples(r.get())) != st.rows.size())
            k.report("the number of rows", std::to_string(st.rows.size()),
                     std::to_string(PQntuples(r.get())));
    }
    if (from_table) c.must("DROP TABLE select_" + std::to_string(number));
}

// A DO block whose loop makes every call of a row in turn, each an assignment
// (a PL/pgSQL expression kept for the whole loop), after SET LOCAL of the
// row's settings in some statements. The answers go to a table at the end.
void run_plpgsql(connection& c, checker& k, const statement& st)
{
    std::string sql = "DO $body$\nDECLARE\n  t record;\n  answers text[] := '{}';\nBEGIN\n"
                      "  FOR t IN SELECT * FROM (VALUES " +
                      st.values_list() + ") AS v(" + st.column_list(false) + ") LOOP\n";
    if (st.settings_per_row)
        sql += "    IF t.o = 'null' THEN SET LOCAL sqafn.overflow = 'null'; "
               "ELSE SET LOCAL sqafn.overflow = 'error'; END IF;\n"
               "    IF t.l = 'on' THEN SET LOCAL sqafn.leap_seconds = on; "
               "ELSE SET LOCAL sqafn.leap_seconds = off; END IF;\n";
    for (size_t s = 0; s < st.sites.size(); ++s)
        sql += "    answers := answers || (" + st.sites[s].call_on(int(s), "t.") + ")::text;\n";
    sql += "  END LOOP;\n  INSERT INTO loop_answers SELECT n, a FROM unnest(answers) WITH "
           "ORDINALITY AS u(a, n);\n"
           "END\n$body$";
    k.begin("PL/pgSQL loop", sql);
    if (!st.settings_per_row) c.use(st.rows[0].set);

    c.must("TRUNCATE loop_answers");
    result r = c.run(sql);
    auto want_error = first_error(st, 0, st.sites.size());
    if (failed(r.get()) || want_error) {
        k.same_error(st, want_error,
                     failed(r.get()) ? std::optional(error_of(r.get())) : std::nullopt);
        return;
    }
    result got = c.run("SELECT a FROM loop_answers ORDER BY n");
    size_t n = size_t(PQntuples(got.get()));
    if (n != st.rows.size() * st.sites.size()) {
        k.report("the number of answers", std::to_string(st.rows.size() * st.sites.size()),
                 std::to_string(n));
        return;
    }
    for (size_t w = 0, i = 0; w < st.rows.size(); ++w) {
        ++k.rows;
        for (size_t s = 0; s < st.sites.size(); ++s, ++i)
            k.same(st, w, s, value_of(got.get(), int(i), 0));
    }
}

// A BEFORE INSERT trigger that makes every call of the row inserted, over one
// insert a row in one transaction, with SET LOCAL of the row's settings before
// each insert in some statements.
void run_trigger(connection& c, checker& k, const statement& st, int number)
{
    std::string table = "trigger_" + std::to_string(number);
    std::string answers;
    std::string create = "CREATE TABLE " + table + " (" + st.column_list(true);
    std::string body =
        "CREATE FUNCTION " + table + "() RETURNS trigger LANGUAGE plpgsql AS $body$\nBEGIN\n";
    for (size_t s = 0; s < st.sites.size(); ++s) {
        std::string r = "r" + std::to_string(s);
        create += ", " + r + " " + sqafn_pg::type_name(st.sites[s].fn->pg.result);
        answers += (s ? ", " : "") + r;
        body += "  NEW." + r + " := " + st.sites[s].call_on(int(s), "NEW.") + ";\n";
    }
    create += ")";
    body += "  RETURN NEW;\nEND\n$body$";
    std::string trigger = "CREATE TRIGGER " + table + " BEFORE INSERT ON " + table +
                          " FOR EACH ROW EXECUTE FUNCTION " + table + "()";
    std::vector<std::string> inserts;
    for (const row& w : st.rows) {
        std::string insert;
        if (st.settings_per_row)
            insert = std::string("SET LOCAL sqafn.overflow = '") + w.set.overflow() +
                     "'; SET LOCAL sqafn.leap_seconds = '" + w.set.leap() + "'; ";
        inserts.push_back(insert + "INSERT INTO " + table + " (" + st.column_list(false) +
                          ") VALUES " + st.row_values(w));
    }
    std::string shown = create + ";\n" + body + ";\n" + trigger + ";\nBEGIN;\n";
    for (const std::string& i : inserts) shown += i + ";\n";
    k.begin("BEFORE INSERT trigger", shown + "COMMIT;");
    if (!st.settings_per_row) c.use(st.rows[0].set);

    c.must(create);
    c.must(body);
    c.must(trigger);
    c.must("BEGIN");
    auto want_error = first_error(st, 0, st.sites.size());
    std::optional<outcome> got_error;
    for (const std::string& insert : inserts) {
        result r = c.run(insert);
        if (failed(r.get())) {
            got_error = error_of(r.get());
            break;
        }
    }
    c.must(got_error ? "ROLLBACK" : "COMMIT");
    if (got_error || want_error) {
        k.same_error(st, want_error, got_error);
    } else {
        result got = c.run("SELECT " + answers + " FROM " + table + " ORDER BY id");
        for (size_t w = 0; w < st.rows.size(); ++w) {
            ++k.rows;
            for (size_t s = 0; s < st.sites.size(); ++s)
                k.same(st, w, s, value_of(got.get(), int(w), int(s)));
        }
    }
    c.must("DROP TABLE " + table);
    c.must("DROP FUNCTION " + table + "()");
}

// COPY into a table whose generated columns make the first calls and whose
// expression indexes make the others (the functions IMMUTABLE, as both need).
// COPY computes the generated columns row by row and adds index entries in
// batches, so where both kinds fail the error is the first of either kind.
void run_copy(connection& c, checker& k, const statement& st, size_t generated, int number)
{
    std::string table = "copy_" + std::to_string(number);
    std::string create = "CREATE TABLE " + table + " (" + st.column_list(true);
    std::string answers;
    for (size_t s = 0; s < generated; ++s) {
        std::string g = "g" + std::to_string(s);
        create += ", " + g + " " + sqafn_pg::type_name(st.sites[s].fn->pg.result) +
                  " GENERATED ALWAYS AS (" + st.sites[s].call_on(int(s), "") + ") STORED";
        answers += (s ? ", " : "") + g;
    }
    create += ")";
    std::vector<std::string> indexes;
    for (size_t s = generated; s < st.sites.size(); ++s) {
        // A btree entry holds at most about 2700 bytes; a hash index any key.
        bool long_key = std::any_of(st.rows.begin(), st.rows.end(), [&](const row& w) {
            return w.want[s]->kind == outcome::value && w.want[s]->text.size() > 1000;
        });
        indexes.push_back("CREATE INDEX " + table + "_" + std::to_string(s) + " ON " + table +
                          (long_key ? " USING hash" : "") + " ((" +
                          st.sites[s].call_on(int(s), "") + "))");
    }
    std::string copy = "COPY " + table + " (" + st.column_list(false) + ") FROM STDIN";
    std::string data;
    for (const row& w : st.rows) {
        data += std::to_string(w.id) + "\t" + w.set.overflow() + "\t" + w.set.leap();
        for (const auto& site_args : w.args)
            for (const value& v : site_args) data += "\t" + v.copy;
        data += "\n";
    }
    std::string shown = create + ";\n";
    for (const std::string& i : indexes) shown += i + ";\n";
    shown += copy + ";  -- rows:";
    for (const row& w : st.rows) shown += "\n  " + st.row_values(w);
    k.begin("COPY FROM", shown);
    c.use(st.rows[0].set);

    c.must(create);
    for (const std::string& i : indexes) c.must(i);
    result r = c.copy_in(copy, data);
    auto in_columns = first_error(st, 0, generated),
         in_indexes = first_error(st, generated, st.sites.size());
    if (failed(r.get()) || in_columns || in_indexes) {
        std::optional<outcome> got;
        if (failed(r.get())) got = error_of(r.get());
        auto want = in_columns ? in_columns : in_indexes;
        if (in_columns && in_indexes && got == *st.rows[in_indexes->first].want[in_indexes->second])
            want = in_indexes;
        k.same_error(st, want, got);
    } else {
        result got = c.run("SELECT " + answers + " FROM " + table + " ORDER BY id");
        for (size_t w = 0; w < st.rows.size(); ++w) {
            ++k.rows;
            for (size_t s = 0; s < generated; ++s)
                k.same(st, w, s, value_of(got.get(), int(w), int(s)));
        }
        // Each row is found through each index by its value alone.
        c.must("SET enable_seqscan = off");
        for (size_t s = generated; s < st.sites.size(); ++s) {
            std::string key = st.sites[s].call_on(int(s), "");
            std::string type = sqafn_pg::type_name(st.sites[s].fn->pg.result);
            bool plan_checked = false;
            for (size_t w = 0; w < st.rows.size(); ++w) {
                const outcome& want = *st.rows[w].want[s];
                if (want.kind != outcome::value) continue;
                std::string lookup = "SELECT id FROM " + table + " WHERE " + key + " = " +
                                     quoted(want.text) + "::" + type;
                if (!plan_checked) {
                    result plan = c.run("EXPLAIN (COSTS OFF) " + lookup);
                    std::string text;
                    for (int i = 0; i < PQntuples(plan.get()); ++i)
                        text += PQgetvalue(plan.get(), i, 0);
                    std::string index = table + "_" + std::to_string(s);
                    if (text.find(index) == std::string::npos)
                        k.report("the plan of " + lookup, "a scan of " + index, text);
                    plan_checked = true;
                }
                result found = c.run(lookup);
                ++k.calls;
                ++k.answers[outcome::value];
                bool has = false;
                for (int i = 0; i < PQntuples(found.get()); ++i)
                    has |= std::atoi(PQgetvalue(found.get(), i, 0)) == st.rows[w].id;
                if (!has)
                    k.report("row " + std::to_string(w + 1) + " through the index on " + key +
                                 ": " + lookup,
                             "the row found",
                             failed(found.get()) ? describe(error_of(found.get())) : "not found");
            }
        }
        c.must("RESET enable_seqscan");
    }
    c.must("DROP TABLE " + table);
}

} // namespace

int main(int argc, char** argv)
{
    uint64_t seed = default_seed;
    const char* conninfo = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else
            conninfo = argv[i];
    }
    if (!conninfo) {
        std::fprintf(stderr, "usage: pg_combined_calls [--seed N] <libpq connection string>\n");
        return 2;
    }
    std::printf("pg_combined_calls: seed %llu (pass --seed %llu, or SQAFN_COMBINED_SEED=%llu to "
                "the script, to repeat this run)\n",
                (unsigned long long)seed, (unsigned long long)seed, (unsigned long long)seed);
    std::fflush(stdout);
    auto start = std::chrono::steady_clock::now();

    random_source rng{std::mt19937_64(seed)};
    std::vector<function> fns = list_functions();
    connection c(conninfo);
    alone oracle(conninfo);
    statement_source draw(rng, fns, oracle);
    checker k;
    c.must("CREATE TEMP TABLE loop_answers (n bigint, a text)");

    // The forms in a shuffled order, so that each runs after any other in the
    // same backend.
    enum form { select_values, select_table, plpgsql, trigger, copy };
    std::vector<form> order;
    auto add = [&](form f, int n) { order.insert(order.end(), size_t(n), f); };
    add(select_values, 1200);
    add(select_table, 300);
    add(plpgsql, 500);
    add(trigger, 250);
    add(copy, 250);
    for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[rng.below(i)]);

    int number = 0;
    for (form f : order) {
        ++number;
        switch (f) {
        case select_values:
        case select_table: {
            statement st = draw.rows(draw.sites(rng.between(2, 6), false), 10, rng.chance(0.25));
            run_select(c, k, st, f == select_table, number);
            break;
        }
        case plpgsql:
            run_plpgsql(c, k, draw.rows(draw.sites(rng.between(2, 5), false), 8, rng.chance(0.5)));
            break;
        case trigger:
            run_trigger(c, k, draw.rows(draw.sites(rng.between(2, 4), false), 6, rng.chance(0.5)),
                        number);
            break;
        case copy: {
            // One or two of the calls index the table, the others are its
            // generated columns; a call without arguments (PI) is a constant,
            // which an index cannot be asked for, so it is a column.
            std::vector<site> sites = draw.sites(rng.between(2, 5), true);
            auto constants = std::stable_partition(sites.begin(), sites.end(),
                                                   [](const site& s) { return s.typmods.empty(); });
            size_t generated = std::max(size_t(constants - sites.begin()),
                                        sites.size() - size_t(rng.between(1, 2)));
            run_copy(c, k, draw.rows(std::move(sites), 12, false), generated, number);
            break;
        }
        }
    }

    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    k.summary();
    std::printf("pg_combined_calls: seed %llu: %ld statements (", (unsigned long long)seed,
                k.statements);
    const char* sep = "";
    for (const auto& [form, n] : k.forms) {
        std::printf("%s%ld %s", sep, n, form.c_str());
        sep = ", ";
    }
    std::printf("), %ld rows, %ld calls compared (%ld values, %ld NULLs, %ld errors) with %zu "
                "calls made alone, %ld mismatches, %.1f s\n",
                k.rows, k.calls, k.answers[outcome::value], k.answers[outcome::null],
                k.answers[outcome::error], oracle.calls(), k.mismatches, seconds);
    return k.mismatches ? 1 : 0;
}
