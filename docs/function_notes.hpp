// The description file of the function reference: the prose and the examples
// of every SQL function, in a plain text format that is easy to edit.
//
//   [page] / [family NAME] / [FUNCTION]   starts a section
//   key: text                              a field; lines that start with two
//                                          blanks continue it
//   # ...                                  a comment
//
// A function section holds purpose, args (one line per argument count), result,
// overflow, error ("message | when", one per message), note, and examples:
// "example:" (run in both engines), "example sqlite:" or "example pg:" (one
// engine only), each followed by its "sqlite:" and "pg:" results and optional
// "with:" settings (overflow=null, leap_seconds=on). DuckDB runs the
// PostgreSQL form of an example (DuckDB reads a number with a point as a
// DECIMAL, as PostgreSQL does), so every example run in PostgreSQL also has
// its "duckdb:" result. A result is taken as written after "sqlite: ", "pg: "
// or "duckdb: ", leading and trailing blanks included; "(empty)" stands for
// an empty text in psql's and DuckDB's output.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace sqafn_docs {

struct example {
    std::string sql;                // the expression, with the library's SQL names
    bool in_sqlite = true;          // run through SQLite
    bool in_pg = true;              // run through PostgreSQL, and DuckDB
    std::string sqlite, pg, duckdb; // documented results
    std::vector<std::string> with;  // settings in force, "overflow=null"
    int line = 0;
};

struct section {
    std::string kind; // "page", "family" or "function"
    std::string name;
    std::map<std::string, std::string> fields; // single fields
    std::vector<std::string> args;             // one per argument count
    std::vector<std::string> errors;           // "message | when"
    std::vector<example> examples;
    int line = 0;
};

inline std::string trim(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

// Reads the description file; throws std::runtime_error naming the line of a fault.
inline std::vector<section> read_notes(const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::vector<section> all;
    std::string line, *last = nullptr;
    int number = 0;
    auto fail = [&](const std::string& what) {
        throw std::runtime_error(path + ":" + std::to_string(number) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("  ", 0) == 0) {
            if (!last) fail("a continuation line with no field before it");
            *last += " " + trim(line);
            continue;
        }
        if (line[0] == '[') {
            if (line.back() != ']') fail("a section heading is [NAME]");
            section s;
            std::string head = line.substr(1, line.size() - 2);
            s.line = number;
            if (head == "page") {
                s.kind = "page";
            } else if (head.rfind("family ", 0) == 0) {
                s.kind = "family";
                s.name = head.substr(7);
            } else {
                s.kind = "function";
                s.name = head;
            }
            all.push_back(s);
            last = nullptr;
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string::npos) fail("expected 'key: text'");
        if (all.empty()) fail("a field before the first section");
        section& s = all.back();
        std::string key = line.substr(0, colon), text = trim(line.substr(colon + 1));
        if (key == "args") {
            s.args.push_back(text);
            last = &s.args.back();
        } else if (key == "error") {
            if (text.find(" | ") == std::string::npos) fail("an error is 'message | when'");
            s.errors.push_back(text);
            last = &s.errors.back();
        } else if (key == "example" || key == "example sqlite" || key == "example pg") {
            example e;
            e.sql = text;
            e.in_sqlite = key != "example pg";
            e.in_pg = key != "example sqlite";
            e.line = number;
            s.examples.push_back(e);
            last = &s.examples.back().sql;
        } else if (key == "sqlite" || key == "pg" || key == "duckdb" || key == "with") {
            if (s.examples.empty()) fail("'" + key + ":' belongs to an example");
            example& e = s.examples.back();
            if (key == "with") {
                e.with.push_back(text);
                last = &e.with.back();
            } else {
                if ((key == "sqlite" && !e.in_sqlite) || (key != "sqlite" && !e.in_pg))
                    fail("a result for an engine the example is not run in");
                // A result is taken as written: its blanks are part of it.
                last = key == "sqlite" ? &e.sqlite : key == "pg" ? &e.pg : &e.duckdb;
                std::string raw = line.substr(colon + 1);
                if (!raw.empty() && raw[0] == ' ') raw.erase(0, 1);
                if (!raw.empty() && raw.back() == '\r') raw.pop_back();
                *last = raw;
            }
        } else {
            if (s.fields.count(key)) fail("field '" + key + "' given twice");
            s.fields[key] = text;
            last = &s.fields[key];
        }
    }
    return all;
}

} // namespace sqafn_docs
