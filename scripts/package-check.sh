#!/usr/bin/env bash
# The program as an administrator installs it and a user meets it:
#
#   1. builds the Debian package (cmake --build build --target package) and
#      checks its metadata, its files and its manual page (man -l, no warning),
#      and that cmake --install puts the same files into another prefix;
#   2. installs it with apt-get, which also proves that its dependencies
#      resolve;
#   3. runs /usr/bin/utlinterf as an unprivileged user (made for the run when
#      missing): --version, --help, --list and --copy on a copy of the sample
#      database, exit codes and rows checked; the user's catalogue must land
#      in their own data folder, with no start-up error;
#   4. opens the dialog from the installed path under a private Xvfb until its
#      window shows;
#   5. removes the package (and the user, when it made one).
#
# Needs root: CI runs it as root, without a terminal. Used by test.sh.
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# shellcheck source=scripts/lib-x11.sh
source "$UTL_ROOT/scripts/lib-x11.sh"

readonly PACKAGE=utlinterf
readonly INSTALLED=/usr/bin/utlinterf
readonly USER_NAME=utlprueba
readonly WINDOW_TIMEOUT=30 # seconds to wait for the dialog's window
readonly CAPTION='Copia de Esturctura entre Interfaces'

((EUID == 0)) || utl_die "package-check.sh installs a package: run it as root"

