#!/usr/bin/env bash
# The benchmark: installs the dependencies (scripts/install-deps.sh), builds
# utlbench in Release in build-bench/, starts a throwaway PostgreSQL and
# MariaDB in build-bench/pgtest and build-bench/mariatest with one private
# ODBC configuration for both, runs the benchmark on SQLite and on
# PostgreSQL and MariaDB over ODBC, and stops the servers on every exit.
#
#   scripts/bench.sh [utlbench arguments, e.g. --rows 10000,100000 --rounds 3]
#
# Exits with utlbench's status: 0 when every measurement completed (missed
# targets are listed in its output, not in the status).
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

BENCH_DIR="$UTL_ROOT/build-bench"
PG_DIR="$BENCH_DIR/pgtest"
MARIA_DIR="$BENCH_DIR/mariatest"
ODBC_DIR="$BENCH_DIR/odbctest"

stop_servers() {
  bash "$UTL_ROOT/scripts/pg-test-server.sh" stop "$PG_DIR" >/dev/null 2>&1 || true
  bash "$UTL_ROOT/scripts/mariadb-test-server.sh" stop "$MARIA_DIR" >/dev/null 2>&1 || true
}

# Ctrl-C or a kill still runs the EXIT trap that stops the servers.
trap 'exit 130' INT
trap 'exit 143' TERM

utl_log "dependencies"
utl_install_deps

utl_log "build (Release) in build-bench/"
cmake -S "$UTL_ROOT" -B "$BENCH_DIR" -DCMAKE_BUILD_TYPE=Release -DUTL_BENCH=ON >&2
cmake --build "$BENCH_DIR" -j2 --target utlbench >&2

utl_log "PostgreSQL test server in build-bench/pgtest"
trap stop_servers EXIT
eval "$(bash "$UTL_ROOT/scripts/pg-test-server.sh" start "$PG_DIR")"
utl_log "MariaDB test server in build-bench/mariatest"
eval "$(bash "$UTL_ROOT/scripts/mariadb-test-server.sh" start "$MARIA_DIR")"
eval "$(bash "$UTL_ROOT/scripts/odbc-test-config.sh" "$ODBC_DIR" "$PG_DIR" "$MARIA_DIR")"

utl_log "utlbench $*"
"$BENCH_DIR/bench/utlbench" "$@"
