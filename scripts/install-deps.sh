#!/usr/bin/env bash
# Installs every Debian 12 package the project needs (build, tests, run,
# screenshots, fuzzing). Idempotent: when everything is already installed it
# only asks dpkg and returns within a second, without touching apt.
set -euo pipefail

packages=(
  # Build toolchain (normally present already, listed so a bare machine works).
  cmake g++ libgtest-dev libbenchmark-dev
  # Qt 6 Widgets + Qt SQL with the SQLite and ODBC drivers.
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-odbc
  # ODBC: driver manager headers, isql, and the PostgreSQL driver (psqlodbcw.so).
  unixodbc-dev unixodbc odbc-postgresql
  # The test PostgreSQL server (scripts/pg-test-server.sh) and psql.
  postgresql
  # The test MariaDB server (scripts/mariadb-test-server.sh), its client, and
  # MariaDB Connector/ODBC (libmaodbc.so).
  mariadb-server odbc-mariadb
  # The embedded database and the tool that builds the sample one.
  libsqlite3-dev sqlite3
  # Headless display for the dialog: Xvfb (+ xauth, which xvfb-run needs and
  # --no-install-recommends leaves out), a window manager for the title bar,
  # xwininfo/xprop to find the window, ImageMagick's import for screenshots.
  xvfb xauth openbox x11-utils imagemagick
  # Fonts: DejaVu as the default face, Liberation for "Courier New" metrics.
  fonts-dejavu-core fonts-liberation
  # clang + its runtime libraries for the sanitizer and libFuzzer builds.
  clang libclang-rt-14-dev
)

# One dpkg-query call for all packages. Unknown packages make it exit non-zero
# and print to stderr; they simply don't appear as installed.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  if ! grep -qx "$p install ok installed" <<<"$installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#packages[@]} packages present" >&2
  exit 0
fi

echo "install-deps: installing: ${missing[*]}" >&2
if ((EUID == 0)); then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "install-deps: not root and no sudo; install these as root: ${missing[*]}" >&2
  exit 1
fi

"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${missing[@]}"

# The package may start a system MariaDB server (port 3306, /run/mysqld).
# The tests never use it and it would only take memory from them: stop it.
# It shares neither port nor socket with the test server, so this is a
# courtesy, not a need; it fails quietly where there is no init system.
if [[ " ${missing[*]} " == *" mariadb-server "* ]]; then
  "${as_root[@]}" invoke-rc.d mariadb stop >/dev/null 2>&1 || true
fi
