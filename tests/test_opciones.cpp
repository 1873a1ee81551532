/*
 * Tests reading single keys from TA_CONFIGURACION and loading the option globals from them, for
 * each parameter the fixtures are instantiated with. Each case writes rows through Guardar, runs
 * Leer_Configuracion or Cargar_Opciones, and compares the result with an expected text. When the
 * table is dropped, a scripted operator answers each error display and records it as an event,
 * which the tests then count and inspect. The option globals are shared state, so each
 * Cargar_Opciones case first overwrites them with EnsuciarOpciones to expose any variable the load
 * leaves untouched.
 */
#include "framework/error_sistema.h"
#include "framework/operador.h"
#include "framework/proceso.h"
#include "startup/inicio_sistema.h"
#include "startup/opciones.h"
#include "support/base_prueba.h"
#include "support/operador_guionado.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A scripted operator that runs an action of the test the first time an error
// is shown, before it answers: the cause of the error can be removed there.
class OperadorConAccion : public OperadorGuionado {
public:
    // Runs once and is then cleared. std::exchange empties it before the call, so an error raised
    // while the action runs, or any later error, is answered only from the script and does not run
    // the action again.
    std::function<void()> alPrimerError;

    int MostrarError(const ErrorSistema& error, const QString& contexto, const QString& sinOmitir) override {
        if (alPrimerError) std::exchange(alPrimerError, {})();
        return OperadorGuionado::MostrarError(error, contexto, sinOmitir);
    }
};

// Joins every recorded event with newlines. It serves as a failure message, and comparing it with
// "" asserts that the operator was shown nothing.
std::string Conversacion(const OperadorGuionado& operadorGuionado) {
    return operadorGuionado.eventos.join(QLatin1Char('\n')).toStdString();
}

// One row of TA_CONFIGURACION; a missing key or value is stored as Null.
struct FilaConfiguracion {
    std::optional<const char*> clave;
    std::optional<const char*> valor;
};

QVariant TextoONulo(const std::optional<const char*>& texto) {
    // A QVariant of type QString that holds no value binds as SQL NULL, so the row stores NULL
    // rather than empty text.
    return texto ? QVariant(QString::fromUtf8(*texto)) : QVariant(QMetaType::fromType<QString>());
}

// Every option variable in one text, so a failing row shows all of them.
std::string OpcionesActuales() {
    // Format and field order match OpcionesEsperadas::Texto exactly, so one EXPECT_EQ compares all
    // eight options. The brackets make blanks visible, for example CantidadDecimales=[ 2 ].
    return QStringLiteral("MostrarStock=%1 TituloClientes=[%2] TituloProveedores=[%3] ExigeClaveLike=%4 "
                          "UsaConsultaLike=%5 CantidadDecimales=[%6] MultiplesMonedas=%7 OrdenDeTrabajo=%8")
        .arg(int(OpcMostrarStock))
        .arg(OpcTituloClientes, OpcTituloProveedores)
        .arg(int(OpcExigeClaveLikeArticulos))
        .arg(int(OpcUsaConsultaLike))
        .arg(OpcCantidadDecimales)
        .arg(int(OpcUsaMultilesMonedas))
        .arg(int(OpcModuloOrdenDeTrabajo))
        .toStdString();
}

// Expected values of the eight option globals, in the order OpcionesActuales prints them.
struct OpcionesEsperadas {
    bool mostrarStock;
    const char* tituloClientes;
    const char* tituloProveedores;
    bool exigeClaveLike;
    bool usaConsultaLike;
    const char* cantidadDecimales;
    bool multiplesMonedas;
    bool ordenDeTrabajo;

