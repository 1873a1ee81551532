/*
 * Runs SQL as the MariaDB test server's administrator by piping it to the mariadb command-line
 * client over the socket named in UTL_TEST_MARIA_SOCKET. Starting and waiting are separate calls,
 * so the caller can act while the client works; ComoAdministradorMariaDb does both in turn. Each
 * failure is reported through ADD_FAILURE and yields the empty string.
 */
#include "support/administrador_mariadb.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
// Longer than any script of the tests waits for anything.
constexpr int EsperaMaxima = 60'000;
}  // namespace

void IniciarComoAdministradorMariaDb(QProcess& cliente, const QString& sql) {
    const QString socket = qEnvironmentVariable("UTL_TEST_MARIA_SOCKET");
    if (socket.isEmpty()) {
        ADD_FAILURE() << "UTL_TEST_MARIA_SOCKET is not set: no administrator of the MariaDB test server";
        return;
    }
    // No -u: the client logs in as the operating system's user.
    cliente.start(QStringLiteral("mariadb"),
                  {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=socket"), QStringLiteral("-S"), socket,
                   QStringLiteral("--batch"), QStringLiteral("--skip-column-names")});
    if (!cliente.waitForStarted(EsperaMaxima)) {
        ADD_FAILURE() << "the mariadb client did not start: " << cliente.errorString().toStdString();
        return;
    }
    cliente.write(sql.toUtf8());
    // Closing the input lets the client see the end of the statements and exit; without it
    // waitForFinished would wait out the full minute.
    cliente.closeWriteChannel();
}

QString EsperarAdministradorMariaDb(QProcess& cliente) {
    // Never started: the failure has been told already.
    if (cliente.program().isEmpty() || cliente.error() == QProcess::FailedToStart) return {};
    if (!cliente.waitForFinished(EsperaMaxima)) {
        cliente.kill();
        // After the kill, waiting lets the process end before the QProcess is destroyed.
        cliente.waitForFinished();
        ADD_FAILURE() << "the administrator's client did not end";
        return {};
    }
    const QString salida = QString::fromUtf8(cliente.readAllStandardOutput());
    if (cliente.exitStatus() != QProcess::NormalExit || cliente.exitCode() != 0) {
        ADD_FAILURE() << "the administrator's statements failed (exit " << cliente.exitCode()
                      << "): " << cliente.readAllStandardError().toStdString();
        return {};
    }
    return salida;
}

QString ComoAdministradorMariaDb(const QString& sql) {
    QProcess cliente;
    IniciarComoAdministradorMariaDb(cliente, sql);
    return EsperarAdministradorMariaDb(cliente);
}
