#!/usr/bin/env bash
# Runs the SQL examples of the given Markdown files through the sqlite3 shell
# with the extension loaded and compares each result with the documented one,
# byte for byte. The forms it reads:
#   `EXPR` gives `VALUE`       EXPR on a fresh connection prints VALUE in
#                              .mode quote ('text', 42, 1.5, X'00', NULL)
#   `EXPR` gives "MESSAGE"     EXPR fails with the error MESSAGE
#   an indented block of SELECT lines, run in order on one connection; a
#   line whose comment ends in ": 'VALUE'" must print 'VALUE', the others
#   must succeed
#   a ```sh block of bin/sqafn-sql lines, run in order in an empty directory,
#   and the ``` block after it: their whole output
# Each example must lie on one line. Usage:
#   readme_examples.sh EXTENSION_FILE SQLITE3_SHELL MARKDOWN_FILE...
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
extension=$(realpath -m "$1")
shell=$2
shift 2

if ! command -v "$shell" >/dev/null 2>&1; then
  echo "readme_examples: skipped: no sqlite3 shell ($shell) to run the examples with"
  exit 77
fi
if ! probe=$("$shell" -batch -cmd ".load '$extension'" :memory: "SELECT 1" 2>&1) || [ "$probe" != 1 ]; then
  echo "readme_examples: skipped: the sqlite3 shell cannot load $extension (a sanitized build?): $probe"
  exit 77
fi

failures=0
fail() { # fail FILE:LINE WHAT EXPECTED ACTUAL
  echo "FAIL: $1: $2"
  echo "  documented: $3"
  echo "  got:        $4"
  failures=$((failures + 1))
}

sql() { # sql STATEMENT: runs it on a fresh in-memory database in quote mode
  "$shell" -batch -cmd ".load '$extension'" -cmd ".mode quote" :memory: "$1"
}

# The shell's error line without its prefix ("Error: stepping, ", "Parse error
# near line 1: ", ...).
error_text() {
  sed -E 's/^(Error: (stepping|in prepare), |(Parse|Runtime) error( near line [0-9]+)?: |Error: )//' <<<"$1"
}

# `EXPR` gives `VALUE` and `EXPR` gives "MESSAGE", any number on a line.
inline_pattern='`([^`]+)` gives (`([^`]*)`|"([^"]*)")'
check_inline() { # check_inline WHERE TEXT
  local rest=$2 expr value message out err
  while [[ $rest =~ $inline_pattern ]]; do
    rest=${rest#*"${BASH_REMATCH[0]}"}
    expr=${BASH_REMATCH[1]}
    examples=$((examples + 1))
    out=$(sql "SELECT $expr;" 2>"$work/err")
    err=$(<"$work/err")
    if [[ ${BASH_REMATCH[2]} == \`* ]]; then
      value=${BASH_REMATCH[3]}
      [ -z "$err" ] && [ "$out" = "$value" ] || fail "$1" "$expr" "$value" "$out${err:+ (error: $err)}"
    else
      message=${BASH_REMATCH[4]}
      [ -z "$out" ] && [ "$(error_text "$err")" = "$message" ] ||
        fail "$1" "$expr" "error \"$message\"" "${err:-no error, result $out}"
    fi
  done
}

# An indented block of SELECT statements on one connection.
check_session() { # check_session FILE FIRST_LINE STATEMENT...
  local file=$1 first=$2 n=0 stmt expected section
  shift 2
  examples=$((examples + 1))
  {
    for stmt in "$@"; do
      echo ".print @@$n"
      echo "$stmt"
      n=$((n + 1))
    done
    echo ".print @@$n"
  } | "$shell" -batch -cmd ".load '$extension'" -cmd ".mode quote" :memory: >"$work/session" 2>&1
  n=0
  for stmt in "$@"; do
    section=$(sed -n "/^@@$n\$/,/^@@$((n + 1))\$/{/^@@[0-9]*\$/!p}" "$work/session")
    if [[ $stmt =~ --[^:]*:\ (\'.*\')$ ]]; then
      expected=${BASH_REMATCH[1]}
      [ "$section" = "$expected" ] || fail "$file:$((first + n))" "${stmt%%;*}" "$expected" "$section"
    elif [[ -z $section || $section =~ ^(Error|Parse error|Runtime error) ]]; then
      fail "$file:$((first + n))" "${stmt%%;*}" "a result" "${section:-nothing}"
    fi
    n=$((n + 1))
  done
}

# A ```sh block of bin/sqafn-sql commands and the output block after it.
check_commands() { # check_commands WHERE EXPECTED COMMAND...
  local where=$1 expected=$2 line dir out
  shift 2
  examples=$((examples + 1))
  dir=$(mktemp -d -p "$work")
  out=$(cd "$dir" && for line in "$@"; do
    SQAFN_SQL_EXTENSION=$extension bash -c "\"\$0\"${line#bin/sqafn-sql}" "$top/bin/sqafn-sql" 2>&1
  done)
  [ "$out" = "$expected" ] || fail "$where" "$(printf '%s; ' "$@")" "$expected" "$out"
}

# Reads the lines after the fence at line i up to the closing ``` into the
# array named by $1 and moves i past it.
fenced_block() {
  local -n into=$1
  into=()
  i=$((i + 1))
  while [ "$i" -lt "$total" ] && [[ ${lines[i]} != '```' ]]; do
    into+=("${lines[i]}")
    i=$((i + 1))
  done
  i=$((i + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for file in "$@"; do
  examples=0
  name=${file#"$top"/}
  mapfile -t lines <"$file"
  total=${#lines[@]}
  i=0
  while [ "$i" -lt "$total" ]; do
    line=${lines[i]}
    number=$((i + 1))
    if [[ $line == '```sh' ]]; then
      # The commands, then blank lines, then the ``` block of their output.
      fenced_block commands
      [[ ${commands[0]:-} == bin/sqafn-sql* ]] || continue
      while [ "$i" -lt "$total" ] && [ -z "${lines[i]}" ]; do i=$((i + 1)); done
      if [[ ${lines[i]:-} != '```' ]]; then
        fail "$name:$number" "commands without a \`\`\` block of their output after them" "output" "none"
        continue
      fi
      fenced_block expected
      check_commands "$name:$number" "$(printf '%s\n' "${expected[@]}")" "${commands[@]}"
      continue
    fi
    if [[ $line =~ ^\ {4}SELECT\  ]]; then
      statements=()
      while [ "$i" -lt "$total" ] && [[ ${lines[i]} =~ ^\ {4}SELECT\  ]]; do
        statements+=("${lines[i]#    }")
        i=$((i + 1))
      done
      check_session "$name" "$number" "${statements[@]}"
      continue
    fi
    check_inline "$name:$number" "$line"
    i=$((i + 1))
  done
  if [ "$examples" -eq 0 ]; then
    echo "FAIL: $name: no example of a form this script reads"
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] || { echo "$failures documented result(s) differ"; exit 1; }
echo "every example gives its documented result"
