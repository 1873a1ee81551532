/*
 * Tests for Definir_Consultas, which writes four query definitions as fixed-length records of 1202
 * bytes, and for the start-up's handling of that catalogue. The DefinirConsultas fixture points
 * ObjConsultas at a fresh path in a temporary folder, and Definir writes the catalogue and reads
 * it back. The Campo helpers then cut each record into its fields by offset. Paths that cannot be
 * written must raise ErrorSistema with AccesoArchivo and a reason. The start-up fixtures run
 * Inicio_Sistema against a database with one setting inserted. They check that an existing
 * catalogue is left as it is, that the options load only after the catalogue step succeeds, and
 * that a failure stops the start-up with exactly one message.
 */
#include "framework/error_sistema.h"
#include "framework/obj_consultas.h"
#include "framework/operador.h"
#include "framework/proceso.h"
#include "framework/unico.h"
#include "startup/catalogo_consulta.h"
#include "startup/definir_consultas.h"
#include "startup/inicio_sistema.h"
#include "startup/opciones.h"
#include "support/base_prueba.h"
#include "support/operador_guionado.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Record length: name 100, table 100, fields 500, additional 500 and a 2-byte end give 1202, so
// four records make 4808 bytes.
constexpr qsizetype kRegistro = 1202;

// A file that cannot be opened reads as an empty array, so a missing catalogue shows up as size 0
// rather than as an error.
QByteArray Leer(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) return {};
    return archivo.readAll();
}

// An ASSERT failure here returns only from this helper; gtest then ends the calling test because
// the failure is fatal.
void Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly)) << ruta.toStdString();
    ASSERT_EQ(archivo.write(bytes), bytes.size());
}

// `texto` followed by blanks up to `largo` bytes.
QByteArray Relleno(const char* texto, qsizetype largo) {
    // For example, Relleno("T", 100) gives "T" followed by 99 blanks.
    QByteArray campo(texto);
    return campo + QByteArray(largo - campo.size(), ' ');
}

// Field `campo` of record `numero` (from 1): offset and length within it.
QByteArray Campo(const QByteArray& archivo, int numero, qsizetype desde, qsizetype largo) {
    // Offsets count from the file's start; for example, Tabla of record 2 begins at (2-1)*1202+100
    // = 1302. If the range runs past the end, mid returns a shorter or empty array, so the
    // comparison fails.
    return archivo.mid((numero - 1) * kRegistro + desde, largo);
}
// Field layout within a record: name at 0, table at 100, fields at 200, additional at 700 and the
// two-byte end at 1200.
QByteArray Nombre(const QByteArray& a, int n) { return Campo(a, n, 0, 100); }
QByteArray Tabla(const QByteArray& a, int n) { return Campo(a, n, 100, 100); }
QByteArray Campos(const QByteArray& a, int n) { return Campo(a, n, 200, 500); }
QByteArray Adicional(const QByteArray& a, int n) { return Campo(a, n, 700, 500); }
QByteArray Fin(const QByteArray& a, int n) { return Campo(a, n, 1200, 2); }

// A catalogue path of its own for each test.
class DefinirConsultas : public ::testing::Test {
protected:
    // Each test gets its own empty temporary folder, and the catalogue path inside it does not
    // exist yet, so Definir_Consultas starts from an absent file.
    void SetUp() override {
        ASSERT_TRUE(carpeta.isValid());
        ruta = carpeta.filePath(QStringLiteral("consultas.qlx"));
        ObjConsultas().ArchivoConsultas(ruta);
    }

    // Writes the catalogue and returns the file's bytes.
    QByteArray Definir() {
        Definir_Consultas();
        return Leer(ruta);
    }

    QTemporaryDir carpeta;
    QString ruta;
};