work=$(mktemp -d)
chmod 755 "$work"
app_pid='' made_user=''
cleanup() {
  utl_stop_pids "$app_pid" "$UTL_WM_PID" "$UTL_XVFB_PID"
  if dpkg-query -W -f='${Status}' "$PACKAGE" 2>/dev/null | grep -q 'ok installed'; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "$PACKAGE" >/dev/null || true
  fi
  [[ -z "$made_user" ]] || userdel --remove "$USER_NAME" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

failures=0
fail() {
  printf 'FAIL: %s\n' "$*" >&2
  failures=$((failures + 1))
}
pass() { utl_log "ok: $*"; }

# Runs COMMAND... as the unprivileged user, from its own folder, with the
# environment of a fresh login (HOME, USER, PATH), the given extra VAR=value
# pairs, standard output to OUT and standard error to ERR; returns its status.
as_user() { # OUT ERR [VAR=value...] -- COMMAND...
  local out=$1 err=$2
  shift 2
  local vars=()
  while [[ $1 != -- ]]; do vars+=("$1"); shift; done
  shift
  (cd "$user_dir" && setpriv --reuid="$USER_NAME" --regid="$USER_NAME" --init-groups --reset-env \
    env "${vars[@]}" "$@" >"$out" 2>"$err")
}

# --- 1. the package ----------------------------------------------------------------

utl_install_deps
rm -f "$UTL_BUILD_DIR"/"$PACKAGE"_*.deb
utl_build all
cmake --build "$UTL_BUILD_DIR" --target package
debs=("$UTL_BUILD_DIR"/"$PACKAGE"_*.deb)
[[ -f "${debs[0]}" ]] || utl_die "no ${PACKAGE}_*.deb in $UTL_BUILD_DIR"
deb=${debs[0]}
utl_log "package: $deb"

version=$("$UTL_BUILD_DIR/utlinterf" --version)
[[ "$version" =~ ^utlinterf\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version of the build says '$version'"
field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == "$PACKAGE" ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == "${version#utlinterf }" ]] || fail "Version $(field Version), program says $version"
[[ "$(field Maintainer)" =~ ^.+\ \<.+@.+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[[ -n "$(field Section)" ]] || fail "no Section"
[[ "$(field Description)" == *accounting* ]] || fail "Description: $(field Description)"
# dpkg-shlibdeps' share: the libraries the program links, with versions.
for lib in 'libqt6core6 (>=' 'libqt6widgets6 (>=' 'libsqlite3-0 (>=' 'libodbc2 (>=' 'libc6 (>='; do
  [[ "$(field Depends)" == *"$lib"* ]] || fail "Depends lacks $lib: $(field Depends)"
done
for plugin in libqt6sql6-sqlite libqt6sql6-odbc; do
  [[ "$(field Depends)" == *"$plugin"* ]] || fail "Depends lacks $plugin"
done
[[ "$(field Recommends)" == *odbc-postgresql* && "$(field Recommends)" == *odbc-mariadb* ]] ||
  fail "Recommends: $(field Recommends)"
contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
package_files=(./usr/bin/utlinterf ./usr/share/man/man1/utlinterf.1.gz
  ./usr/share/icons/hicolor/32x32/apps/utlinterf.xpm ./usr/share/doc/utlinterf/README.md
  ./usr/share/doc/utlinterf/docs/dialog.png)
for path in "${package_files[@]}"; do
  grep -qx -- "$path" <<<"$contents" || fail "the package lacks $path"
done
pass "package metadata and contents ($(field Version), $(field Section))"

# The same files install into any prefix, without a package.
cmake --install "$UTL_BUILD_DIR" --prefix "$work/prefix" >/dev/null
for path in "${package_files[@]}"; do
  [[ -e "$work/prefix/${path#./usr/}" ]] || fail "cmake --install --prefix lacks ${path#./usr/}"
done
pass "cmake --install into another prefix"

# The manual page renders without a single warning, and man-db can read its name.
man_err=$(MANWIDTH=80 man --warnings -l "$UTL_BUILD_DIR/utlinterf.1" 2>&1 >"$work/man.txt") || fail "man -l failed"
[[ -z "$man_err" ]] || fail "man -l warns: $man_err"
if ! grep -q 'OPCIONES' "$work/man.txt" || ! grep -q -- '--version' "$work/man.txt"; then
  fail "the manual page lacks its options"
fi
[[ "$(lexgrog "$UTL_BUILD_DIR/utlinterf.1")" == *'"utlinterf - copia de estructura de interfaces"'* ]] ||
  fail "lexgrog: $(lexgrog "$UTL_BUILD_DIR/utlinterf.1" 2>&1)"
pass "manual page renders without warnings"

# --- 2. installed with apt-get -----------------------------------------------------

install_package() {
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$work/apt.log" 2>&1
}
if ! install_package; then
  utl_log "apt-get install failed; updating the package lists once"
  apt-get update -q >/dev/null
  install_package || { cat "$work/apt.log" >&2; utl_die "apt-get install $deb failed"; }
fi
[[ -x "$INSTALLED" ]] || utl_die "$INSTALLED is not there after installing"
pass "installed with apt-get"

# --- 3. the command line as an unprivileged user -----------------------------------

if ! id "$USER_NAME" >/dev/null 2>&1; then
  useradd --create-home --shell /usr/sbin/nologin "$USER_NAME"
  made_user=1
fi
user_home=$(getent passwd "$USER_NAME" | cut -d: -f6)
user_catalogue="$user_home/.local/share/utlinterf/consultas.qlx"
rm -f "$user_catalogue"

# The user's own folder: SQLite writes its journal beside the database.
user_dir="$work/user"
mkdir "$user_dir"
utl_ensure_sample_db
db="$user_dir/utlinterf.db"
cp "$UTL_SAMPLE_DB" "$db"
chown -R "$USER_NAME:" "$user_dir"
conn="@DbName=$db;"
sql() { sqlite3 -batch -noheader "$db" "$1"; }

as_user "$work/out" "$work/err" -- "$INSTALLED" --version || fail "--version exit $?"
[[ "$(cat "$work/out")" == "$version" ]] || fail "installed --version says '$(cat "$work/out")'"
as_user "$work/out" "$work/err" -- "$INSTALLED" --help || fail "--help exit $?"
if ! grep -q -- '--version' "$work/out" || ! grep -q 'Códigos de salida:' "$work/out"; then
  fail "--help lacks its text"
fi
pass "--version and --help"

rc=0
as_user "$work/out" "$work/err" -- "$INSTALLED" --list "$conn" || rc=$?
((rc == 0)) || fail "--list exit $rc: $(cat "$work/err")"
[[ ! -s "$work/err" ]] || fail "--list wrote errors (start-up?): $(cat "$work/err")"
expected=$(sql "SELECT DISTINCT TRIM(NOMBRE) FROM V_TA_INTERFACES" | sort)
[[ "$(sort "$work/out")" == "$expected" ]] || fail "--list gave $(tr '\n' ' ' <"$work/out"), the database holds $(tr '\n' ' ' <<<"$expected")"
[[ -f "$user_catalogue" && "$(stat -c %s "$user_catalogue")" == 4808 ]] ||
  fail "no 4808-byte catalogue in $user_catalogue"
[[ ! -e "$(dirname "$INSTALLED")/consultas.qlx" ]] || fail "a catalogue beside the installed program"
pass "--list as $USER_NAME ($(wc -l <"$work/out") interfaces), catalogue in the user's folder"

# Table and key column of each interface table, as the copy prints them.
tables=(V_TA_INTERFACES:NOMBRE V_TA_INTERFACES_DETALLE:INTERFACE V_TA_INTERFACES_AsignacionCampos:INTERFACE
  V_TA_Interfaces_Equivalencia:INTERFACE V_TA_INTERFACES_FILTROS:NOMBRE_INTERFACE)
rows() { # TABLE:KEY NAME
  sql "SELECT COUNT(*) FROM ${1%%:*} WHERE TRIM(${1#*:}) = '${2//\'/\'\'}'"
}
source_name=$(head -n 1 <<<"$expected")
new_name="${source_name}_PAQUETE"
rc=0
as_user "$work/out" "$work/err" -- "$INSTALLED" --copy "$source_name" --to "$new_name" "$conn" || rc=$?
((rc == 0)) || fail "--copy exit $rc: $(cat "$work/err")"
for entry in "${tables[@]}"; do
  table=${entry%%:*}
  copied=$(rows "$entry" "$new_name")
  original=$(rows "$entry" "$source_name")
  [[ "$table" != V_TA_INTERFACES ]] || ((original <= 1)) || original=1 # the first header only
  [[ "$copied" == "$original" ]] || fail "$table: $copied rows of $new_name, $original of $source_name"
  grep -qx "$table"$'\t'"$copied" "$work/out" || fail "--copy did not print '$table<TAB>$copied'"
done
pass "--copy $source_name --to $new_name as $USER_NAME"

rc=0
as_user "$work/out" "$work/err" -- "$INSTALLED" --copy "$source_name" --to "$new_name" "$conn" || rc=$?
((rc == 1)) || fail "a second --copy to an existing name exit $rc, not 1"
[[ "$(rows V_TA_INTERFACES:NOMBRE "$new_name")" == 1 ]] || fail "the refused copy changed $new_name"
rc=0
as_user "$work/out" "$work/err" -- "$INSTALLED" --copy "$source_name" "$conn" || rc=$?
((rc == 2)) || fail "--copy without --to exit $rc, not 2"
pass "refused copy exits 1, usage error 2"

# --- 4. the dialog from the installed path -----------------------------------------

utl_start_x "$work"
(cd "$user_dir" && exec setpriv --reuid="$USER_NAME" --regid="$USER_NAME" --init-groups --reset-env \
  env DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb "$INSTALLED" "$conn") >"$work/app.log" 2>&1 &
app_pid=$!
dialog_shown() {
  kill -0 "$app_pid" 2>/dev/null || return 2
  [[ -n "$(utl_windows_titled "$CAPTION")" ]]
}
if utl_wait_for "$WINDOW_TIMEOUT" dialog_shown; then
  pass "the dialog's window shows from $INSTALLED"
else
  cat "$work/app.log" >&2
  fail "no window titled '$CAPTION' within $WINDOW_TIMEOUT s"
fi
utl_stop_pids "$app_pid"

# --- 5. removed ----------------------------------------------------------------------

DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "$PACKAGE" >/dev/null
[[ ! -e "$INSTALLED" ]] || fail "$INSTALLED is still there after removing the package"
pass "removed"

((failures == 0)) || utl_die "$failures check(s) failed"
utl_log "package check passed"
