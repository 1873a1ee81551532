#!/usr/bin/env bash
# Checks the test server's ODBC set-up before the suite runs, so that a broken
# driver configuration shows up as one clear message instead of many failing
# tests. Needs the environment printed by `scripts/pg-test-server.sh start`
# and, for MariaDB, by `scripts/mariadb-test-server.sh start`, with ODBCINI
# reaching both data sources (scripts/odbc-test-config.sh; test.sh does it):
#
#   eval "$(scripts/pg-test-server.sh start build/pgtest)"; scripts/check-odbc.sh
#
# It verifies that
#   - psql reaches the server with the password file (TCP, scram-sha-256);
#   - the utl_pg data source connects with the password, and refuses a wrong
#     one without echoing it;
#   - the rollback-level data sources really differ: in a transaction,
#     INSERT 1, INSERT 1 (duplicate key error), INSERT 2, COMMIT leaves
#       level 2 (and the default, utl_pg)  rows 1,2   (statement rolled back)
#       level 1                            rows 2     (transaction rolled back)
#       level 0                            no rows    (transaction left aborted)
#   - when UTL_TEST_MARIA_DSN is set (or UTL_REQUIRE_MARIA demands it): the
#     mariadb client reaches the MariaDB server, whose character set and
#     collation are utf8mb4 / utf8mb4_general_ci; utl_maria connects with the
#     password and refuses a wrong one without echoing it; text reaches the
#     server as UTF-8 and comes back exact; and a failed statement undoes
#     only itself (rows 1,2 after the same transaction).
# isql cannot turn autocommit off, so a small C client (odbc-check.c, built
# here in a temporary folder) drives the transactions; psql reads the result.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd -P)

for v in ODBCSYSINI ODBCINI UTL_TEST_PG_DSN UTL_TEST_PG_DSN_RB0 UTL_TEST_PG_DSN_RB1 \
  UTL_TEST_PG_DSN_RB2 UTL_TEST_PG_USER UTL_TEST_PG_PASSWORD PGHOST PGPORT PGPASSFILE; do
  [[ -n "${!v:-}" ]] || { echo "check-odbc: $v is not set (eval the output of pg-test-server.sh start)" >&2; exit 2; }
done

failures=0
pass() { printf 'check-odbc: ok    %s\n' "$*" >&2; }
fail() { printf 'check-odbc: FAIL  %s\n' "$*" >&2; failures=$((failures + 1)); }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"${CC:-cc}" -O1 -o "$tmp/odbc-check" "$here/odbc-check.c" -lodbc

psql_q() { psql -X -q -At -v ON_ERROR_STOP=1 "$@"; }

# 1. psql with the password file.
if who=$(psql_q -c 'SELECT current_user' 2>"$tmp/err"); then
  pass "psql connects as $who to $PGHOST:$PGPORT"
else
  fail "psql cannot connect: $(cat "$tmp/err")"
fi

# 2. The standard data source, with the right and a wrong password.
if "$tmp/odbc-check" connect "$UTL_TEST_PG_DSN" 2>"$tmp/err"; then
  pass "$UTL_TEST_PG_DSN connects with the password"
else
  fail "$UTL_TEST_PG_DSN does not connect: $(cat "$tmp/err")"
fi
wrong="wrong-$RANDOM$RANDOM"
if UTL_TEST_PG_PASSWORD=$wrong "$tmp/odbc-check" connect "$UTL_TEST_PG_DSN" 2>"$tmp/err"; then
  fail "$UTL_TEST_PG_DSN accepted a wrong password"
elif ! grep -q 'password authentication failed' "$tmp/err"; then
  fail "$UTL_TEST_PG_DSN refused a wrong password, but not for the password: $(cat "$tmp/err")"
elif grep -qF "$wrong" "$tmp/err"; then
  fail "$UTL_TEST_PG_DSN echoes the password in its error message"
else
  pass "$UTL_TEST_PG_DSN refuses a wrong password ($(grep -m 1 -o 'password authentication failed[^"]*"[^"]*"' "$tmp/err"))"
fi

# 3. The rollback levels, by behaviour.
check_rollback() { # DSN EXPECTED_ROWS WHAT
  local dsn=$1 expected=$2 what=$3 table="utl_check_odbc_$$_$1" outcome rows
  psql_q -c "SET client_min_messages = warning; DROP TABLE IF EXISTS $table; CREATE TABLE $table (id INTEGER PRIMARY KEY)" >/dev/null
  # The failing INSERTs print the driver's messages: expected, keep them out.
  outcome=$("$tmp/odbc-check" rollback "$dsn" "$table" 2>"$tmp/err") || true
  rows=$(psql_q -c "SELECT COALESCE(string_agg(id::text, ',' ORDER BY id), '') FROM $table")
  psql_q -c "DROP TABLE $table"
  if [[ "$rows" == "$expected" ]]; then
    pass "$dsn: $what: rows after commit [${rows}] ($outcome)"
  else
    fail "$dsn: $what: expected rows [$expected], got [$rows] ($outcome) $(cat "$tmp/err")"
  fi
}
check_rollback "$UTL_TEST_PG_DSN" "1,2" "default level = statement"
check_rollback "$UTL_TEST_PG_DSN_RB2" "1,2" "level 2, statement"
check_rollback "$UTL_TEST_PG_DSN_RB1" "2" "level 1, transaction"
check_rollback "$UTL_TEST_PG_DSN_RB0" "" "level 0, nothing"

