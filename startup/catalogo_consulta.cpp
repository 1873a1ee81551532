#include "startup/catalogo_consulta.h"

namespace {

// `texto` as a field of `largo` bytes: left-aligned, padded with blanks, cut
// when longer.
QByteArray CampoFijo(const QString& texto, qsizetype largo) {
    QByteArray campo = texto.toLatin1().left(largo);
    campo.append(largo - campo.size(), ' ');
    return campo;
}

}  // namespace

QByteArray QConsulta::Registro() const {
    QByteArray registro;
    registro.reserve(LargoRegistro);
    registro += CampoFijo(NombreConsulta, LargoNombreConsulta);
    registro += CampoFijo(Tabla, LargoTabla);
    registro += CampoFijo(Campos, LargoCampos);
    registro += CampoFijo(Adicional, LargoAdicional);
    registro += CampoFijo(FinRegistro, LargoFinRegistro);
    return registro;
}
