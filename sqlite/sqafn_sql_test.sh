#!/usr/bin/env bash
# bin/sqafn-sql as a user runs it: a database file first, SQL after it, .open
# in the interactive shell, shell options passed on, SQL without a database.
# Usage: sqafn_sql_test.sh EXTENSION_FILE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export SQAFN_SQL_EXTENSION=$1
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

[ "$failures" -eq 0 ] && echo "all bin/sqafn-sql checks passed"
exit $((failures > 0))
