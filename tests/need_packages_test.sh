#!/usr/bin/env bash
# tools/need-packages says, before it installs, which installed packages apt
# would upgrade with the ones asked for. Its reading of the simulation
# (`apt-get -s install`) is checked here on captured outputs, without root:
# each case is a simulation, the packages asked for and the note expected.
#   tests/need_packages_test.sh [tools/need-packages]
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tools/need-packages
. "${1:-$here/../tools/need-packages}"

failures=0
check() { # check NAME EXPECTED PACKAGES... < simulation
  local name=$1 expected=$2 got
  shift 2
  got=$(upgrade_note "$@")
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $name"
    echo "  expected: ${expected:-(no note)}"
    echo "  got:      ${got:-(no note)}"
    failures=$((failures + 1))
  fi
}

# The server headers on a machine whose server is a point release behind:
# apt takes the server, the client and libpq to the headers' version.
check "server headers upgrade the server" \
  "need-packages: installing postgresql-server-dev-15 will also upgrade libpq5 (15.18-0+deb12u1 -> 15.20-0+deb12u1), postgresql-client-15 (15.18-0+deb12u1 -> 15.20-0+deb12u1), postgresql-15 (15.18-0+deb12u1 -> 15.20-0+deb12u1); a running PostgreSQL 15 cluster is restarted by that upgrade" \
  postgresql-server-dev-15 <<'EOF'
NOTE: This is only a simulation!
      apt-get needs root privileges for real execution.
      Keep also in mind that locking is deactivated,
      so don't depend on the relevance to the real current situation!
Reading package lists...
Building dependency tree...
Reading state information...
The following additional packages will be installed:
  libpq-dev libpq5 postgresql-15 postgresql-client-15
Suggested packages:
  postgresql-doc-15
The following NEW packages will be installed:
  libpq-dev postgresql-server-dev-15
The following packages will be upgraded:
  libpq5 postgresql-15 postgresql-client-15
3 upgraded, 2 newly installed, 0 to remove and 165 not upgraded.
Inst libpq5 [15.18-0+deb12u1] (15.20-0+deb12u1 Debian-Security:12/oldstable-security [amd64]) []
Inst postgresql-client-15 [15.18-0+deb12u1] (15.20-0+deb12u1 Debian-Security:12/oldstable-security [amd64]) []
Inst postgresql-15 [15.18-0+deb12u1] (15.20-0+deb12u1 Debian-Security:12/oldstable-security [amd64])
Inst libpq-dev (15.20-0+deb12u1 Debian-Security:12/oldstable-security [amd64])
Inst postgresql-server-dev-15 (15.20-0+deb12u1 Debian-Security:12/oldstable-security [amd64])
Conf libpq5 (15.20-0+deb12u1 Debian-Security:12/oldstable-security [amd64])
Conf postgresql-client-15 (15.20-0+deb12u1 Debian-Security:12/oldstable-security [amd64])
Conf postgresql-15 (15.20-0+deb12u1 Debian-Security:12/oldstable-security [amd64])
Conf libpq-dev (15.20-0+deb12u1 Debian-Security:12/oldstable-security [amd64])
Conf postgresql-server-dev-15 (15.20-0+deb12u1 Debian-Security:12/oldstable-security [amd64])
EOF

# Only new packages: nothing to say.
check "new packages only" "" sqlite3 <<'EOF'
Reading package lists...
Building dependency tree...
Reading state information...
The following NEW packages will be installed:
  sqlite3
0 upgraded, 1 newly installed, 0 to remove and 165 not upgraded.
Inst sqlite3 (3.40.1-2+deb12u1 Debian:12.15/oldstable [amd64])
Conf sqlite3 (3.40.1-2+deb12u1 Debian:12.15/oldstable [amd64])
EOF

# Upgrades that touch no server: no word of a cluster. An epoch stays in
# the version, an architecture after a name is dropped; the "Conf" lines and
# the packages in an "Inst" line's trailing brackets (those the step affects)
# are no upgrades.
check "libraries with an epoch and an architecture" \
  "need-packages: installing libcurl4-openssl-dev uuid-dev will also upgrade libcurl4 (7.88.1-10+deb12u14 -> 7.88.1-10+deb12u15), libuuid1 (2.38.1-5+deb12u3 -> 2.38.1-5+deb12u4), bsdutils (1:2.38.1-5+deb12u3 -> 1:2.38.1-5+deb12u4)" \
  libcurl4-openssl-dev uuid-dev <<'EOF'
Inst libcurl4 [7.88.1-10+deb12u14] (7.88.1-10+deb12u15 Debian:12.15/oldstable [amd64]) [curl:amd64 ]
Inst libcurl4-openssl-dev (7.88.1-10+deb12u15 Debian:12.15/oldstable [amd64])
Inst libuuid1:amd64 [2.38.1-5+deb12u3] (2.38.1-5+deb12u4 Debian-Security:12/oldstable-security [amd64])
Conf libuuid1:amd64 (2.38.1-5+deb12u4 Debian-Security:12/oldstable-security [amd64])
Inst bsdutils [1:2.38.1-5+deb12u3] (1:2.38.1-5+deb12u4 Debian-Security:12/oldstable-security [amd64])
Inst uuid-dev (2.38.1-5+deb12u4 Debian-Security:12/oldstable-security [amd64])
Conf bsdutils (1:2.38.1-5+deb12u4 Debian-Security:12/oldstable-security [amd64])
EOF

# The server of another major version names that version; the client
# alone restarts nothing.
check "client and another server" \
  "need-packages: installing postgresql-server-dev-16 will also upgrade postgresql-client-16 (16.8-1.pgdg120+1 -> 16.9-1.pgdg120+1), postgresql-16 (16.8-1.pgdg120+1 -> 16.9-1.pgdg120+1); a running PostgreSQL 16 cluster is restarted by that upgrade" \
  postgresql-server-dev-16 <<'EOF'
Inst postgresql-client-16 [16.8-1.pgdg120+1] (16.9-1.pgdg120+1 apt.postgresql.org:bookworm-pgdg [amd64])
Inst postgresql-16 [16.8-1.pgdg120+1] (16.9-1.pgdg120+1 apt.postgresql.org:bookworm-pgdg [amd64])
Inst postgresql-server-dev-16 (16.9-1.pgdg120+1 apt.postgresql.org:bookworm-pgdg [amd64])
EOF
check "client only" \
  "need-packages: installing libpq-dev will also upgrade postgresql-client-15 (15.18-0+deb12u1 -> 15.20-0+deb12u1)" \
  libpq-dev <<'EOF'
Inst postgresql-client-15 [15.18-0+deb12u1] (15.20-0+deb12u1 Debian-Security:12/oldstable-security [amd64])
Inst libpq-dev (15.20-0+deb12u1 Debian-Security:12/oldstable-security [amd64])
EOF

# A failed simulation writes no Inst line.
check "failed simulation" "" no-such-package <<'EOF'
E: Unable to locate package no-such-package
EOF

[ "$failures" -eq 0 ] || { echo "need_packages_test: $failures case(s) failed"; exit 1; }
echo "need_packages_test: every case gives its note"
