# Shell functions shared by run-tests and bench/run-bench: build the extension
# with PGXS, install it into a private copy of the machine's PostgreSQL layout
# in the build tree, and run a server there on a Unix socket only. Source it
# with src (this directory) and build (the CMake build directory) set.

skip() { echo "skipped: $*"; exit 77; }

# Checks what is needed; sets bindir, sharedir, pkglibdir, work.
sqafn_pg_check() {
  PG_CONFIG="${PG_CONFIG:-pg_config}"
  command -v "$PG_CONFIG" >/dev/null 2>&1 || skip "pg_config not found (install postgresql-server-dev-15)"
  local pgxs
  pgxs="$("$PG_CONFIG" --pgxs)"
  [ -f "$pgxs" ] || skip "PGXS not found at $pgxs"
  bindir="$("$PG_CONFIG" --bindir)"
  sharedir="$("$PG_CONFIG" --sharedir)"
  pkglibdir="$("$PG_CONFIG" --pkglibdir)"
  [ -x "$bindir/postgres" ] && [ -x "$bindir/initdb" ] || skip "no PostgreSQL server in $bindir"
  [ -f "$build/libsqafn.so" ] || { echo "no libsqafn.so in $build: build the project first" >&2; exit 1; }
  if ldd "$build/libsqafn.so" | grep -q -e libasan -e libtsan -e libubsan; then
    skip "the library is built with sanitizers, which the server cannot load"
  fi
  work="$build/postgres"
}

# Builds the extension and installs it with the server binaries into $stage.
sqafn_pg_stage() {
  stage="$work/stage"
  local ext="$work/ext"
  mkdir -p "$ext"
  rm -rf "$stage"
  make -s -C "$ext" -f "$src/Makefile" VPATH="$src" SQAFN_LIBDIR="$build" PG_CONFIG="$PG_CONFIG"
  make -s -C "$ext" -f "$src/Makefile" VPATH="$src" SQAFN_LIBDIR="$build" PG_CONFIG="$PG_CONFIG" \
    DESTDIR="$stage" install >/dev/null
  # The server finds its share and library directories relative to its own
  # binary, so the binaries are copied and the rest of the layout is linked.
  mkdir -p "$stage$bindir"
  cp "$bindir/postgres" "$bindir/initdb" "$bindir/pg_ctl" "$stage$bindir/"
  local from to entry
  for from in "$sharedir/extension" "$sharedir" "$pkglibdir"; do
    to="$stage$from"
    for entry in "$from"/*; do
      [ -e "$to/$(basename "$entry")" ] || ln -s "$entry" "$to/"
    done
  done
}

# Creates a cluster in $1 and starts it; sets socket, port and as_server.
# initdb refuses to run as root: then the server runs as the postgres user.
sqafn_pg_start() {
  run="$1"
  rm -rf "$run"
  mkdir -p "$run/socket"
  as_server=()
  if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || skip "running as root and there is no postgres user to run the server"
    as_server=(runuser -u postgres --)
    chown -R postgres: "$run"
    "${as_server[@]}" test -r "$stage$bindir/postgres" -a -w "$run" ||
      skip "the postgres user cannot reach $run (a directory on the way is not searchable for it)"
  fi
  socket="$run/socket"
  port=5432
  "${as_server[@]}" "$stage$bindir/initdb" -D "$run/data" -U postgres --auth=trust -E UTF8 --locale=C \
    >"$run/initdb.log" 2>&1 || { cat "$run/initdb.log"; exit 1; }
  trap sqafn_pg_stop EXIT
  "${as_server[@]}" "$stage$bindir/pg_ctl" -D "$run/data" -l "$run/server.log" -w \
    -o "-c listen_addresses='' -k '$socket' -p $port -c max_worker_processes=8 -c max_parallel_workers=4" \
    start >/dev/null || { cat "$run/server.log"; exit 1; }
}

sqafn_pg_stop() {
  "${as_server[@]}" "$stage$bindir/pg_ctl" -D "$run/data" -m fast -w stop >/dev/null 2>&1 || true
}