    // Must stay in step with the format string of OpcionesActuales, or every comparison fails.
    std::string Texto() const {
        return QStringLiteral("MostrarStock=%1 TituloClientes=[%2] TituloProveedores=[%3] ExigeClaveLike=%4 "
                              "UsaConsultaLike=%5 CantidadDecimales=[%6] MultiplesMonedas=%7 OrdenDeTrabajo=%8")
            .arg(int(mostrarStock))
            .arg(QString::fromUtf8(tituloClientes), QString::fromUtf8(tituloProveedores))
            .arg(int(exigeClaveLike))
            .arg(int(usaConsultaLike))
            .arg(QString::fromUtf8(cantidadDecimales))
            .arg(int(multiplesMonedas))
            .arg(int(ordenDeTrabajo))
            .toStdString();
    }
};

// The options as a lookup leaves them when every key is absent, and when
// every lookup was abandoned after an error.
constexpr OpcionesEsperadas kClavesAusentes{false, "", "", false, false, " ", false, true};
// Differs from kClavesAusentes only in CantidadDecimales: an absent key reads as one blank, but an
// abandoned lookup reads as empty text. OrdenDeTrabajo stays true in both.
constexpr OpcionesEsperadas kConsultasAbandonadas{false, "", "", false, false, "", false, true};

// Values no lookup produces, so a variable that Cargar_Opciones forgot shows.
void EnsuciarOpciones() {
    // The booleans get the opposite of what absent keys give and the texts get a marker, so any
    // assignment Cargar_Opciones skips leaves a mismatch.
    OpcMostrarStock = OpcExigeClaveLikeArticulos = OpcUsaConsultaLike = OpcUsaMultilesMonedas = true;
    OpcModuloOrdenDeTrabajo = false;
    OpcTituloClientes = OpcTituloProveedores = OpcCantidadDecimales = ArchivoTareas = QStringLiteral("<sin leer>");
}

class OpcionesPrueba : public PruebaConBase {
protected:
    // Inserts the rows in vector order. A missing clave or valor goes in as NULL.
    void Guardar(const std::vector<FilaConfiguracion>& filas) {
        for (const FilaConfiguracion& fila : filas)
            Sql(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (?, ?)"),
                {TextoONulo(fila.clave), TextoONulo(fila.valor)});
    }
    // Called before every table-driven case, so rows from the previous case never reach the next
    // one.
    void VaciarConfiguracion() { Sql(QStringLiteral("DELETE FROM TA_CONFIGURACION")); }
    // Recreates the table after Borrar has dropped it; the retry tests call it from alPrimerError.
    void CrearConfiguracion() { Sql(QStringLiteral("CREATE TABLE TA_CONFIGURACION (CLAVE VARCHAR(100), VALOR VARCHAR(255))")); }

    // The tests assert on its recorded events and on the answers it has left.
    OperadorConAccion operadorGuionado;
};

// --- Leer_Configuracion ---------------------------------------------------------

struct CasoLectura {
    const char* nombre;
    std::vector<FilaConfiguracion> filas;
    // Passed to Leer_Configuracion exactly as written, blanks and quotes included.
    const char* clave;
    // A single blank is the result when no row has the key.
    const char* esperado;
};

// Values come back untrimmed, and a NULL value comes back as empty text. An absent key or an empty
// table gives one blank. The key is trimmed before matching. A quote in the key matches literally,
// so a row keyed Titulo'Raro is found while a key shaped like a' OR '1'='1 matches nothing. A NULL
// key never matches, not even the empty key.
const std::vector<CasoLectura> kCasosLectura = {
    {"ValorGuardado", {{"TituloClientes", "Clientes"}, {"Otra", "otro"}}, "TituloClientes", "Clientes"},
    {"ValorConBlancosSeDevuelveSinRecortar", {{"CantidadDecimales", "  2 "}}, "CantidadDecimales", "  2 "},
    {"ValorNuloEsTextoVacio", {{"TituloClientes", std::nullopt}}, "TituloClientes", ""},
    {"ValorVacio", {{"TituloClientes", ""}}, "TituloClientes", ""},
    {"ClaveAusenteEsUnBlanco", {{"Otra", "otro"}}, "TituloClientes", " "},
    {"TablaVaciaEsUnBlanco", {}, "TituloClientes", " "},
    {"ClaveConBlancosAlrededorEncuentraLaClave", {{"UsaConsultaLike", "SI"}}, "   UsaConsultaLike  ", "SI"},
    {"ClaveConComillaEncuentraSuFila", {{"Titulo'Raro", "con comilla"}, {"Titulo", "sin comilla"}},
     "Titulo'Raro", "con comilla"},
    {"ClaveConComillaNoEncuentraOtrasFilas", {{"a", "uno"}, {"b", "dos"}}, "a' OR '1'='1", " "},
    {"ClaveNulaNoCoincideConClaveVacia", {{std::nullopt, "huérfano"}}, "", " "},
    {"ClaveNulaNoImpideEncontrarLasDemas", {{std::nullopt, "huérfano"}, {"TituloProveedores", "Prov"}},
     "TituloProveedores", "Prov"},
    {"ValorConAcentos", {{"TituloClientes", "Señores clientes"}}, "TituloClientes", "Señores clientes"},
};

