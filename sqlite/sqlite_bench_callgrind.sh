#!/usr/bin/env bash
# Instructions per row of each SQLite benchmark (the step loop only) and of the
# extension's call path (call_entry), measured with callgrind.
#
#   sqlite/sqlite_bench_callgrind.sh BUILD_DIR [BENCHMARK_NAME...]
#
# BENCHMARK_NAME is as sqlite_bench lists it without "query/" (LEFTSTR/CJK,
# substr/CJK, LEFTSTR/CJK_baseline with SQAFN_BENCH_BASELINE set); all of them
# without names. SQAFN_BENCH_ROWS rows (20000 by default; the 2000-byte table a
# tenth of that).
set -euo pipefail
build="$(cd "${1:?usage: sqlite_bench_callgrind.sh BUILD_DIR [BENCHMARK_NAME...]}" && pwd)"
shift
bench="$build/sqlite/sqlite_bench"
[ -x "$bench" ] || { echo "sqlite_bench_callgrind.sh: no $bench (build the sqlite_bench target)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "sqlite_bench_callgrind.sh: needs valgrind (Debian: valgrind)" >&2; exit 1; }
export SQAFN_BENCH_ROWS="${SQAFN_BENCH_ROWS:-20000}"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  mapfile -t names < <("$bench" --benchmark_list_tests | sed 's|^query/||')
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '%-40s %14s %14s\n' benchmark instr/row call_entry/row
for name in "${names[@]}"; do
  echo "measuring $name" >&2
  valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect='*run_steps*' \
    "$bench" --benchmark_filter="^query/$name\$" --benchmark_min_time=0.00001 >"$work/log" 2>&1 ||
    { tail -n 5 "$work/log" >&2; echo "sqlite_bench_callgrind.sh: $name failed" >&2; exit 1; }
  iterations="$(awk -v n="query/$name" '$1 == n {print $(NF-1)}' "$work/log")"
  callgrind_annotate --inclusive=yes "$work/out" >"$work/report" 2>/dev/null
  total="$(awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1; exit}' "$work/report")"
  entry="$(awk '/call_entry/ {gsub(",", "", $1); print $1; exit}' "$work/report")"
  table_rows=$SQAFN_BENCH_ROWS
  case "$name" in */2000-byte*) table_rows=$(( SQAFN_BENCH_ROWS / 10 > 0 ? SQAFN_BENCH_ROWS / 10 : 1 )) ;; esac
  per=$((iterations * table_rows))
  printf '%-40s %14d %14d\n' "$name" $((total / per)) $((${entry:-0} / per))
done
