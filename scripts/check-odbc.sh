#!/usr/bin/env bash
# Checks the test server's ODBC set-up before the suite runs, so that a broken
# driver configuration shows up as one clear message instead of many failing
# tests. Needs the environment printed by `scripts/pg-test-server.sh start`:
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

if ((failures > 0)); then
  echo "check-odbc: $failures check(s) failed (data sources in $ODBCINI)" >&2
  exit 1
fi
echo "check-odbc: the ODBC set-up is as the tests expect" >&2
