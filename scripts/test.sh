#!/usr/bin/env bash
# shellcheck disable=SC2317,SC2119  # stage functions are called indirectly, by name
# THE test command (.ci/run calls exactly this):
#   install dependencies -> build -> start a throwaway PostgreSQL and a
#   throwaway MariaDB -> join their ODBC data sources into one private
#   configuration -> check it -> run the whole suite with ctest.
# Exits with ctest's status. Both servers are stopped on every exit.
#
# Each stage is a function below; the main sequence is at the end. After the
# main suite come a sanitizer build of the whole suite and short fuzzing runs,
# each in a build folder of its own (build-asan/, build-fuzz/), and the check
# of the Debian package (it installs the package, so it needs root).
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

PG_DIR="$UTL_BUILD_DIR/pgtest"
MARIA_DIR="$UTL_BUILD_DIR/mariatest"
ODBC_DIR="$UTL_BUILD_DIR/odbctest"
ASAN_DIR="$UTL_ROOT/build-asan"
FUZZ_DIR="$UTL_ROOT/build-fuzz"

stage_install_deps() {
  utl_install_deps
}

stage_build() {
  utl_build
}

# Quietly: ctest's summary should stay near the end of the output.
stop_pg() {
  bash "$UTL_ROOT/scripts/pg-test-server.sh" stop "$PG_DIR" >/dev/null 2>&1 || true
}
stop_maria() {
  bash "$UTL_ROOT/scripts/mariadb-test-server.sh" stop "$MARIA_DIR" >/dev/null 2>&1 || true
}
stop_servers() {
  stop_pg
  stop_maria
}

# Starts the server and takes its environment (ODBCSYSINI, ODBCINI,
# UTL_TEST_PG_*, PG*) into this shell, so ctest and the tests inherit it.
stage_start_pg() {
  trap stop_servers EXIT
  local exports
  exports=$(bash "$UTL_ROOT/scripts/pg-test-server.sh" start "$PG_DIR")
  eval "$exports"
  # The database tests fail, never skip, when PostgreSQL cannot be reached.
  export UTL_REQUIRE_PG=1
}

# The same for MariaDB (UTL_TEST_MARIA_*).
stage_start_maria() {
  trap stop_servers EXIT
  local exports
  exports=$(bash "$UTL_ROOT/scripts/mariadb-test-server.sh" start "$MARIA_DIR")
  eval "$exports"
  # The database tests fail, never skip, when MariaDB cannot be reached.
  export UTL_REQUIRE_MARIA=1
}

# One private ODBC configuration holding both servers' drivers and data
# sources, so one test process reaches every engine (ODBCSYSINI, ODBCINI).
stage_odbc_config() {
  local exports
  exports=$(bash "$UTL_ROOT/scripts/odbc-test-config.sh" "$ODBC_DIR" "$PG_DIR" "$MARIA_DIR")
  eval "$exports"
}

stage_check_odbc() {
  bash "$UTL_ROOT/scripts/check-odbc.sh"
}

# Serial on purpose (no -j): the database tests share one server.
stage_ctest() {
  ctest --test-dir "$UTL_BUILD_DIR" --output-on-failure
}

# --- later stages ---------------------------------------------------------------

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (and LeakSanitizer) in build-asan/, against the same PostgreSQL server. Any
# report, from a test or from a program a test starts, fails the stage, even
# when the test itself passed; see utl_sanitizer_env. Built with clang: its
# single sanitizer runtime writes UBSan's reports to the report files too
# (gcc's separate libubsan prints them on standard error only).
stage_sanitizer_suite() {
  utl_sanitizer_env "$ASAN_DIR/reports"
  cmake -S "$UTL_ROOT" -B "$ASAN_DIR" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUTL_SANITIZE=ON -DUTL_BENCH=OFF
  cmake --build "$ASAN_DIR" -j2 --target utltests utlinterf
  local rc=0
  ctest --test-dir "$ASAN_DIR" --output-on-failure || rc=$?
  utl_sanitizer_reports "$ASAN_DIR/reports" || rc=1
  return "$rc"
}

# The libFuzzer targets (fuzz/), built with clang in build-fuzz/, each run for
# UTL_FUZZ_SECONDS (60 by default) on a copy of its seed corpus. A crash, a
# hang or a sanitizer report fails the stage; the input that did it is kept in
# build-fuzz/run/.
stage_fuzz_short() {
  cmake -S "$UTL_ROOT" -B "$FUZZ_DIR" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUTL_FUZZ=ON -DUTL_BENCH=OFF
  cmake --build "$FUZZ_DIR" -j2 --target fuzz_linea_comandos fuzz_ini fuzz_intercambio
  local work="$FUZZ_DIR/run" rc=0
  rm -rf "$work"
  mkdir -p "$work"
  utl_fuzz_run "$FUZZ_DIR" fuzz_linea_comandos "${UTL_FUZZ_SECONDS:-60}" "$work" || rc=1
  utl_fuzz_run "$FUZZ_DIR" fuzz_ini "${UTL_FUZZ_SECONDS:-60}" "$work" || rc=1
  utl_fuzz_run "$FUZZ_DIR" fuzz_intercambio "${UTL_FUZZ_SECONDS:-60}" "$work" || rc=1
  return "$rc"
}

# The Debian package built, installed with apt-get, run as an unprivileged
# user (command line and dialog) and removed; see scripts/package-check.sh.
stage_package_check() {
  bash "$UTL_ROOT/scripts/package-check.sh"
}

# --- main -------------------------------------------------------------------------

# Ctrl-C or a kill still runs the EXIT trap that stops the server.
trap 'exit 130' INT
trap 'exit 143' TERM

run_stage() {
  local name=$1 start=$SECONDS
  utl_log "stage $name"
  "stage_$name"
  utl_log "stage $name done in $((SECONDS - start)) s"
}

# Runs a stage that must not stop the script when it fails, in a subshell with
# `set -e` in force (calling it in an `if` or `||` would switch -e off inside
# it); the first failure's status goes to $status.
status=0
keep_going() {
  local rc
  set +e
  (set -e; run_stage "$1")
  rc=$?
  set -e
  if ((rc != 0)); then
    utl_log "stage $1 failed (exit $rc)"
    ((status != 0)) || status=$rc
  fi
}

# These stop the script at the first failure.
run_stage install_deps
run_stage build
run_stage start_pg
run_stage start_maria
run_stage odbc_config
run_stage check_odbc

# The suite, then the later stages, which run even when the suite failed;
# the exit status is the first failure's, so normally ctest's.
keep_going ctest
keep_going sanitizer_suite
keep_going fuzz_short
keep_going package_check

exit "$status"
