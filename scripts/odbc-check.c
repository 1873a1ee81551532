/*
 * odbc-check: a tiny ODBC client for scripts/check-odbc.sh, which compiles
 * and runs it. isql cannot switch autocommit off, so it cannot show what
 * psqlODBC's rollback level does inside a transaction; this can.
 *
 * The user and password come from the environment (ODBC_CHECK_USER and
 * ODBC_CHECK_PASSWORD, or else UTL_TEST_PG_USER and UTL_TEST_PG_PASSWORD),
 * never from the command line, which other users of the machine can read.
 *
 *   odbc-check connect DSN
 *       Connects and runs SELECT 1. Exit 0 when connected, 1 when not (the
 *       driver's messages go to stderr).
 *   odbc-check rollback DSN TABLE
 *       TABLE must exist with an INTEGER PRIMARY KEY column id and be empty.
 *       With autocommit off: INSERT id 1, INSERT id 1 again (a duplicate key,
 *       which must fail), INSERT id 2, COMMIT. Prints one line, e.g.
 *       "first=ok duplicate=fail after=ok commit=ok"; the caller then reads
 *       what the table really holds.
 *   odbc-check value DSN SQL
 *       Runs SQL and prints the first column of its first row, read as
 *       text (SQL_C_CHAR), the way the data source delivers it.
 */
#include <sql.h>
#include <sqlext.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void print_diag(SQLSMALLINT type, SQLHANDLE handle, const char *what)
{
    SQLCHAR state[6], text[1024];
    SQLINTEGER native;
    SQLSMALLINT len;
    for (SQLSMALLINT i = 1;
         SQL_SUCCEEDED(SQLGetDiagRec(type, handle, i, state, &native, text, sizeof text, &len)); ++i)
        fprintf(stderr, "odbc-check: %s: [%s] %s\n", what, state, text);
}

static int ok(SQLRETURN rc) { return SQL_SUCCEEDED(rc); }

static const char *env_or(const char *name, const char *fallback)
{
    const char *value = getenv(name);
    return value ? value : getenv(fallback);
}

static SQLHDBC connect_dsn(SQLHENV env, const char *dsn)
{
    const char *user = env_or("ODBC_CHECK_USER", "UTL_TEST_PG_USER");
    const char *password = env_or("ODBC_CHECK_PASSWORD", "UTL_TEST_PG_PASSWORD");
    if (!user || !password) {
        fprintf(stderr, "odbc-check: set ODBC_CHECK_USER and ODBC_CHECK_PASSWORD "
                        "(or UTL_TEST_PG_USER and UTL_TEST_PG_PASSWORD)\n");
        exit(2);
    }
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    if (!ok(SQLConnect(dbc, (SQLCHAR *)dsn, SQL_NTS, (SQLCHAR *)user, SQL_NTS,
                       (SQLCHAR *)password, SQL_NTS))) {
        print_diag(SQL_HANDLE_DBC, dbc, "connect");
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        return SQL_NULL_HDBC;
    }
    return dbc;
}

/* Runs one statement; returns 1 on success, printing the diagnostics otherwise. */
static int exec_sql(SQLHDBC dbc, const char *sql)
{
    SQLHSTMT stmt;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    int success = ok(SQLExecDirect(stmt, (SQLCHAR *)sql, SQL_NTS));
    if (!success)
        print_diag(SQL_HANDLE_STMT, stmt, sql);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return success;
}

static const char *word(int success) { return success ? "ok" : "fail"; }

/* Prints the first column of the first row of SQL as text; 1 on success. */
static int print_value(SQLHDBC dbc, const char *sql)
{
    SQLHSTMT stmt;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    int success = ok(SQLExecDirect(stmt, (SQLCHAR *)sql, SQL_NTS)) && ok(SQLFetch(stmt));
    if (success) {
        char text[4096];
        SQLLEN len = 0;
        success = ok(SQLGetData(stmt, 1, SQL_C_CHAR, text, sizeof text, &len));
        if (success)
            printf("%s\n", len == SQL_NULL_DATA ? "<NULL>" : text);
    }
    if (!success)
        print_diag(SQL_HANDLE_STMT, stmt, sql);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return success;
}

int main(int argc, char **argv)
{
    int is_connect = argc == 3 && strcmp(argv[1], "connect") == 0;
    int is_rollback = argc == 4 && strcmp(argv[1], "rollback") == 0;
    int is_value = argc == 4 && strcmp(argv[1], "value") == 0;
    if (!is_connect && !is_rollback && !is_value) {
        fprintf(stderr, "usage: odbc-check connect DSN | odbc-check rollback DSN TABLE | "
                        "odbc-check value DSN SQL\n");
        return 2;
    }

    SQLHENV env;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    SQLHDBC dbc = connect_dsn(env, argv[2]);
    if (dbc == SQL_NULL_HDBC)
        return 1;

    int status = 0;
    if (is_connect) {
        status = exec_sql(dbc, "SELECT 1") ? 0 : 1;
    } else if (is_value) {
        status = print_value(dbc, argv[3]) ? 0 : 1;
    } else {
        char sql[256];
        SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0);
        snprintf(sql, sizeof sql, "INSERT INTO %s (id) VALUES (1)", argv[3]);
        int first = exec_sql(dbc, sql);
        int duplicate = exec_sql(dbc, sql);
        snprintf(sql, sizeof sql, "INSERT INTO %s (id) VALUES (2)", argv[3]);
        int after = exec_sql(dbc, sql);
        int commit = ok(SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT));
        if (!commit)
            print_diag(SQL_HANDLE_DBC, dbc, "commit");
        printf("first=%s duplicate=%s after=%s commit=%s\n", word(first), word(duplicate),
               word(after), word(commit));
    }
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return status;
}
