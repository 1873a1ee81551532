#pragma once

#include <QString>
#include <array>

// One of the five tables that hold an interface, with the column that names
// the interface each row belongs to.
struct TablaInterface {
    QString tabla;
    QString columnaClave;
    bool esCabecera;

    // The table's name as the database stores it: on a server whose table
    // names are case-sensitive, the statements must spell it that way.
    QString NombreAlmacenado() const;

    // The rows of one interface: bind the trimmed name to the placeholder.
    QString Seleccion() const;
    // Deletes the rows of one interface: bind the trimmed name.
    QString Borrado() const;
    // Counts the rows of one interface: bind the trimmed name.
    QString Conteo() const;
};

// The five tables in the order in which the copy selects, opens, copies and
// deletes them: the header first, then the detail, field-assignment,
// equivalence and filter rows.
const std::array<TablaInterface, 5>& TablasInterface();

// Every header row, in the order the database returns them: the interface
// list (field "Nombre" of each row), SELECT * FROM V_TA_INTERFACES.
QString ConsultaListaInterfaces();

// The header table's column that the copy treats on its own.
inline const QString ColumnaExporta = QStringLiteral("Exporta");