# 4. MariaDB.
maria_vars=(UTL_TEST_MARIA_DSN UTL_TEST_MARIA_USER UTL_TEST_MARIA_PASSWORD UTL_TEST_MARIA_CLIENT_CNF)
if [[ -n "${UTL_TEST_MARIA_DSN:-}" || -n "${UTL_REQUIRE_MARIA:-}" ]]; then
  for v in "${maria_vars[@]}"; do
    [[ -n "${!v:-}" ]] || { echo "check-odbc: $v is not set (eval the output of mariadb-test-server.sh start)" >&2; exit 2; }
  done
  maria_q() { mariadb --defaults-file="$UTL_TEST_MARIA_CLIENT_CNF" --batch --skip-column-names "$@"; }
  maria_odbc() { ODBC_CHECK_USER=$UTL_TEST_MARIA_USER ODBC_CHECK_PASSWORD=$UTL_TEST_MARIA_PASSWORD "$tmp/odbc-check" "$@"; }

  if settings=$(maria_q -e 'SELECT CONCAT_WS(" ", CURRENT_USER(), @@character_set_server, @@collation_server)' 2>"$tmp/err"); then
    if [[ "$settings" == *" utf8mb4 utf8mb4_general_ci" ]]; then
      pass "mariadb connects: $settings"
    else
      fail "mariadb server settings are not utf8mb4 / utf8mb4_general_ci: $settings"
    fi
  else
    fail "mariadb cannot connect: $(cat "$tmp/err")"
  fi

  if maria_odbc connect "$UTL_TEST_MARIA_DSN" 2>"$tmp/err"; then
    pass "$UTL_TEST_MARIA_DSN connects with the password"
  else
    fail "$UTL_TEST_MARIA_DSN does not connect: $(cat "$tmp/err")"
  fi
  wrong="wrong-$RANDOM$RANDOM"
  if ODBC_CHECK_USER=$UTL_TEST_MARIA_USER ODBC_CHECK_PASSWORD=$wrong "$tmp/odbc-check" connect "$UTL_TEST_MARIA_DSN" 2>"$tmp/err"; then
    fail "$UTL_TEST_MARIA_DSN accepted a wrong password"
  elif ! grep -q 'Access denied' "$tmp/err"; then
    fail "$UTL_TEST_MARIA_DSN refused a wrong password, but not for the password: $(cat "$tmp/err")"
  elif grep -qF "$wrong" "$tmp/err"; then
    fail "$UTL_TEST_MARIA_DSN echoes the password in its error message"
  else
    pass "$UTL_TEST_MARIA_DSN refuses a wrong password ($(grep -m 1 -o 'Access denied[^(]*' "$tmp/err"))"
  fi

  # The server sees the UTF-8 bytes of the text (CHARSET=utf8mb4), and the
  # text comes back as it went (Ú is one of the characters the connector's
  # wide-character path loses).
  texto='NÚMERO Ñandú 日本'
  expected_hex=$(printf '%s' "$texto" | od -An -tx1 | tr -d ' 
' | tr 'a-f' 'A-F')
  hex=$(maria_odbc value "$UTL_TEST_MARIA_DSN" "SELECT HEX('$texto')" 2>"$tmp/err") || true
  back=$(maria_odbc value "$UTL_TEST_MARIA_DSN" "SELECT '$texto'" 2>>"$tmp/err") || true
  if [[ "$hex" == "$expected_hex" && "$back" == "$texto" ]]; then
    pass "$UTL_TEST_MARIA_DSN: text travels as UTF-8 both ways ($texto)"
  else
    fail "$UTL_TEST_MARIA_DSN: text does not travel as UTF-8: server got $hex (expected $expected_hex), read back [$back] $(cat "$tmp/err")"
  fi

  table="utl_check_odbc_$$"
  maria_q -e "DROP TABLE IF EXISTS $table; CREATE TABLE $table (id INTEGER PRIMARY KEY) ENGINE=InnoDB"
  outcome=$(maria_odbc rollback "$UTL_TEST_MARIA_DSN" "$table" 2>"$tmp/err") || true
  rows=$(maria_q -e "SELECT COALESCE(GROUP_CONCAT(id ORDER BY id), '') FROM $table")
  maria_q -e "DROP TABLE $table"
  if [[ "$rows" == "1,2" ]]; then
    pass "$UTL_TEST_MARIA_DSN: a failed statement undoes only itself: rows after commit [$rows] ($outcome)"
  else
    fail "$UTL_TEST_MARIA_DSN: expected rows [1,2], got [$rows] ($outcome) $(cat "$tmp/err")"
  fi
fi

if ((failures > 0)); then
  echo "check-odbc: $failures check(s) failed (data sources in $ODBCINI)" >&2
  exit 1
fi
echo "check-odbc: the ODBC set-up is as the tests expect" >&2