class LeerConfiguracion : public OpcionesPrueba {};

TEST_P(LeerConfiguracion, DevuelveElValorUnBlancoOElTextoVacio) {
    // All cases share one fixture instance, so the table is emptied at the start of each one;
    // SCOPED_TRACE names the case that fails.
    for (const CasoLectura& caso : kCasosLectura) {
        SCOPED_TRACE(caso.nombre);
        VaciarConfiguracion();
        Guardar(caso.filas);

        const QString clave = QString::fromUtf8(caso.clave);
        EXPECT_EQ(Leer_Configuracion(clave).toStdString(), caso.esperado);
    }
    // None of these reads may show anything to the operator.
    EXPECT_EQ(Conversacion(operadorGuionado), "");
}

TEST_P(LeerConfiguracion, CadaLlamadaConsultaDeNuevo) {
    Guardar({{"TituloClientes", "antes"}});
    EXPECT_EQ(Leer_Configuracion(QStringLiteral("TituloClientes")), QStringLiteral("antes"));
    // The value changes between the two reads, so the second read can only pass if no value is
    // cached across calls.
    Sql(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'después' WHERE CLAVE = 'TituloClientes'"));
    EXPECT_EQ(Leer_Configuracion(QStringLiteral("TituloClientes")), QStringLiteral("después"));
}

// --- The operator's answers when the table is missing ------------------------

struct CasoRespuestas {
    const char* nombre;
    std::vector<int> respuestas;  // given to the error displays in order; then abort
    int mostrados;                // error displays expected
};

const std::vector<CasoRespuestas> kCasosRespuestas = {
    // Abort leaves at once.
    {"Anular", {}, 1},
    // Retry runs the query again; it fails again.
    {"ReintentarYAnular", {Respuesta::Reintentar}, 2},
    {"ReintentarDosVecesYAnular", {Respuesta::Reintentar, Respuesta::Reintentar}, 3},
    // Ignore goes on with the test for rows (fails: nothing open), then with
    // reading the value (fails too), then closes, which cannot fail.
    {"OmitirCadaPaso", {Respuesta::Omitir, Respuesta::Omitir, Respuesta::Omitir}, 3},
    {"OmitirYAnular", {Respuesta::Omitir, Respuesta::Anular}, 2},
    {"OmitirOmitirYAnular", {Respuesta::Omitir, Respuesta::Omitir, Respuesta::Anular}, 3},
};

TEST_P(LeerConfiguracion, TablaAusenteSeMuestraConCfgYDevuelveVacio) {
    // Dropped once; each case reuses the missing table and resets only the operator's script and
    // events.
    Borrar(QStringLiteral("TA_CONFIGURACION"));
    for (const CasoRespuestas& caso : kCasosRespuestas) {
        SCOPED_TRACE(caso.nombre);
        operadorGuionado.eventos.clear();
        operadorGuionado.respuestasError.assign(caso.respuestas.begin(), caso.respuestas.end());

        const QString leido = Leer_Configuracion(QStringLiteral("TituloClientes"));

        // Whatever the answers, the result is empty text, never the single blank of an absent key.
        EXPECT_TRUE(leido.isEmpty()) << leido.toStdString();
        // A leftover answer means fewer displays came than the script planned for.
        EXPECT_TRUE(operadorGuionado.respuestasError.empty()) << "answers left unused";
        const QStringList errores = operadorGuionado.Eventos(QStringLiteral("Error "));
        // Fatal so that errores.front() below is never taken on an empty list; a failure here ends
        // the whole test and skips the later cases.
        ASSERT_EQ(errores.size(), caso.mostrados) << Conversacion(operadorGuionado);
        // Error displays must be the only events; any other contact with the operator makes these
        // sizes differ.
        EXPECT_EQ(errores.size(), operadorGuionado.eventos.size()) << Conversacion(operadorGuionado);
        for (const QString& error : errores) EXPECT_TRUE(error.startsWith(QStringLiteral("Error Cfg "))) << error.toStdString();
        // The query's own error names the table; what follows an ignore is an
        // invalid call on a recordset that never opened.
        EXPECT_TRUE(errores.front().contains(QLatin1String("TA_CONFIGURACION"), Qt::CaseInsensitive))
            << errores.front().toStdString();
        // The displays that follow an Omitir come from the recordset. After Reintentar, the
        // displays repeat the query's own error, so this check applies only when the first answer
        // is Omitir.
        const bool omitido = !caso.respuestas.empty() && caso.respuestas.front() == Respuesta::Omitir;
        if (omitido)
            for (qsizetype i = 1; i < errores.size(); ++i)
                EXPECT_TRUE(errores[i].startsWith(QStringLiteral("Error Cfg %1:").arg(NumeroError::LlamadaNoValida)))
                    << errores[i].toStdString();
    }
}

TEST_P(LeerConfiguracion, ReintentarTrasCrearLaTablaLeeElValor) {
    Borrar(QStringLiteral("TA_CONFIGURACION"));
    operadorGuionado.respuestasError = {Respuesta::Reintentar};
    // The table and its row are created while the first error is on screen, before Reintentar is
    // returned, so the repeated query succeeds.
    operadorGuionado.alPrimerError = [this] {
        CrearConfiguracion();
        Guardar({{"TituloClientes", "Clientes"}});
    };

    EXPECT_EQ(Leer_Configuracion(QStringLiteral("TituloClientes")), QStringLiteral("Clientes"));

    const QStringList errores = operadorGuionado.Eventos(QStringLiteral("Error Cfg "));
    // One display and no other event: once the retry succeeds, nothing more reaches the operator.
    EXPECT_EQ(errores.size(), 1) << Conversacion(operadorGuionado);
    EXPECT_EQ(operadorGuionado.eventos.size(), 1) << Conversacion(operadorGuionado);
}

TEST_P(LeerConfiguracion, ReintentarTrasCrearLaTablaSinLaClaveDevuelveUnBlanco) {
    Borrar(QStringLiteral("TA_CONFIGURACION"));
    operadorGuionado.respuestasError = {Respuesta::Reintentar};
    operadorGuionado.alPrimerError = [this] { CrearConfiguracion(); };

    // After the retry the table exists but holds no row, so the result is the absent-key blank,
    // not the empty text of an abandoned read.
    EXPECT_EQ(Leer_Configuracion(QStringLiteral("TituloClientes")), QStringLiteral(" "));
    EXPECT_EQ(operadorGuionado.Eventos(QStringLiteral("Error Cfg ")).size(), 1) << Conversacion(operadorGuionado);
}

// Instantiates the parameterized LeerConfiguracion tests, which TEST_P requires.
INSTANTIAR_EN_MOTORES(LeerConfiguracion);

// --- Cargar_Opciones ---------------------------------------------------------------

struct CasoOpciones {
    const char* nombre;
    std::vector<FilaConfiguracion> filas;
    OpcionesEsperadas esperado;
};

// The flags read true for SI in any letter case, but blanks around SI make them false.
// ModuloOrdenDeTrabajo is false only for NO in any case, with surrounding blanks ignored; empty
// text, NULL or any other text leave it true. Titles are trimmed, so an absent title's blank
// becomes empty text. CantidadDecimales is kept as read, and rows with a NULL key are ignored.
const std::vector<CasoOpciones> kCasosOpciones = {
    {"TodasAusentes", {}, kClavesAusentes},
    {"TodasEnSi",
     {{"MostrarStockenConsultas", "SI"}, {"TituloClientes", "Clientes"}, {"TituloProveedores", "Proveedores"},
      {"EXIGECLAVECONSULTALIKEARTICULOS", "SI"}, {"UsaConsultaLike", "SI"}, {"CantidadDecimales", "2"},
      {"UsaMultilesMonedas", "SI"}, {"ModuloOrdenDeTrabajo", "SI"}},
     {true, "Clientes", "Proveedores", true, true, "2", true, true}},
    {"SiEnCualquierLetra",
     {{"MostrarStockenConsultas", "si"}, {"EXIGECLAVECONSULTALIKEARTICULOS", "Si"}, {"UsaConsultaLike", "sI"},
      {"UsaMultilesMonedas", "si"}},
     {true, "", "", true, true, " ", true, true}},
    {"SiConBlancosNoCuenta",
     {{"MostrarStockenConsultas", " SI"}, {"EXIGECLAVECONSULTALIKEARTICULOS", " SI"}, {"UsaConsultaLike", "SI "},
      {"UsaMultilesMonedas", " si "}},
     {false, "", "", false, false, " ", false, true}},
    {"TodasNulas",
     {{"MostrarStockenConsultas", std::nullopt}, {"TituloClientes", std::nullopt},
      {"TituloProveedores", std::nullopt}, {"EXIGECLAVECONSULTALIKEARTICULOS", std::nullopt},
      {"UsaConsultaLike", std::nullopt}, {"CantidadDecimales", std::nullopt}, {"UsaMultilesMonedas", std::nullopt},
      {"ModuloOrdenDeTrabajo", std::nullopt}},
     {false, "", "", false, false, "", false, true}},
    {"OrdenDeTrabajoNoConBlancoDetras", {{"ModuloOrdenDeTrabajo", "NO "}}, {false, "", "", false, false, " ", false, false}},
    {"OrdenDeTrabajoNoEnMinusculasConBlancoDelante", {{"ModuloOrdenDeTrabajo", " no"}},
     {false, "", "", false, false, " ", false, false}},
    {"OrdenDeTrabajoNo", {{"ModuloOrdenDeTrabajo", "No"}}, {false, "", "", false, false, " ", false, false}},
    {"OrdenDeTrabajoVacio", {{"ModuloOrdenDeTrabajo", ""}}, {false, "", "", false, false, " ", false, true}},
    {"OrdenDeTrabajoOtroTexto", {{"ModuloOrdenDeTrabajo", "NOPE"}}, {false, "", "", false, false, " ", false, true}},
    {"TitulosSinLosBlancosDeLosExtremos",
     {{"TituloClientes", "  Clientes de la casa  "}, {"TituloProveedores", " Proveedores "}},
     {false, "Clientes de la casa", "Proveedores", false, false, " ", false, true}},
    {"CantidadDecimalesTalCual", {{"CantidadDecimales", " 2 "}}, {false, "", "", false, false, " 2 ", false, true}},
    {"ClaveNulaNoCuenta", {{std::nullopt, "NO"}, {std::nullopt, "SI"}}, kClavesAusentes},
};

class CargarOpciones : public OpcionesPrueba {};

TEST_P(CargarOpciones, DerivaCadaOpcionDeSuClave) {
    // The folder has a trailing separator, and ArchivoTareas is expected to be the folder
    // immediately followed by the file name.
    const QString carpeta = QStringLiteral("C:\\Programas\\Suite\\");
    for (const CasoOpciones& caso : kCasosOpciones) {
        SCOPED_TRACE(caso.nombre);
        VaciarConfiguracion();
        Guardar(caso.filas);
        // Dirtied after the rows are stored and before each load, so this call must reassign every
        // option.
        EnsuciarOpciones();

        Cargar_Opciones(carpeta);

        EXPECT_EQ(OpcionesActuales(), caso.esperado.Texto());
        EXPECT_EQ(ArchivoTareas, QStringLiteral("C:\\Programas\\Suite\\QLDOCTareas.qlx"));
    }
    EXPECT_EQ(Conversacion(operadorGuionado), "");
}

TEST_P(CargarOpciones, TablaAusenteMuestraOchoErroresYDejaLosValoresDeAbandono) {
    Borrar(QStringLiteral("TA_CONFIGURACION"));
    // No answers are scripted, so each of the eight lookups gets abort at its first display. That
    // leaves CantidadDecimales empty and OrdenDeTrabajo true.
    EnsuciarOpciones();

    Cargar_Opciones(QStringLiteral("/opt/suite/"));

    EXPECT_EQ(OpcionesActuales(), kConsultasAbandonadas.Texto());
    EXPECT_EQ(ArchivoTareas, QStringLiteral("/opt/suite/QLDOCTareas.qlx"));
    const QStringList errores = operadorGuionado.Eventos(QStringLiteral("Error Cfg "));
    EXPECT_EQ(errores.size(), 8) << Conversacion(operadorGuionado);
    EXPECT_EQ(operadorGuionado.eventos.size(), 8) << Conversacion(operadorGuionado);
}

TEST_P(CargarOpciones, TablaAusenteNoDetieneElInicio) {
    Borrar(QStringLiteral("TA_CONFIGURACION"));
    // With the process folder set to carpetaTemporal, start-up is expected to put ArchivoTareas in
    // that folder, joined to the file name as QDir does.
    Proceso().Fijar(carpetaTemporal, QString());

    Inicio_Sistema();

    // Every lookup was abandoned and the start-up reached its end quietly.
    EXPECT_EQ(OpcionesActuales(), kConsultasAbandonadas.Texto());
    EXPECT_EQ(ArchivoTareas, QDir(carpetaTemporal).filePath(QStringLiteral("QLDOCTareas.qlx")));
    // The eight lookup errors are the only events, so nothing else in start-up showed anything to
    // the operator.
    EXPECT_EQ(operadorGuionado.Eventos(QStringLiteral("Error Cfg ")).size(), 8) << Conversacion(operadorGuionado);
    EXPECT_EQ(operadorGuionado.eventos.size(), 8) << Conversacion(operadorGuionado);
}

TEST_P(CargarOpciones, ReintentarTrasCrearLaTablaCargaLasOpciones) {
    Borrar(QStringLiteral("TA_CONFIGURACION"));
    operadorGuionado.respuestasError = {Respuesta::Reintentar};
    // Only the lookup that fails first shows an error, since Reintentar finds the new table and so
    // do all later lookups.
    operadorGuionado.alPrimerError = [this] {
        CrearConfiguracion();
        Guardar({{"MostrarStockenConsultas", "SI"}, {"ModuloOrdenDeTrabajo", "NO"}, {"CantidadDecimales", "3"}});
    };

    Cargar_Opciones(QStringLiteral("/opt/suite/"));

    // Absent titles read as one blank and are trimmed to empty text. CantidadDecimales is "3" from
    // its row, and NO turns OrdenDeTrabajo off.
    EXPECT_EQ(OpcionesActuales(), (OpcionesEsperadas{true, "", "", false, false, "3", false, false}).Texto());
    EXPECT_EQ(operadorGuionado.eventos.size(), 1) << Conversacion(operadorGuionado);
}

// Instantiates the parameterized CargarOpciones tests, which TEST_P requires.
INSTANTIAR_EN_MOTORES(CargarOpciones);

}  // namespace