TEST_F(DefinirConsultas, ArchivoNuevoTieneCuatroRegistrosDe1202Bytes) {
    const QByteArray archivo = Definir();

    // 4808 = 4 × 1202, so the file holds exactly four records and nothing else.
    ASSERT_EQ(archivo.size(), 4808);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Adicional(archivo, n), QByteArray(500, ' '));
        EXPECT_EQ(Fin(archivo, n), QByteArray("\r\n"));
    }
    // Read as text: four lines of 1200 characters, every byte plain ASCII.
    const QList<QByteArray> lineas = archivo.split('\n');
    // The file ends in '\n', so splitting on it gives four lines plus an empty fifth piece.
    ASSERT_EQ(lineas.size(), 5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lineas[i].size(), 1201) << i;  // 1200 and the CR
    EXPECT_TRUE(lineas[4].isEmpty());
    // ASSERT stops at the first byte outside printable ASCII, CR and LF, so only one failure is
    // reported.
    for (const char byte : archivo) ASSERT_TRUE(byte == '\r' || byte == '\n' || (byte >= 0x20 && byte < 0x7F));
}

TEST_F(DefinirConsultas, PrimerRegistroCampoPorCampo) {
    const QByteArray archivo = Definir();

    // "ARTICULOS" is 9 bytes, so 91 blanks fill the name up to offset 100; the same pattern holds
    // for the table, 14 + 86.
    EXPECT_EQ(archivo.mid(0, 9), QByteArray("ARTICULOS"));
    EXPECT_EQ(archivo.mid(9, 91), QByteArray(91, ' '));
    EXPECT_EQ(archivo.mid(100, 14), QByteArray("V_MA_ARTICULOS"));
    EXPECT_EQ(archivo.mid(114, 86), QByteArray(86, ' '));
    // The field list is 24 bytes, so 476 blanks take it to offset 700.
    EXPECT_EQ(archivo.mid(200, 24), QByteArray("|DESCRIPCION|IDARTICULO|"));
    EXPECT_EQ(archivo.mid(224, 476), QByteArray(476, ' '));
    EXPECT_EQ(archivo.mid(700, 500), QByteArray(500, ' '));
    EXPECT_EQ(archivo.at(1200), '\r');
    EXPECT_EQ(archivo.at(1201), '\n');
}

struct CasoDefinicion {
    const char* nombre;
    int numero;
    const char* nombreConsulta;
    const char* tabla;
    const char* campos;
};

void PrintTo(const CasoDefinicion& caso, std::ostream* salida) {
    *salida << caso.nombre;
}

