// Another program's transaction holds a lock the copy needs: the copy waits
// at most the command time-out (not the server's own default, 50 s on
// MariaDB), the operator sees the lock, and a retry once the other program
// has finished copies everything.

#include "copy/copia_estructura.h"
#include "framework/obj_datos.h"
#include "framework/operador.h"
#include "support/interfaces_prueba.h"
#include "support/operador_guionado.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString Otra = QStringLiteral("otra_sesion");

class EsperaDeBloqueo : public PruebaInterfaces {
protected:
    OperadorGuionado operador;

    void TearDown() override {
        if (QSqlDatabase::contains(Otra)) {
            QSqlDatabase::database(Otra, false).close();
            QSqlDatabase::removeDatabase(Otra);
        }
        PruebaInterfaces::TearDown();
    }

    // A second program's connection to the test's server.
    QSqlDatabase AbrirOtra() {
        const ServidorDePrueba& servidor = Servidor(motor());
        QSqlDatabase otra = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), Otra);
        otra.setDatabaseName(qEnvironmentVariable(servidor.variableDsn));
        otra.setUserName(qEnvironmentVariable(servidor.variableUsuario));
        otra.setPassword(qEnvironmentVariable(servidor.variableClave));
        EXPECT_TRUE(otra.open()) << otra.lastError().text().toStdString();
        return otra;
    }

    // The other program's statement that locks the detail rows of the
    // interface NUEVA until it ends its transaction: a copy that replaces
    // NUEVA must wait to delete them.
    QString Bloqueo() const {
        return EsPostgres() ? QStringLiteral("LOCK TABLE V_TA_INTERFACES_DETALLE IN EXCLUSIVE MODE")
                            : QStringLiteral("SELECT * FROM V_TA_INTERFACES_DETALLE WHERE INTERFACE = 'NUEVA' FOR UPDATE");
    }
};

TEST_P(EsperaDeBloqueo, LaCopiaEsperaComoMuchoElTiempoDeComandoYReintentarFunciona) {
    Sembrar(QStringLiteral("VENTAS"), 3);
    Sembrar(QStringLiteral("NUEVA"), 2);
    ObjDatos().TiempoComando(2);
    QSqlDatabase otra = AbrirOtra();
    ASSERT_TRUE(otra.transaction());
    QSqlQuery bloqueo(otra);
    ASSERT_TRUE(bloqueo.exec(Bloqueo())) << bloqueo.lastError().text().toStdString();
    while (bloqueo.next()) {
    }
    operador.respuestasError = {Respuesta::Reintentar};
    operador.alMostrarError = [&otra] { otra.commit(); };

    QElapsedTimer reloj;
    reloj.start();
    const ResultadoCopia resultado = CopiarEstructura(QStringLiteral("VENTAS"), QStringLiteral("NUEVA"), SiExisteNombre::Reemplazar);

    EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
    const QStringList errores = operador.Eventos(QStringLiteral("Error "));
    ASSERT_EQ(errores.size(), 1) << errores.join('\n').toStdString();
    EXPECT_TRUE(errores.front().contains(QStringLiteral("timeout"), Qt::CaseInsensitive)) << errores.front().toStdString();
    // Bounded by the program's 2 s, far from the server's own defaults.
    EXPECT_LT(reloj.elapsed(), 30'000);
    EsperarCopiaIgual(QStringLiteral("VENTAS"), QStringLiteral("NUEVA"));
}

INSTANTIAR_EN_SERVIDORES(EsperaDeBloqueo);

}  // namespace
