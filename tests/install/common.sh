# shellcheck shell=bash
# Shell functions shared by install-test and deb-test. Source it with build
# (the CMake build directory) set.

skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
step() { echo "== $*"; }

# A library built with sanitizers cannot be loaded by programs built without.
# grep reads all of ldd's output: with -q it could stop early, and under
# pipefail ldd's broken pipe would then make the test say "not sanitized".
sanitized() { ldd "$build/libsqafn.so" | grep -e libasan -e libtsan -e libubsan >/dev/null; }

# cmake --install rewrites the build's install_manifest.txt: the user's own is
# put back when the test ends.
keep_manifest() {
  manifest="$build/install_manifest.txt"
  saved_manifest="$work/install_manifest.saved"
  if [ -f "$manifest" ]; then cp -p "$manifest" "$saved_manifest"; fi
  trap restore_manifest EXIT
}
restore_manifest() {
  if [ -f "$saved_manifest" ]; then cp -p "$saved_manifest" "$manifest"; else rm -f "$manifest"; fi
}

# The ELF files among the files named on standard input.
elf_files() {
  local f
  while IFS= read -r f; do
    [ -f "$f" ] && [ ! -L "$f" ] && [ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" = '177ELF' ] && echo "$f"
  done
  return 0
}

# The run-path entries of an ELF file, one a line (RPATH and RUNPATH).
run_paths() {
  readelf -d "$1" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]$/\2/p' | tr ':' '\n'
}

# The one result line of a query through the SQLite shell with an extension loaded.
sqlite_query() { env -u LD_LIBRARY_PATH sqlite3 -batch -cmd ".load '$1'" :memory: "$2"; }
