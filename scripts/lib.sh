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
