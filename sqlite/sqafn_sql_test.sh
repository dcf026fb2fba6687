#!/usr/bin/env bash
# bin/sqafn-sql as a user runs it: a database file first, SQL after it, .open
# in the interactive shell, shell options passed on, SQL without a database;
# and the sqlite3 shell's own .load of the extension.
# Usage: sqafn_sql_test.sh EXTENSION_FILE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export SQAFN_SQL_EXTENSION=$(realpath -m "$1")
run="$here/../bin/sqafn-sql"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() { # expect WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1"
    echo "  expected: $2"
    echo "  got:      $3"
    failures=$((failures + 1))
  fi
}

expect "SQL alone runs on an in-memory database" "Saturday|2.35" \
  "$("$run" "SELECT DAYNAME('2024-03-09'), sqafn_round('2.345', 2) + 0" 2>&1)"
expect "a database file first, then SQL" "Saturday" \
  "$("$run" "$work/first.db" "CREATE TABLE t(d TEXT)" "INSERT INTO t VALUES('2024-03-09')" \
      "SELECT DAYNAME(d) FROM t" 2>&1)"
expect "the file keeps what the first run stored" "2024-03-31" \
  "$("$run" "$work/first.db" "SELECT LAST_DAY(d) FROM t" 2>&1)"
expect ".open keeps the functions" "$(printf 'ab\nSaturday')" \
  "$(printf ".open %s\nSELECT LEFTSTR('abc', 2);\n.open %s\nSELECT DAYNAME(d) FROM t;\n" \
      "$work/second.db" "$work/first.db" | "$run" 2>&1)"
expect "shell options come first" '[{"n":"Saturday"}]' \
  "$("$run" -json "$work/first.db" "SELECT DAYNAME(d) AS n FROM t" 2>&1)"
expect "a dot-command is not a database" "t" "$("$run" "$work/first.db" .tables 2>&1)"
expect "SQLite's own round is untouched" "3000000000.0" "$("$run" "SELECT round(3000000000)" 2>&1)"
expect "a missing extension file is named" "sqafn-sql: no extension file at $work/none.so" \
  "$(SQAFN_SQL_EXTENSION="$work/none.so" "$run" "SELECT 1" 2>&1)"

# Options that take a value, wherever they stand, as the shell takes them.
printf "SELECT LEFTSTR('init', 2);\n" >"$work/init.sql"
expect "-separator and its value" "1,2" "$(cd "$work" && "$run" -separator , "SELECT 1, 2" 2>&1)"
expect "--separator, as the shell spells it too" "1;2" \
  "$(cd "$work" && "$run" --separator ';' "SELECT 1, 2" 2>&1)"
expect "-cmd runs with the functions registered" "$(printf 'a\n2')" \
  "$(cd "$work" && "$run" -cmd "SELECT LEFTSTR('abc', 1)" "SELECT 2" 2>&1)"
expect "-nullvalue" "<n>|Saturday" \
  "$(cd "$work" && "$run" -nullvalue '<n>' "SELECT NULL, DAYNAME('2024-03-09')" 2>&1)"
expect "-init reads its file with the functions registered" "$(printf 'in\n3')" \
  "$(cd "$work" && "$run" -init "$work/init.sql" "SELECT 3" 2>&1)"
expect "~/.sqliterc as well" "$(printf 'in\n4')" \
  "$(cp "$work/init.sql" "$work/.sqliterc" && cd "$work" && HOME=$work "$run" "SELECT 4" 2>&1)"
rm -f "$work/.sqliterc"
expect "an option after the database" '[{"n":"Saturday"}]' \
  "$("$run" "$work/first.db" -json "SELECT DAYNAME(d) AS n FROM t" 2>&1)"
expect "-lookaside takes two values" "5" "$(cd "$work" && "$run" -lookaside 64 10 "SELECT 5" 2>&1)"

# The first argument is a database only when it is one (an existing file, a
# database suffix, or after --): SQL never becomes a file.
mkdir "$work/empty"
expect "SQL without a blank is SQL" "Saturday" \
  "$(cd "$work/empty" && "$run" "select(dayname('2024-03-09'))" 2>&1)"
expect "... and leaves no file behind" "" "$(ls -A "$work/empty")"
expect "a word that names no file is SQL, not a database" 'near "nowhere": syntax error' \
  "$(cd "$work/empty" && "$run" nowhere 2>&1 | sed -E 's/^Error: in prepare, //;q')"
expect "... and makes no file either" "" "$(ls -A "$work/empty")"
expect "a database suffix names a database, blanks and all" "1" \
  "$(cd "$work/empty" && "$run" "my data.db" "CREATE TABLE t(x)" "SELECT 1" 2>&1)"
expect "... which is made" "my data.db" "$(ls -A "$work/empty")"
expect "an existing file of any name is the database" "t" \
  "$(cp "$work/first.db" "$work/empty/plain" && cd "$work/empty" && "$run" plain .tables 2>&1)"
expect "after -- any name is the database" "u" \
  "$(cd "$work/empty" && "$run" -- new "CREATE TABLE u(x)" .tables 2>&1)"
expect "... which is made" "$(printf 'my data.db\nnew\nplain')" "$(ls -A "$work/empty")"

# The shell's own .load, by the default entry point and by the plain one.
expect "the shell's .load" "ab|3000000000.0" \
  "$(sqlite3 :memory: ".load '$1'" "SELECT LEFTSTR('abc', 2), round(3000000000)" 2>&1)"
expect "the shell's .load of the plain names" "2.350" \
  "$(sqlite3 :memory: ".load '$1' sqlite3_sqafn_plain_init" "SELECT ROUND('2.345', 2)" 2>&1)"

[ "$failures" -eq 0 ] && echo "all bin/sqafn-sql checks passed"
exit $((failures > 0))
