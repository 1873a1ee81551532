/*
 * Builds the copy's SQL text for each interface table from its stored name and key column, and
 * holds the fixed list of the five tables. Only values are bound; table and column names are
 * spliced into the text, so NombreAlmacenado is looked up on every call.
 */
#include "copy/tablas_interface.h"

#include "framework/obj_datos.h"

QString TablaInterface::NombreAlmacenado() const {
    return ObjDatos().NombreTabla(tabla);
}

// Stored keys are compared trimmed, so a key written with blanks around it
// still belongs to its name. The name itself is always a bound value.
QString TablaInterface::Seleccion() const {
    // For the detail table this gives SELECT * FROM <stored name> WHERE LTRIM(RTRIM(INTERFACE))=?,
    // trimming both ends of the stored key.
    return QStringLiteral("SELECT * FROM %1 WHERE LTRIM(RTRIM(%2))=?").arg(NombreAlmacenado(), columnaClave);
}

QString TablaInterface::Borrado() const {
    return QStringLiteral("DELETE FROM %1 WHERE LTRIM(RTRIM(%2))=?").arg(NombreAlmacenado(), columnaClave);
}

QString TablaInterface::Conteo() const {
    return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LTRIM(RTRIM(%2))=?").arg(NombreAlmacenado(), columnaClave);
}

const std::array<TablaInterface, 5>& TablasInterface() {
    // Built once, on the first call; only index 0, the header, has esCabecera set, and the indexes
    // 0 to 4 are the ones the copy and its sources use.
    static const std::array<TablaInterface, 5> tablas{{
        {QStringLiteral("V_TA_INTERFACES"), QStringLiteral("NOMBRE"), true},
        {QStringLiteral("V_TA_INTERFACES_DETALLE"), QStringLiteral("INTERFACE"), false},
        {QStringLiteral("V_TA_INTERFACES_AsignacionCampos"), QStringLiteral("INTERFACE"), false},
        {QStringLiteral("V_TA_Interfaces_Equivalencia"), QStringLiteral("INTERFACE"), false},
        {QStringLiteral("V_TA_INTERFACES_FILTROS"), QStringLiteral("NOMBRE_INTERFACE"), false},
    }};
    return tablas;
}

QString ConsultaListaInterfaces() {
    // Index 0 is the header table, so this reads every interface's header row.
    return QStringLiteral("SELECT * FROM %1").arg(TablasInterface()[0].NombreAlmacenado());
}
