# Shell functions shared by run-tests and bench/run-bench: build the extension
# with PGXS, install it into a private copy of the machine's PostgreSQL layout
# in the build tree, and run servers there that listen on Unix sockets only, in
# a short private directory under /tmp (a socket path may not exceed 107
# bytes, which a deep checkout would). Source it with src (this directory) and
# build (the CMake build directory) set.

skip() { echo "skipped: $*"; exit 77; }

# Installs the Debian packages named when they are missing (tools/need-packages
# says what it does), or skips, naming them, when it cannot.
sqafn_pg_need() {
  "$src/../tools/need-packages" "$@" || skip "needs the Debian package(s) $* (apt-get install $*)"
}

# Checks what is needed; sets bindir, sharedir, pkglibdir, work.
sqafn_pg_check() {
  PG_CONFIG="${PG_CONFIG:-pg_config}"
  # pg_config and PGXS come with the client packages too; the server headers
  # only with postgresql-server-dev-15.
  if ! command -v "$PG_CONFIG" >/dev/null 2>&1 ||
     [ ! -f "$("$PG_CONFIG" --pgxs 2>/dev/null)" ] ||
     [ ! -f "$("$PG_CONFIG" --includedir-server 2>/dev/null)/postgres.h" ]; then
    sqafn_pg_need postgresql-server-dev-15
    command -v "$PG_CONFIG" >/dev/null 2>&1 || PG_CONFIG=pg_config
    [ -f "$("$PG_CONFIG" --includedir-server 2>/dev/null)/postgres.h" ] ||
      skip "no postgres.h in $("$PG_CONFIG" --includedir-server 2>/dev/null) (the package postgresql-server-dev-15)"
  fi
  bindir="$("$PG_CONFIG" --bindir)"
  sharedir="$("$PG_CONFIG" --sharedir)"
  pkglibdir="$("$PG_CONFIG" --pkglibdir)"
  [ -x "$bindir/postgres" ] && [ -x "$bindir/initdb" ] || sqafn_pg_need postgresql-15
  [ -f "$build/libsqafn.so" ] || { echo "no libsqafn.so in $build: build the project first" >&2; exit 1; }
  # Read whole first: grep -q would leave ldd writing into a closed pipe, and
  # with pipefail that reads as no match.
  local libs
  libs="$(ldd "$build/libsqafn.so")"
  if grep -q -e libasan -e libtsan -e libubsan <<<"$libs"; then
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
  echo "building the extension with PGXS in $ext" >&2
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

# Creates a cluster in $work/$1 and starts it on port $2 (default 5432), its
# socket in $socket, a directory made for the servers of this run; sets run
# (the cluster's directory), port and as_server. initdb refuses to run as
# root: then the server runs as the postgres user. Further options go to the
# server.
servers=()
sqafn_pg_start() {
  run="$work/$1"
  port="${2:-5432}"
  shift $(($# < 2 ? $# : 2))
  rm -rf "$run"
  mkdir -p "$run"
  as_server=()
  if [ -z "${socket:-}" ]; then
    socket="$(mktemp -d /tmp/sqafn-pg.XXXXXX)"
    trap sqafn_pg_stop EXIT
  fi
  if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || skip "running as root and there is no postgres user to run the server"
    as_server=(runuser -u postgres --)
    chown -R postgres: "$run" "$socket"
    "${as_server[@]}" test -r "$stage$bindir/postgres" -a -w "$run" ||
      skip "the postgres user cannot reach $run (a directory on the way is not searchable for it)"
  fi
  "${as_server[@]}" "$stage$bindir/initdb" -D "$run/data" -U postgres --auth=trust -E UTF8 --locale=C \
    >"$run/initdb.log" 2>&1 || { cat "$run/initdb.log"; exit 1; }
  servers+=("$run/data")
  "${as_server[@]}" "$stage$bindir/pg_ctl" -D "$run/data" -l "$run/server.log" -w \
    -o "-c listen_addresses='' -k '$socket' -p $port -c max_worker_processes=8 -c max_parallel_workers=4 $*" \
    start >/dev/null || { cat "$run/server.log"; exit 1; }
}

# Stops every server started and removes the socket directory.
sqafn_pg_stop() {
  local data
  for data in "${servers[@]}"; do
    "${as_server[@]}" "$stage$bindir/pg_ctl" -D "$data" -m fast -w stop >/dev/null 2>&1 || true
  done
  [ -n "${socket:-}" ] && rm -rf "$socket"
}
