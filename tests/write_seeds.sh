#!/bin/sh
# Writes a seed corpus into a folder: the calls that the given test programs
# make, one file per distinct call. A failing program still gives its calls.
dir=$1
shift
rm -rf "$dir" && mkdir -p "$dir" || exit 1
echo "write_seeds: running $# test programs to record their calls into $dir"
for program in "$@"; do
  SQAFN_SEED_DIR="$dir" "$program" > /dev/null 2>&1 &
done
wait
count=$(ls "$dir" | wc -l)
echo "write_seeds: $count calls recorded"
[ "$count" -gt 0 ] || { echo "write_seeds: no calls recorded; expected seed files in $dir" >&2; exit 1; }
