#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests, living in its own folder.
#
#   scripts/pg-test-server.sh start  DIR   # prints eval-able `export` lines
#   scripts/pg-test-server.sh status DIR   # exit 0 when running, 3 when not
#   scripts/pg-test-server.sh stop   DIR   # safe when nothing runs
#
# The server listens on 127.0.0.1 only, on the first free port from 54329 up,
# with its Unix socket inside DIR. TCP logins need a password (scram-sha-256);
# the Unix socket admits only the server's own superuser (peer), which this
# script uses to create the role `utl` (a new random password at every start)
# and the database `utl`. Durability is switched off for speed.
#
# Layout of DIR (files that hold the password are mode 600):
#   server/        data/, socket/, server.log, owned by the server's user
#   password       the `utl` password
#   pgpass         a libpq password file for psql (PGPASSFILE)
#   env            the export lines that `start` prints
#   odbcinst.ini   private unixODBC driver list (ODBCSYSINI=DIR)
#   odbc.ini       the data sources utl_pg, utl_pg_rb0/1/2 (ODBCINI), no password
#   runtime_dir    where server/ really is when it could not be inside DIR
#
# initdb and postgres refuse to run as root: as root they run as the
# `postgres` system user, otherwise as the invoking user.
set -euo pipefail

readonly FIRST_PORT=54329
readonly PORT_TRIES=100
readonly ROLE=utl
readonly DATABASE=utl
readonly DSN=utl_pg

usage() {
  echo "usage: $0 start|stop|status|pause|resume DIR" >&2
  exit 2
}
log() { printf 'pg-test-server: %s\n' "$*" >&2; }
die() { log "error: $*"; exit 1; }

(($# == 2)) || usage
action=$1
case $action in start | stop | status | pause | resume) ;; *) usage ;; esac

# Settings left in the caller's environment (say, by an earlier eval of our
# own output) must not steer the admin commands below.
unset PGHOST PGHOSTADDR PGPORT PGUSER PGDATABASE PGPASSFILE PGPASSWORD PGSERVICE PGOPTIONS PGDATA

