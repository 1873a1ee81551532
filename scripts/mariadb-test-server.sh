#!/usr/bin/env bash
# A throwaway MariaDB server for the tests, living in its own folder.
#
#   scripts/mariadb-test-server.sh start  DIR   # prints eval-able `export` lines
#   scripts/mariadb-test-server.sh status DIR   # exit 0 when running, 3 when not
#   scripts/mariadb-test-server.sh stop   DIR   # safe when nothing runs
#   scripts/mariadb-test-server.sh pause  DIR   # stop, keeping data, port and password
#   scripts/mariadb-test-server.sh resume DIR   # start again what pause stopped
#
# The server reads only its own option file (never /etc/mysql), listens on
# 127.0.0.1 only, on the first free port from 33309 up, with its Unix socket
# in its own folder. The account `utl` (a new random password at every start)
# owns the database `utl`; it logs in over TCP with the password. The Unix
# socket admits the server's administrator only (unix_socket authentication
# of the user who installed the data folder), which this script uses for its
# own statements. Server character set utf8mb4 with utf8mb4_general_ci, as a
# Debian system server has. Durability is switched off for speed.
#
# Layout of DIR (files that hold the password are mode 600):
#   server/        my.cnf, data/, tmp/, mariadb.sock, mariadbd.pid, server.log,
#                  owned by the server's user
#   password       the `utl` password
#   client.cnf     a [client] option file for the mariadb command-line client
#   env            the export lines that `start` prints
#   odbcinst.ini   private unixODBC driver list (ODBCSYSINI=DIR)
#   odbc.ini       the data source utl_maria (ODBCINI), no password
#   runtime_dir    where server/ really is when it could not be inside DIR
#
# As root, mariadb-install-db and mariadbd run as the `mysql` system user,
# otherwise as the invoking user. A system server that the package may have
# started is left alone: it has its own port and socket.
set -euo pipefail

readonly FIRST_PORT=33309
readonly PORT_TRIES=100
readonly ACCOUNT=utl
readonly DATABASE=utl
readonly DSN=utl_maria
readonly DRIVER_NAME="MariaDB Unicode"

usage() {
  echo "usage: $0 start|stop|status|pause|resume DIR" >&2
  exit 2
}
log() { printf 'mariadb-test-server: %s\n' "$*" >&2; }
die() { log "error: $*"; exit 1; }

(($# == 2)) || usage
action=$1
case $action in start | stop | status | pause | resume) ;; *) usage ;; esac

# Settings left in the caller's environment must not steer the client below.
unset MYSQL_HOST MYSQL_TCP_PORT MYSQL_UNIX_PORT MYSQL_PWD MYSQL_HOME MARIADB_HOME

for tool in mariadbd mariadb-install-db mariadb mariadb-admin; do
  command -v "$tool" >/dev/null 2>&1 || [[ -x "/usr/sbin/$tool" ]] ||
    die "$tool not found (run scripts/install-deps.sh: packages mariadb-server, mariadb-client)"
done
mariadbd_bin=$(command -v mariadbd 2>/dev/null || echo /usr/sbin/mariadbd)

if ((EUID == 0)); then
  server_user=mysql
  id "$server_user" >/dev/null 2>&1 || die "no '$server_user' system user"
else
  server_user=$(id -un)
fi

# Runs a command as the server's user, from the runtime folder (the user
# `mysql` may not be allowed into the caller's current folder).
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
cnf() { echo "$rt/my.cnf"; }
socket() { echo "$rt/mariadb.sock"; }

running_pid() { cat "$rt/mariadbd.pid" 2>/dev/null || true; }
configured_port() { sed -n 's/^port *= *//p' "$(cnf)" 2>/dev/null; }

