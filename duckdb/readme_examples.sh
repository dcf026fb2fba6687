#!/usr/bin/env bash
# Runs the DuckDB examples of the given Markdown files and compares each
# output with the documented one, byte for byte: every ```sh block whose
# first line is a bin/sqafn-duckdb command, its commands run in order in an
# empty directory, and the ``` block after it, their whole output (standard
# output and error). Usage:
#   readme_examples.sh SQAFN_DUCKDB_PROGRAM MARKDOWN_FILE...
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath -m "$1")
shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
examples=0

for file in "$@"; do
  mapfile -t lines <"$file"
  total=${#lines[@]}
  i=0
  while [ "$i" -lt "$total" ]; do
    line=${lines[i]}
    i=$((i + 1))
    [[ $line == '```sh' ]] || continue
    start=$i
    commands=()
    while [ "$i" -lt "$total" ] && [[ ${lines[i]} != '```' ]]; do
      commands+=("${lines[i]}")
      i=$((i + 1))
    done
    i=$((i + 1))
    [[ ${commands[0]:-} == bin/sqafn-duckdb* ]] || continue
    while [ "$i" -lt "$total" ] && [ -z "${lines[i]}" ]; do i=$((i + 1)); done
    if [[ ${lines[i]:-} != '```' ]]; then
      echo "FAIL: $file:$start: the commands have no \`\`\` block of output after them"
      failures=$((failures + 1))
      continue
    fi
    i=$((i + 1))
    expected=""
    while [ "$i" -lt "$total" ] && [[ ${lines[i]} != '```' ]]; do
      expected+="${lines[i]}"$'\n'
      i=$((i + 1))
    done
    i=$((i + 1))
    dir="$work/example$start"
    mkdir -p "$dir"
    got=""
    for c in "${commands[@]}"; do
      [[ $c == bin/sqafn-duckdb* ]] || { got+="not a bin/sqafn-duckdb command: $c"$'\n'; continue; }
      got+=$(cd "$dir" && SQAFN_DUCKDB_PROGRAM=$program bash -c "\"\$0\"${c#bin/sqafn-duckdb}" \
               "$top/bin/sqafn-duckdb" 2>&1)$'\n'
    done
    examples=$((examples + 1))
    if [ "$got" != "$expected" ]; then
      echo "FAIL: $file:$start: ${commands[*]}"
      echo "  documented:"; printf '%s' "$expected" | sed 's/^/    /'
      echo "  got:"; printf '%s' "$got" | sed 's/^/    /'
      failures=$((failures + 1))
    fi
  done
done

if [ "$examples" -eq 0 ]; then
  echo "readme_examples: no bin/sqafn-duckdb example found in $*"
  exit 1
fi
if [ "$failures" -gt 0 ]; then
  echo "$failures of $examples examples differ from their documented output"
  exit 1
fi
echo "all $examples DuckDB examples give their documented output"