pgbin=$(printf '%s\n' /usr/lib/postgresql/*/bin | sort -V | tail -1)
[[ -n "$pgbin" && -x "$pgbin/pg_ctl" ]] || die "PostgreSQL not found in /usr/lib/postgresql/*/bin (run scripts/install-deps.sh)"

if ((EUID == 0)); then
  server_user=postgres
  id "$server_user" >/dev/null 2>&1 || die "no '$server_user' system user"
else
  server_user=$(id -un)
fi

# Runs a command as the server's user, from the runtime folder (the user
# `postgres` may not be allowed into the caller's current folder).
as_server() {
  if ((EUID == 0)); then
    (cd "$rt" && runuser -u "$server_user" -- "$@")
  else
    (cd "$rt" && "$@")
  fi
}

# --- where things are ---------------------------------------------------------

if [[ $action == start ]]; then
  mkdir -p "$2"
elif [[ ! -d "$2" ]]; then
  log "not running (no folder $2)"
  [[ $action == stop ]] && exit 0 || exit 3
fi
dir=$(cd "$2" && pwd -P)

# The runtime folder: DIR/server normally; a folder under /tmp recorded in
# DIR/runtime_dir when the server's user cannot reach DIR (a repository under
# /root, say) or when the socket path would pass the 107-byte limit.
current_runtime_dir() {
  if [[ -f "$dir/runtime_dir" ]]; then cat "$dir/runtime_dir"; else echo "$dir/server"; fi
}
rt=$(current_runtime_dir)

is_running() {
  [[ -f "$rt/data/postmaster.pid" ]] && as_server "$pgbin/pg_ctl" status -D "$rt/data" >/dev/null 2>&1
}

# postmaster.pid: line 1 pid, line 4 port.
running_port() { sed -n 4p "$rt/data/postmaster.pid"; }
running_pid() { sed -n 1p "$rt/data/postmaster.pid"; }

remove_runtime_dir() {
  if [[ -f "$dir/runtime_dir" ]]; then
    rm -rf -- "$(cat "$dir/runtime_dir")"
    rm -f "$dir/runtime_dir"
  fi
}

# --- status / stop ------------------------------------------------------------

if [[ $action == status ]]; then
  if is_running; then
    echo "running: pid $(running_pid), 127.0.0.1:$(running_port), data $rt/data, log $rt/server.log"
    exit 0
  fi
  echo "not running ($dir)"
  exit 3
fi

if [[ $action == stop ]]; then
  if is_running; then
    as_server "$pgbin/pg_ctl" stop -D "$rt/data" -m fast -w -t 60 >&2
  else
    log "not running ($dir)"
  fi
  # A runtime folder under /tmp is ours alone: remove it. DIR/server stays
  # for its log; the next start wipes it.
  remove_runtime_dir
  exit 0
fi

# pause/resume: stop the running server and start it again later on the same
# data, port and password, as a server that goes away under its clients does
# (the fault tests use them).
if [[ $action == pause ]]; then
  is_running || die "not running ($dir)"
  running_port >"$dir/paused_port"
  as_server "$pgbin/pg_ctl" stop -D "$rt/data" -m fast -w -t 60 >/dev/null
  exit 0
fi

if [[ $action == resume ]]; then
  if is_running; then exit 0; fi
  [[ -f "$dir/paused_port" ]] || die "not paused ($dir)"
  as_server "$pgbin/pg_ctl" start -D "$rt/data" -l "$rt/server.log" -o "-p $(cat "$dir/paused_port")" -w -t 60 >/dev/null
  rm -f "$dir/paused_port"
  exit 0
fi

# --- start --------------------------------------------------------------------

# Only letters and digits: safe inside SQL quotes, pgpass and shell alike.
new_password() { od -An -tx1 -N18 /dev/urandom | tr -d ' \n'; }

# Writes a file readable by its owner only.
write_private() { # FILE CONTENT
  rm -f "$1"
  (umask 077 && printf '%s' "$2" >"$1")
}

psql_admin() { # PORT, SQL on stdin
  as_server "$pgbin/psql" -X -q -v ON_ERROR_STOP=1 -h "$rt/socket" -p "$1" \
    -U "$server_user" -d postgres
}

# Port free on 127.0.0.1? (bash connects; refused means free)
port_free() { ! (: <>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

init_cluster() {
  # Fresh runtime folder every time: the server is throwaway.
  remove_runtime_dir
  rm -rf -- "$dir/server"
  rt="$dir/server"
  local traversable=1
  if ((EUID == 0)) && ! runuser -u "$server_user" -- test -x "$dir"; then traversable=0; fi
  local socket_file="/socket/.s.PGSQL.NNNNN.lock" # the longest path the server makes there
  if ((traversable == 0 || ${#rt} + ${#socket_file} > 107)); then
    rt=$(mktemp -d /tmp/utl-pgtest.XXXXXX)
    printf '%s\n' "$rt" >"$dir/runtime_dir"
    log "using $rt for the server's files (DIR unreachable for $server_user or too long a path)"
  fi
  [[ "$rt" != *"'"* ]] || die "the folder's path must not contain a single quote: $rt"
  mkdir -p "$rt/socket"
  chmod 700 "$rt" "$rt/socket"
  ((EUID == 0)) && chown -R "$server_user:" "$rt"

  # C.UTF-8 when the system has it (Unicode-aware upper/lower for accented
  # text), else the plain C locale; UTF-8 encoding either way.
  local locale_opt=(--no-locale) locales
  locales=$(locale -a 2>/dev/null || true)
  if grep -qix 'c\.utf-\?8' <<<"$locales"; then locale_opt=(--locale=C.UTF-8); fi
  if ! as_server "$pgbin/initdb" -D "$rt/data" -U "$server_user" -E UTF8 "${locale_opt[@]}" \
    --auth-local=peer --auth-host=scram-sha-256 --no-sync >"$rt/initdb.log" 2>&1; then
    cat "$rt/initdb.log" >&2
    die "initdb failed"
  fi

  # Only the superuser through the socket (peer), everybody else over TCP
  # on loopback with a password. No trust anywhere.
  cat >"$rt/data/pg_hba.conf" <<HBA
# TYPE  DATABASE  USER            ADDRESS        METHOD
local   all       $server_user                   peer
host    all       all             127.0.0.1/32   scram-sha-256
HBA
  cat >>"$rt/data/postgresql.conf" <<CONF

# --- scripts/pg-test-server.sh: throwaway test server ---
listen_addresses = '127.0.0.1'
unix_socket_directories = '$rt/socket'
unix_socket_permissions = 0700
password_encryption = scram-sha-256
# Speed over durability: a crash loses the data, and nobody cares.
fsync = off
synchronous_commit = off
full_page_writes = off
CONF
  ((EUID == 0)) && chown "$server_user:" "$rt/data/pg_hba.conf" "$rt/data/postgresql.conf"
  return 0
}

start_server() {
  local port=$FIRST_PORT last=$((FIRST_PORT + PORT_TRIES))
  while ((port < last)); do
    if port_free "$port"; then
      # -l: pg_ctl (as the server's user) appends to it; create it as theirs.
      as_server touch "$rt/server.log"
      local before
      before=$(wc -c <"$rt/server.log")
      if as_server "$pgbin/pg_ctl" start -D "$rt/data" -l "$rt/server.log" -o "-p $port" -w -t 60 >/dev/null; then
        echo "$port"
        return 0
      fi
      # Lost a race for the port with another process? Then try the next one.
      if ! grep -q 'could not bind\|could not create any TCP/IP sockets' <<<"$(tail -c +"$((before + 1))" "$rt/server.log")"; then
        tail -n 30 "$rt/server.log" >&2
        die "the server did not start (log: $rt/server.log)"
      fi
      log "port $port was taken meanwhile; trying the next one"
    fi
    port=$((port + 1))
  done
  die "no free port in $FIRST_PORT..$((last - 1))"
}

if is_running; then
  port=$(running_port)
  log "already running on port $port ($rt); reusing it with a new password"
  fresh=0
else
  init_cluster
  port=$(start_server)
  log "started on 127.0.0.1:$port ($rt)"
  fresh=1
fi

password=$(new_password)
# Keep the statement (with the password) out of the server log even if it fails.
{
  echo "SET log_min_error_statement = panic;"
  if ((fresh)); then
    echo "CREATE ROLE $ROLE LOGIN CREATEDB PASSWORD '$password';"
    echo "CREATE DATABASE $DATABASE OWNER $ROLE;"
  else
    echo "ALTER ROLE $ROLE PASSWORD '$password';"
  fi
} | psql_admin "$port" || die "could not set up role $ROLE / database $DATABASE"

write_private "$dir/password" "$password"$'\n'
write_private "$dir/pgpass" "127.0.0.1:$port:*:$ROLE:$password"$'\n'

# --- private unixODBC configuration ---------------------------------------------

driver=$(find /usr/lib -name psqlodbcw.so -print -quit 2>/dev/null || true)
[[ -n "$driver" ]] || die "psqlodbcw.so not found under /usr/lib (package odbc-postgresql)"

# psqlODBC reads CommLog/Debug also as driver-wide defaults from here. CommLog
# would write the password in the clear into a log file: keep both off.
cat >"$dir/odbcinst.ini" <<INI
[ODBC]
Trace = No

[PostgreSQL Unicode]
Description = PostgreSQL ODBC driver (Unicode)
Driver      = $driver
CommLog     = 0
Debug       = 0
INI

dsn_section() { # NAME DESCRIPTION [EXTRA LINE]
  cat <<INI
[$1]
Description     = $2
Driver          = PostgreSQL Unicode
Servername      = 127.0.0.1
Port            = $port
Database        = $DATABASE
SSLMode         = disable
UseDeclareFetch = 1
Fetch           = 1000
CommLog         = 0
Debug           = 0
${3:-}
INI
}

# Rollback level on errors: psqlODBC takes it as the dash suffix of
# Protocol (0 nothing, 1 whole transaction, 2 statement via savepoints; the
# default is 2). There is no separate key for it in odbc.ini.
{
  echo "; Written by scripts/pg-test-server.sh; rewritten at every start. No password here."
  dsn_section "$DSN" "utlinterf tests: cursor mode, driver default rollback level"
  dsn_section "${DSN}_rb0" "utlinterf tests: rollback level 0 (nothing)" "Protocol        = 7.4-0"
  dsn_section "${DSN}_rb1" "utlinterf tests: rollback level 1 (transaction)" "Protocol        = 7.4-1"
  dsn_section "${DSN}_rb2" "utlinterf tests: rollback level 2 (statement)" "Protocol        = 7.4-2"
} >"$dir/odbc.ini"

# --- the exports ------------------------------------------------------------------

exports() {
  local -a vars=(
    ODBCSYSINI "$dir"
    ODBCINI "$dir/odbc.ini"
    UTL_TEST_PG_DIR "$dir"
    UTL_TEST_PG_DSN "$DSN"
    UTL_TEST_PG_DSN_RB0 "${DSN}_rb0"
    UTL_TEST_PG_DSN_RB1 "${DSN}_rb1"
    UTL_TEST_PG_DSN_RB2 "${DSN}_rb2"
    UTL_TEST_PG_HOST 127.0.0.1
    UTL_TEST_PG_PORT "$port"
    UTL_TEST_PG_DATABASE "$DATABASE"
    UTL_TEST_PG_USER "$ROLE"
    UTL_TEST_PG_PASSWORD "$password"
    PGHOST 127.0.0.1
    PGPORT "$port"
    PGUSER "$ROLE"
    PGDATABASE "$DATABASE"
    PGPASSFILE "$dir/pgpass"
  )
  local i
  for ((i = 0; i < ${#vars[@]}; i += 2)); do
    printf 'export %s=%q\n' "${vars[i]}" "${vars[i + 1]}"
  done
}
write_private "$dir/env" "$(exports)"$'\n'
exports