# Running: the pid file names a live mariadbd.
is_running() {
  local pid
  pid=$(running_pid)
  [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null &&
    [[ "$(cat "/proc/$pid/comm" 2>/dev/null)" == mariadbd* ]]
}

# The server's administrator through the socket (unix_socket authentication
# of the user that installed the data folder).
admin_sql() { # SQL on stdin
  as_server mariadb --no-defaults --protocol=socket -S "$(socket)" -u "$server_user" --batch --skip-column-names
}

remove_runtime_dir() {
  if [[ -f "$dir/runtime_dir" ]]; then
    rm -rf -- "$(cat "$dir/runtime_dir")"
    rm -f "$dir/runtime_dir"
  fi
}

# Stops the server (SIGTERM: a normal shutdown) and waits for its end.
stop_server() {
  local pid
  pid=$(running_pid)
  kill -TERM "$pid" 2>/dev/null || return 0
  local waited=0
  while kill -0 "$pid" 2>/dev/null; do
    ((waited < 600)) || die "the server (pid $pid) did not stop within 60 s"
    sleep 0.1
    waited=$((waited + 1))
  done
  rm -f "$rt/mariadbd.pid"
}

# Starts mariadbd on the option file's port in the background, detached from
# the caller's terminal and output, and waits until it answers on its socket.
# Returns 0 when up, 10 when the port was taken, 1 otherwise.
launch_server() {
  as_server touch "$rt/server.log"
  local before
  before=$(wc -c <"$rt/server.log")
  # As root mariadbd itself drops to the server's user (--user); setsid
  # detaches it from the caller's terminal, and execs it, so $! is its pid.
  local pid
  pid=$(cd "$rt" && { setsid "$mariadbd_bin" --defaults-file="$(cnf)" --user="$server_user" \
    </dev/null >>"$rt/server.log" 2>&1 & echo $!; })
  local waited=0
  while ((waited < 600)); do
    kill -0 "$pid" 2>/dev/null || break
    if [[ -S "$(socket)" ]] &&
      as_server mariadb-admin --no-defaults --protocol=socket -S "$(socket)" -u "$server_user" ping >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  kill -0 "$pid" 2>/dev/null && kill -TERM "$pid"
  local new_log
  new_log=$(tail -c +"$((before + 1))" "$rt/server.log")
  if grep -q "Can't start server: Bind on TCP/IP port\|Address already in use" <<<"$new_log"; then
    return 10
  fi
  tail -n 30 "$rt/server.log" >&2
  return 1
}

# --- status / stop / pause / resume ---------------------------------------------

if [[ $action == status ]]; then
  if is_running; then
    echo "running: pid $(running_pid), 127.0.0.1:$(configured_port), socket $(socket), log $rt/server.log"
    exit 0
  fi
  echo "not running ($dir)"
  exit 3
fi

if [[ $action == stop ]]; then
  if is_running; then stop_server; else log "not running ($dir)"; fi
  rm -f "$dir/paused"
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
  stop_server
  touch "$dir/paused"
  exit 0
fi

if [[ $action == resume ]]; then
  if is_running; then exit 0; fi
  [[ -f "$dir/paused" ]] || die "not paused ($dir)"
  launch_server || die "the server did not start again on port $(configured_port) (log: $rt/server.log)"
  rm -f "$dir/paused"
  exit 0
fi

# --- start --------------------------------------------------------------------

# Only letters and digits: safe inside SQL quotes, option files and shell alike.
new_password() { od -An -tx1 -N18 /dev/urandom | tr -d ' \n'; }

# Writes a file readable by its owner only.
write_private() { # FILE CONTENT
  rm -f "$1"
  (umask 077 && printf '%s' "$2" >"$1")
}

# Port free on 127.0.0.1? (bash connects; refused means free)
port_free() { ! (: <>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

write_cnf() { # PORT [EXTRA OPTION]
  cat >"$(cnf)" <<CNF
# Written by scripts/mariadb-test-server.sh: a throwaway test server.
[mariadbd]
datadir                        = $rt/data
socket                         = $(socket)
port                           = $1
pid-file                       = $rt/mariadbd.pid
log-error                      = $rt/server.log
# Its own temporary folder: servers sharing /tmp trip over each other's files.
tmpdir                         = $rt/tmp
bind-address                   = 127.0.0.1
skip-name-resolve
character-set-server           = utf8mb4
collation-server               = utf8mb4_general_ci
# Speed over durability: a crash loses the data, and nobody cares.
innodb_flush_log_at_trx_commit = 0
innodb_doublewrite             = 0
innodb_buffer_pool_size        = 128M
innodb_log_file_size           = 48M
sync_frm                       = 0
${2:-}
CNF
  ((EUID == 0)) && chown "$server_user:" "$(cnf)"
  return 0
}

init_data() {
  # Fresh runtime folder every time: the server is throwaway.
  remove_runtime_dir
  rm -rf -- "$dir/server"
  rt="$dir/server"
  local traversable=1
  if ((EUID == 0)) && ! runuser -u "$server_user" -- test -x "$dir"; then traversable=0; fi
  local socket_file="/mariadb.sock.lock" # the longest path the server makes there
  if ((traversable == 0 || ${#rt} + ${#socket_file} > 107)); then
    rt=$(mktemp -d /tmp/utl-mariatest.XXXXXX)
    printf '%s\n' "$rt" >"$dir/runtime_dir"
    log "using $rt for the server's files (DIR unreachable for $server_user or too long a path)"
  fi
  [[ "$rt" != *"'"* && "$rt" != *" "* ]] || die "the folder's path must not contain a quote or a blank: $rt"
  mkdir -p "$rt/tmp"
  chmod 700 "$rt" "$rt/tmp"
  ((EUID == 0)) && chown "$server_user:" "$rt" "$rt/tmp"
  # The bootstrap server needs no port (and must not take one that another
  # test server starting at the same time wants).
  write_cnf "$FIRST_PORT" skip-networking
  local user_opt=()
  ((EUID == 0)) && user_opt=(--user="$server_user")
  if ! as_server mariadb-install-db --defaults-file="$(cnf)" "${user_opt[@]}" --skip-test-db \
    --auth-root-authentication-method=socket --skip-name-resolve >"$rt/install-db.log" 2>&1; then
    cat "$rt/install-db.log" >&2
    die "mariadb-install-db failed"
  fi
}

start_server() {
  local port=$FIRST_PORT last=$((FIRST_PORT + PORT_TRIES)) rc
  while ((port < last)); do
    if port_free "$port"; then
      write_cnf "$port"
      rc=0
      launch_server || rc=$?
      if ((rc == 0)); then
        echo "$port"
        return 0
      fi
      # Lost a race for the port with another process? Then try the next one.
      ((rc == 10)) || die "the server did not start (log: $rt/server.log)"
      log "port $port was taken meanwhile; trying the next one"
    fi
    port=$((port + 1))
  done
  die "no free port in $FIRST_PORT..$((last - 1))"
}

if is_running; then
  port=$(configured_port)
  log "already running on port $port ($rt); reusing it with a new password"
else
  init_data
  port=$(start_server)
  log "started on 127.0.0.1:$port ($rt)"
fi
rm -f "$dir/paused"

password=$(new_password)
# With skip-name-resolve a TCP client from 127.0.0.1 matches the account by
# address, a socket client by 'localhost': the account exists for both.
# PROCESS lets the fault tests see other sessions' open transactions
# (information_schema.INNODB_TRX).
{
  echo "CREATE DATABASE IF NOT EXISTS $DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;"
  for host in localhost 127.0.0.1; do
    echo "CREATE OR REPLACE USER '$ACCOUNT'@'$host' IDENTIFIED BY '$password';"
    echo "GRANT ALL PRIVILEGES ON $DATABASE.* TO '$ACCOUNT'@'$host';"
    echo "GRANT PROCESS ON *.* TO '$ACCOUNT'@'$host';"
  done
} | admin_sql || die "could not set up account $ACCOUNT / database $DATABASE"

write_private "$dir/password" "$password"$'\n'
write_private "$dir/client.cnf" "[client]
host     = 127.0.0.1
port     = $port
user     = $ACCOUNT
password = $password
database = $DATABASE
default-character-set = utf8mb4
"

# --- private unixODBC configuration ---------------------------------------------

driver=$(find /usr/lib -name libmaodbc.so -print -quit 2>/dev/null || true)
[[ -n "$driver" ]] || die "libmaodbc.so not found under /usr/lib (package odbc-mariadb)"

# No [ODBC] section here: this list may be joined with another engine's.
cat >"$dir/odbcinst.ini" <<INI
[$DRIVER_NAME]
Description = MariaDB Connector/ODBC (Unicode)
Driver      = $driver
Threading   = 0
INI

# CHARSET=utf8mb4: text travels as UTF-8 both ways (the connector's default
# and latin1 mangle it). OPTION=2 (FOUND_ROWS): statements report the rows
# they matched, as the other engines do, not only those they changed.
cat >"$dir/odbc.ini" <<INI
; Written by scripts/mariadb-test-server.sh; rewritten at every start. No password here.
[$DSN]
Description = utlinterf tests: MariaDB
Driver      = $DRIVER_NAME
SERVER      = 127.0.0.1
PORT        = $port
DATABASE    = $DATABASE
CHARSET     = utf8mb4
OPTION      = 2
INI

# --- the exports ------------------------------------------------------------------

exports() {
  local -a vars=(
    ODBCSYSINI "$dir"
    ODBCINI "$dir/odbc.ini"
    UTL_TEST_MARIA_DIR "$dir"
    UTL_TEST_MARIA_DSN "$DSN"
    UTL_TEST_MARIA_HOST 127.0.0.1
    UTL_TEST_MARIA_PORT "$port"
    UTL_TEST_MARIA_SOCKET "$(socket)"
    UTL_TEST_MARIA_DATABASE "$DATABASE"
    UTL_TEST_MARIA_USER "$ACCOUNT"
    UTL_TEST_MARIA_PASSWORD "$password"
    UTL_TEST_MARIA_CLIENT_CNF "$dir/client.cnf"
  )
  local i
  for ((i = 0; i < ${#vars[@]}; i += 2)); do
    printf 'export %s=%q\n' "${vars[i]}" "${vars[i + 1]}"
  done
}
write_private "$dir/env" "$(exports)"$'\n'
exports
