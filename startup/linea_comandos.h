#pragma once

#include <QString>

// The connection values the command line supplies when the program starts
// without an open data connection.
struct ValoresConexion {
    QString servidor;   // "@Server"
    QString baseDatos;  // "@DbName": an ODBC data source name or an SQLite file
    QString usuario;    // "@Usuario"
    QString clave;      // "@Password"
};

// Reads the four keys from the command line's working copy. An entry is the
// key, "=", the value and ";", anywhere in the text and in any order; text
// outside the entries, other keys and a key without its ";" leave the value
// empty. Each step runs under the start-up trap: an invalid-call error drops
// that step, any other error leaves this function.
ValoresConexion LeerLineaComandos(const QString& copiaTrabajo);