// The record number is the position each definition must hold in a freshly written file.
const CasoDefinicion kDefiniciones[] = {
    {"Articulos", 1, "ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"Clientes", 2, "CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"Proveedores", 3, "PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"Contactos", 4, "CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
};

class DefinicionEnSuRegistro : public DefinirConsultas, public ::testing::WithParamInterface<CasoDefinicion> {};

TEST_P(DefinicionEnSuRegistro, NombreTablaYCamposRellenosConBlancos) {
    const CasoDefinicion& caso = GetParam();
    const QByteArray archivo = Definir();

    EXPECT_EQ(Nombre(archivo, caso.numero), Relleno(caso.nombreConsulta, 100));
    EXPECT_EQ(Tabla(archivo, caso.numero), Relleno(caso.tabla, 100));
    EXPECT_EQ(Campos(archivo, caso.numero), Relleno(caso.campos, 500));
}

INSTANTIATE_TEST_SUITE_P(Casos, DefinicionEnSuRegistro, ::testing::ValuesIn(kDefiniciones),
                         [](const ::testing::TestParamInfo<CasoDefinicion>& info) {
                             return std::string(info.param.nombre);
                         });

TEST_F(DefinirConsultas, SoloLaListaDeContactosMezclaMayusculas) {
    const QByteArray archivo = Definir();

    // A field list equal to its upper-case form holds no lower-case letters.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(Campos(archivo, n), Campos(archivo, n).toUpper()) << n;
    EXPECT_EQ(Campos(archivo, 4).trimmed(), QByteArray("|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"));
    // Only the contacts list has lower-case letters, so its upper-case form differs.
    EXPECT_NE(Campos(archivo, 4), Campos(archivo, 4).toUpper());
}

TEST_F(DefinirConsultas, ClientesTienenContactoYProveedoresNo) {
    const QByteArray archivo = Definir();

    EXPECT_TRUE(Campos(archivo, 2).contains("|CONTACTO|"));
    EXPECT_FALSE(Campos(archivo, 3).contains("CONTACTO"));
}

// RegConsulta keeps the last record written; its Registro() must rebuild exactly the final 1202
// bytes of the file.
TEST_F(DefinirConsultas, RegConsultaGuardaLaUltimaDefinicion) {
    Definir_Consultas();

    EXPECT_EQ(RegConsulta.NombreConsulta, QStringLiteral("CONTACTOS"));
    EXPECT_EQ(RegConsulta.Tabla, QStringLiteral("MA_CONTACTOS"));
    EXPECT_EQ(RegConsulta.Registro(), Leer(ruta).right(kRegistro));
}

// Each record goes after the last complete one: a file holding one record
// and a piece of another gets the four definitions from record 2 on, over
// the piece.
TEST_F(DefinirConsultas, RegistrosVanTrasElUltimoCompleto) {
    // 1502 bytes: one full record of 'x' plus a 300-byte piece. The definitions start at offset
    // 1202 and overwrite the piece, so the file grows to 5 × 1202 = 6010.
    const QByteArray previo = QByteArray(kRegistro, 'x') + QByteArray(300, 'y');
    Escribir(ruta, previo);

    const QByteArray archivo = Definir();

    ASSERT_EQ(archivo.size(), 5 * kRegistro);
    EXPECT_EQ(archivo.left(kRegistro), QByteArray(kRegistro, 'x'));
    EXPECT_EQ(Nombre(archivo, 2), Relleno("ARTICULOS", 100));
    EXPECT_EQ(Nombre(archivo, 5), Relleno("CONTACTOS", 100));
    EXPECT_FALSE(archivo.mid(kRegistro, 300).contains('y'));
}

// A field longer than its length is cut; a shorter one is padded.
TEST(QConsultaRegistro, CampoLargoSeCortaYCortoSeRellena) {
    QConsulta registro;
    registro.NombreConsulta = QString(150, QLatin1Char('N'));
    registro.Tabla = QStringLiteral("T");
    registro.Campos = QString(600, QLatin1Char('C'));
    registro.Adicional = QStringLiteral("A");
    // Every field is cut or padded to its length: the 150 'N' become 100, the 600 'C' become 500,
    // and the four-character end keeps only "\r\n".
    registro.FinRegistro = QStringLiteral("\r\n--");

    const QByteArray bytes = registro.Registro();

    ASSERT_EQ(bytes.size(), 1202);
    EXPECT_EQ(bytes.mid(0, 100), QByteArray(100, 'N'));
    EXPECT_EQ(bytes.mid(100, 100), Relleno("T", 100));
    EXPECT_EQ(bytes.mid(200, 500), QByteArray(500, 'C'));
    EXPECT_EQ(bytes.mid(700, 500), Relleno("A", 500));
    EXPECT_EQ(bytes.mid(1200, 2), QByteArray("\r\n"));
}

// --- A path that cannot be written ---------------------------------------------

struct CasoRutaImposible {
    const char* nombre;
    // The path is built from the test's own folder; the lambdas below capture nothing, so they
    // convert to this function pointer.
    QString (*ruta)(const QTemporaryDir& carpeta);
    const char* motivo;  // part of the message
};

void PrintTo(const CasoRutaImposible& caso, std::ostream* salida) {
    *salida << caso.nombre;
}

const CasoRutaImposible kRutasImposibles[] = {
    {"CarpetaQueEsUnArchivo",
     [](const QTemporaryDir& c) {
         // An empty file named "unfichero" means a path that goes through it cannot name a folder.
         QFile(c.filePath(QStringLiteral("unfichero"))).open(QIODevice::WriteOnly);
         return c.filePath(QStringLiteral("unfichero/consultas.qlx"));
     },
     "no es una carpeta"},
    {"CarpetaInexistente", [](const QTemporaryDir& c) { return c.filePath(QStringLiteral("falta/consultas.qlx")); },
     "no existe"},
    {"RutaDeUnaCarpeta",
     [](const QTemporaryDir& c) {
         // A folder takes the catalogue's own name, so the path exists but cannot be opened as a
         // file.
         QDir(c.path()).mkdir(QStringLiteral("consultas.qlx"));
         return c.filePath(QStringLiteral("consultas.qlx"));
     },
     "hay una carpeta"},
    {"RutaVacia", [](const QTemporaryDir&) { return QString(); }, "no se indicó la ruta"},
};

class DefinirEnRutaImposible : public DefinirConsultas, public ::testing::WithParamInterface<CasoRutaImposible> {};

TEST_P(DefinirEnRutaImposible, FallaConAccesoArchivoYElMotivo) {
    const QString imposible = GetParam().ruta(carpeta);
    ObjConsultas().ArchivoConsultas(imposible);

    // FAIL returns from the test body, so reaching it means no exception was thrown.
    try {
        Definir_Consultas();
        FAIL() << "no error raised";
    } catch (const ErrorSistema& error) {
        EXPECT_EQ(error.Numero(), NumeroError::AccesoArchivo);
        // The message starts with a fixed prefix naming the path with native separators, and the
        // case's reason follows later in the text.
        EXPECT_TRUE(error.Descripcion().startsWith(QStringLiteral("No se puede abrir ni crear el archivo de consultas «") +
                                                   QDir::toNativeSeparators(imposible) + QStringLiteral("»: ")))
            << error.Descripcion().toStdString();
        EXPECT_TRUE(error.Descripcion().contains(QString::fromUtf8(GetParam().motivo))) << error.Descripcion().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, DefinirEnRutaImposible, ::testing::ValuesIn(kRutasImposibles),
                         [](const ::testing::TestParamInfo<CasoRutaImposible>& info) {
                             return std::string(info.param.nombre);
                         });

// --- The catalogue within the start-up ---------------------------------------------

// The start-up with an open connection: the command line is not read, the
// application folder is the test's folder.
class CatalogoEnElInicio : public PruebaConBase {
protected:
    // When the base class skips the test or fails fatally, return before touching the database.
    // The inserted setting makes OpcMostrarStock true once the options load, which shows whether
    // they were loaded.
    void SetUp() override {
        PruebaConBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Sql(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('MostrarStockenConsultas', 'SI')"));
        // The options as before any start-up.
        OpcMostrarStock = false;
        OpcModuloOrdenDeTrabajo = false;
        ArchivoTareas.clear();
        // Tests change the user data folder; it is saved here and restored in TearDown.
        datosUsuarioPrevios = Proceso().CarpetaDatosUsuario();
    }
    void TearDown() override {
        Proceso().FijarCarpetaDatosUsuario(datosUsuarioPrevios);
        PruebaConBase::TearDown();
    }

    // The catalogue path in the application folder, which is the test's temporary folder in these
    // tests.
    QString Catalogo() const { return QDir(carpetaTemporal).filePath(QStringLiteral("consultas.qlx")); }
    // Every recorded event joined by newlines; an empty string means nothing was shown to the
    // user.
    std::string Conversacion() const { return operadorGuionado.eventos.join(QLatin1Char('\n')).toStdString(); }

    OperadorGuionado operadorGuionado;
    QString datosUsuarioPrevios;
};

TEST_P(CatalogoEnElInicio, ArchivoExistenteQuedaIntacto) {
    const QByteArray previo("catálogo de otro programa\r\n");
    Escribir(Catalogo(), previo);
    // The test's folder becomes the application folder, where the catalogue already exists.
    Proceso().Fijar(carpetaTemporal, QString());

    Inicio_Sistema();

    EXPECT_EQ(Leer(Catalogo()), previo);
    EXPECT_TRUE(OpcMostrarStock);  // the options were loaded all the same
    EXPECT_EQ(Conversacion(), "");
}

TEST_P(CatalogoEnElInicio, ArchivoAusenteSeEscribeYLuegoSeCarganLasOpciones) {
    Proceso().Fijar(carpetaTemporal, QString());

    Inicio_Sistema();

    const QByteArray archivo = Leer(Catalogo());
    EXPECT_EQ(archivo.size(), 4808);
    EXPECT_EQ(Nombre(archivo, 4), Relleno("CONTACTOS", 100));
    EXPECT_TRUE(OpcMostrarStock);
    EXPECT_TRUE(OpcModuloOrdenDeTrabajo);
    EXPECT_EQ(Conversacion(), "");
}

TEST_P(CatalogoEnElInicio, SinLugarDondeEscribirloSeDetieneElInicioYLoAvisa) {
    // The application folder is a file, so nothing can be created in it, and
    // the user's data folder would have to be made inside that file.
    const QString unFichero = QDir(carpetaTemporal).filePath(QStringLiteral("unfichero"));
    Escribir(unFichero, "no soy una carpeta");
    Proceso().Fijar(unFichero, QString());
    // This user data folder would sit inside a file, so it cannot be created; the expected message
    // names it.
    const QString datosUsuario = unFichero + QStringLiteral("/datos");
    Proceso().FijarCarpetaDatosUsuario(datosUsuario);

    Inicio_Sistema();

    // The start-up stopped at the catalogue: the options stay unloaded.
    EXPECT_FALSE(OpcMostrarStock);
    EXPECT_FALSE(OpcModuloOrdenDeTrabajo);
    EXPECT_TRUE(ArchivoTareas.isEmpty());
    // Exactly one event: the start-up shows a single critical message and goes no further.
    ASSERT_EQ(operadorGuionado.eventos.size(), 1) << Conversacion();
    // The expected text is built from the same style, title and error number constants the
    // start-up uses, so only the wording and the path are fixed here.
    EXPECT_EQ(operadorGuionado.eventos.front(),
              QStringLiteral("MsgBox %1 %2: El inicio del programa se detuvo antes de completarse.\n"
                             "Error %3: No se puede crear la carpeta «%4» para el archivo de consultas.")
                  .arg(Estilo::Critico)
                  .arg(TituloAviso)
                  .arg(NumeroError::AccesoArchivo)
                  .arg(QDir::toNativeSeparators(datosUsuario)));
}

TEST_P(CatalogoEnElInicio, CarpetaDelUsuarioSinPermisoDetieneElInicioYLoAvisa) {
    // The application folder is a file; the user's data folder exists but is
    // a file too, so the catalogue cannot be created in it.
    const QString unFichero = QDir(carpetaTemporal).filePath(QStringLiteral("unfichero"));
    Escribir(unFichero, "no soy una carpeta");
    Proceso().Fijar(unFichero, QString());
    Proceso().FijarCarpetaDatosUsuario(unFichero);

    Inicio_Sistema();

    EXPECT_FALSE(OpcMostrarStock);
    ASSERT_EQ(operadorGuionado.eventos.size(), 1) << Conversacion();
    EXPECT_TRUE(operadorGuionado.eventos.front().contains(QStringLiteral("El inicio del programa se detuvo")))
        << Conversacion();
}

// The program installed in a folder its user cannot write in: the process
// is told so, as the file system of a real installation tells it.
class ProcesoEnCarpetaDeSoloLectura : public ClsProceso {
public:
    // Reports the program folder as not writable by comparing it with QDir; any other folder is
    // checked by the base class.
    bool PuedeEscribirEn(const QString& carpeta) const override {
        return QDir(carpeta) != QDir(CarpetaPrograma()) && ClsProceso::PuedeEscribirEn(carpeta);
    }
};

class CatalogoDeProgramaInstalado : public CatalogoEnElInicio {
protected:
    // The process is substituted first, and the program and user folders are then set on the
    // substituted process.
    void SetUp() override {
        CatalogoEnElInicio::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(QDir(carpetaTemporal).mkpath(QStringLiteral("programa")));
        Unico<ClsProceso>::Sustituir(std::make_unique<ProcesoEnCarpetaDeSoloLectura>());
        Proceso().Fijar(Programa(), QString());
        Proceso().FijarCarpetaDatosUsuario(DatosUsuario());
    }
    // The plain process is put back before the base TearDown, which then sets the saved user data
    // folder on it.
    void TearDown() override {
        // A plain process again; the fixture below gives it back the tests'
        // own user data folder.
        Unico<ClsProceso>::Sustituir(std::make_unique<ClsProceso>());
        CatalogoEnElInicio::TearDown();
    }

    QString Programa() const { return QDir(carpetaTemporal).filePath(QStringLiteral("programa")); }
    // Two levels below the temporary folder, and neither level exists when a test starts.
    QString DatosUsuario() const { return QDir(carpetaTemporal).filePath(QStringLiteral("usuario/utlinterf")); }
    QString EnPrograma() const { return QDir(Programa()).filePath(QStringLiteral("consultas.qlx")); }
    QString DelUsuario() const { return QDir(DatosUsuario()).filePath(QStringLiteral("consultas.qlx")); }
};

// The program folder is refused, so the catalogue is written in the user's folder.
// ArchivoConsultas then reports that path with native separators.
TEST_P(CatalogoDeProgramaInstalado, SeEscribeEnLaCarpetaDelUsuarioYSeCarganLasOpciones) {
    Inicio_Sistema();

    EXPECT_EQ(Leer(DelUsuario()).size(), 4808);
    EXPECT_FALSE(QFile::exists(EnPrograma()));
    EXPECT_EQ(ObjConsultas().ArchivoConsultas(), QDir::toNativeSeparators(DelUsuario()));
    EXPECT_TRUE(OpcMostrarStock);
    EXPECT_EQ(Conversacion(), "");
}

// The second start-up finds the user's catalogue and leaves it as it is, so the appended text
// survives.
TEST_P(CatalogoDeProgramaInstalado, ElSegundoInicioLeeElQueEscribioElPrimero) {
    Inicio_Sistema();
    const QByteArray primero = Leer(DelUsuario());
    Escribir(DelUsuario(), primero + "cambiado por otro programa");

    Inicio_Sistema();

    EXPECT_EQ(Leer(DelUsuario()), primero + "cambiado por otro programa");
    EXPECT_EQ(ObjConsultas().ArchivoConsultas(), QDir::toNativeSeparators(DelUsuario()));
    EXPECT_EQ(Conversacion(), "");
}

// A catalogue already next to the program is used even though that folder is reported as not
// writable, and nothing is written in the user's folder.
TEST_P(CatalogoDeProgramaInstalado, ElQueYaEstaJuntoAlProgramaSeUsaYQuedaIntacto) {
    const QByteArray previo("catálogo instalado con el programa\r\n");
    Escribir(EnPrograma(), previo);

    Inicio_Sistema();

    EXPECT_EQ(Leer(EnPrograma()), previo);
    EXPECT_FALSE(QFile::exists(DelUsuario()));
    EXPECT_EQ(ObjConsultas().ArchivoConsultas(), EnPrograma());
    EXPECT_TRUE(OpcMostrarStock);
    EXPECT_EQ(Conversacion(), "");
}

// Instantiates the TEST_P cases of this fixture; their parameter comes from the macro.
INSTANTIAR_EN_MOTORES(CatalogoDeProgramaInstalado);

INSTANTIAR_EN_MOTORES(CatalogoEnElInicio);

}  // namespace
