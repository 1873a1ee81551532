#pragma once

#include <QProcess>
#include <QString>

// The MariaDB test server's administrator, for faults that only an
// administrator can cause (a server turned read-only). The test runs the
// mariadb command-line client on the server's Unix socket
// (UTL_TEST_MARIA_SOCKET), where the operating system's user who runs the
// tests logs in as the server's account of the same name
// (scripts/mariadb-test-server.sh).

// Runs `sql`, a script of statements each ended by ';' (DELIMITER works as
// in any client script), and returns what the client printed, tab-separated
// and without column headings. A failure fails the test and returns
// nothing.
QString ComoAdministradorMariaDb(const QString& sql);

// Starts `sql` in a client of its own, which runs it while the test goes
// on; Esperar*AdministradorMariaDb collects it.
void IniciarComoAdministradorMariaDb(QProcess& cliente, const QString& sql);
// Waits (bounded) for the client to end; its output, or nothing after a
// failure, which fails the test.
QString EsperarAdministradorMariaDb(QProcess& cliente);
