#!/usr/bin/env bash
# Shared pieces of run.sh, test.sh and screenshot.sh. Source it; it does
# nothing by itself except compute UTL_ROOT and cd there.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The repository root, from this file's location, so scripts work from any
# current folder.
UTL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
UTL_BUILD_DIR="$UTL_ROOT/build"
UTL_SAMPLE_DB="$UTL_ROOT/sample/utlinterf.db"
UTL_SAMPLE_SQL="$UTL_ROOT/scripts/sample-db.sql"
cd "$UTL_ROOT" || exit 1

utl_log() { printf '==> %s\n' "$*" >&2; }
utl_die() { printf 'error: %s\n' "$*" >&2; exit 1; }

utl_install_deps() {
  bash "$UTL_ROOT/scripts/install-deps.sh"
}

# Configures build/ (cheap when already configured) and builds the given
# targets, or everything when none is given.
utl_build() {
  cmake -S "$UTL_ROOT" -B "$UTL_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  local targets=()
  if (($# > 0)); then targets=(--target "$@"); fi
  cmake --build "$UTL_BUILD_DIR" -j2 "${targets[@]}"
}

# Creates sample/utlinterf.db from scripts/sample-db.sql when it is missing.
# sqlite3 writes into a temporary file in the same folder that is renamed
# into place only on success, so a failed run leaves no half database.
# Delete the file to have it made again.
utl_ensure_sample_db() {
  [[ -f "$UTL_SAMPLE_DB" ]] && return 0
  utl_log "creating $UTL_SAMPLE_DB"
  mkdir -p "$(dirname "$UTL_SAMPLE_DB")"
  local tmp
  tmp=$(mktemp "$UTL_SAMPLE_DB.XXXXXX.tmp")
  if ! sqlite3 -bail "$tmp" <"$UTL_SAMPLE_SQL"; then
    rm -f "$tmp"
    utl_die "could not create the sample database from $UTL_SAMPLE_SQL"
  fi
  chmod 644 "$tmp" # mktemp makes it 600
  mv -f "$tmp" "$UTL_SAMPLE_DB"
}

# The program's first argument: the connection string of the sample database.
utl_sample_arg() {
  printf '@DbName=%s;' "$UTL_SAMPLE_DB"
}

# Exports the sanitizer settings for a suite built with -DUTL_SANITIZE=ON: the
# first report ends the process (abort, so the test fails), leaks are looked
# for at exit, and scripts/lsan.supp hides the leaks of third-party libraries.
# Reports go to files in REPORTS (emptied here) instead of standard error, so
# that one from a program a test starts, whose output or exit the test may
# not look at, is still found; utl_sanitizer_reports prints them all.
utl_sanitizer_env() { # REPORTS
  rm -rf "$1"
  mkdir -p "$1"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1:log_path=$1/asan:suppressions=$UTL_ROOT/scripts/asan.supp"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$1/ubsan"
  export LSAN_OPTIONS="suppressions=$UTL_ROOT/scripts/lsan.supp:print_suppressions=0"
}

# Prints every report in REPORTS; fails when there is one.
utl_sanitizer_reports() { # REPORTS
  local reports=("$1"/*)
  [[ -e "${reports[0]}" ]] || return 0
  local report
  for report in "${reports[@]}"; do
    printf '\n----- %s\n' "$report" >&2
    cat "$report" >&2
  done
  utl_log "${#reports[@]} sanitizer report(s) in $1"
  return 1
}

# Runs the libFuzzer target NAME (built in the build folder BUILD) for
# SECONDS on a copy of fuzz/corpus/NAME in WORK, so the repository is never
# written to, and prints its executions and seconds. Fails on a crash, a hang (an input
# running over 5 s), memory over 2 GB or a sanitizer report, after printing
# the end of the log; the log and the input that did it stay in WORK.
utl_fuzz_run() { # BUILD NAME SECONDS WORK
  local build=$1 name=$2 seconds=$3 work=$4
  local corpus="$work/$name" log="$work/$name.log" rc=0
  mkdir -p "$corpus"
  cp "$UTL_ROOT/fuzz/corpus/$name"/* "$corpus"/
  "$build/fuzz/$name" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -print_final_stats=1 -dict="$UTL_ROOT/fuzz/$name.dict" -artifact_prefix="$work/$name-" \
    "$corpus" >"$log" 2>&1 || rc=$?
  if ((rc != 0)) || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$log"; then
    tail -n 60 "$log" >&2
    utl_log "fuzz $name FAILED (exit $rc): log and reproducer in $work"
    return 1
  fi
  local runs seconds_run
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  seconds_run=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
  utl_log "fuzz $name: ${runs:-?} executions in ${seconds_run:-?} s; no crash, hang or sanitizer report"
}
