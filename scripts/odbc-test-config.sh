#!/usr/bin/env bash
# Joins the private unixODBC configurations of the test servers into one, so
# that one process (the test suite, the benchmark) reaches every engine's
# data source. Nothing system-wide is read or written.
#
#   scripts/odbc-test-config.sh OUT SERVER_DIR...   # prints eval-able `export` lines
#
# Each SERVER_DIR is the folder of a started test server
# (scripts/pg-test-server.sh, scripts/mariadb-test-server.sh), holding its
# odbcinst.ini and odbc.ini. OUT receives the joined odbcinst.ini and
# odbc.ini; the exports point ODBCSYSINI and ODBCINI at them. Only the first
# file's [ODBC] section counts: the others' are left out.
set -euo pipefail

(($# >= 2)) || { echo "usage: $0 OUT SERVER_DIR..." >&2; exit 2; }
out=$1
shift
mkdir -p "$out"
out=$(cd "$out" && pwd -P)

# Prints FILE without its [ODBC] section (the driver manager's own settings).
without_odbc_section() { # FILE
  awk '/^\[/ { skip = ($0 == "[ODBC]") } !skip' "$1"
}

{
  echo "[ODBC]"
  echo "Trace = No"
  echo
  for server in "$@"; do
    [[ -f "$server/odbcinst.ini" ]] || { echo "odbc-test-config: no $server/odbcinst.ini (server not started?)" >&2; exit 1; }
    without_odbc_section "$server/odbcinst.ini"
    echo
  done
} >"$out/odbcinst.ini.new"
{
  echo "; Written by scripts/odbc-test-config.sh from the test servers' own files. No password here."
  for server in "$@"; do
    [[ -f "$server/odbc.ini" ]] || { echo "odbc-test-config: no $server/odbc.ini (server not started?)" >&2; exit 1; }
    cat "$server/odbc.ini"
    echo
  done
} >"$out/odbc.ini.new"
mv -f "$out/odbcinst.ini.new" "$out/odbcinst.ini"
mv -f "$out/odbc.ini.new" "$out/odbc.ini"

printf 'export ODBCSYSINI=%q\n' "$out"
printf 'export ODBCINI=%q\n' "$out/odbc.ini"
