#include "framework/ini_texto.h"

#include <QStringDecoder>

// The settings files are Windows INI files, read with the rules of Windows'
// GetPrivateProfileString: "[section]" headers, "key=value" lines, ";"
// comments, names compared without regard to case, the first occurrence of a
// section or a key being the one that counts.

namespace {

// Windows-1252 characters for the bytes 0x80..0x9F; the five bytes the code
// page leaves undefined map to the control character of the same number, as
// Windows does. Every other byte is its Latin-1 character.
constexpr char16_t kWindows1252Alto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString DecodificarWindows1252(QByteArrayView bytes) {
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar* destino = texto.data();
    for (const char byte : bytes) {
        const auto valor = static_cast<unsigned char>(byte);
        *destino++ = (valor >= 0x80 && valor <= 0x9F) ? QChar(kWindows1252Alto[valor - 0x80]) : QChar(char16_t(valor));
    }
    return texto;
}

// The file's text: UTF-16 when it starts with that byte-order mark (Windows
// writes "Unicode" INI files so), UTF-8 when the bytes are valid UTF-8 (a
// UTF-8 byte-order mark skipped), otherwise the ANSI code page Windows uses
// for these files.
QString Decodificar(QByteArrayView bytes) {
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        return utf16.decode(bytes.sliced(2));
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError()) return texto;
    return DecodificarWindows1252(bytes);
}

bool EsBlanco(QChar caracter) {
    return caracter == QLatin1Char(' ') || caracter == QLatin1Char('\t');
}

QStringView RecortarInicio(QStringView texto) {
    qsizetype desde = 0;
    while (desde < texto.size() && EsBlanco(texto[desde])) ++desde;
    return texto.sliced(desde);
}

QStringView Recortar(QStringView texto) {
    texto = RecortarInicio(texto);
    qsizetype hasta = texto.size();
    while (hasta > 0 && EsBlanco(texto[hasta - 1])) --hasta;
    return texto.first(hasta);
}

// A value enclosed in a matching pair of double or single quotes loses them.
QStringView QuitarComillas(QStringView valor) {
    if (valor.size() >= 2) {
        const QChar primera = valor.front();
        if ((primera == QLatin1Char('"') || primera == QLatin1Char('\'')) && valor.back() == primera)
            return valor.sliced(1, valor.size() - 2);
    }
    return valor;
}

// The value of `clave` in the first section named `seccion`, if it is there.
std::optional<QString> BuscarValor(QStringView texto, QStringView seccion, QStringView clave) {
    bool enSeccion = false;
    qsizetype inicioLinea = 0;
    const qsizetype total = texto.size();
    while (inicioLinea < total) {
        qsizetype finLinea = inicioLinea;
        while (finLinea < total && texto[finLinea] != QLatin1Char('\n') && texto[finLinea] != QLatin1Char('\r'))
            ++finLinea;
        const QStringView linea = RecortarInicio(texto.sliced(inicioLinea, finLinea - inicioLinea));
        const bool crlf = finLinea + 1 < total && texto[finLinea] == QLatin1Char('\r') &&
                          texto[finLinea + 1] == QLatin1Char('\n');
        inicioLinea = finLinea + (crlf ? 2 : 1);

        if (linea.isEmpty() || linea.front() == QLatin1Char(';')) continue;

        if (linea.front() == QLatin1Char('[')) {
            const qsizetype cierre = linea.lastIndexOf(QLatin1Char(']'));
            if (cierre > 0) {
                // Only the first section of that name is searched.
                if (enSeccion) return std::nullopt;
                const QStringView nombre = Recortar(linea.sliced(1, cierre - 1));
                enSeccion = nombre.compare(seccion, Qt::CaseInsensitive) == 0;
                continue;
            }
            // A "[" without its "]" is no header; the line is read as any other.
        }

        if (!enSeccion) continue;
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (igual < 0) continue;
        const QStringView nombre = Recortar(linea.first(igual));
        if (nombre.isEmpty() || nombre.compare(clave, Qt::CaseInsensitive) != 0) continue;
        return QuitarComillas(Recortar(linea.sliced(igual + 1))).toString();
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> BuscarValorIni(QByteArrayView contenido, QStringView seccion, QStringView clave) {
    return BuscarValor(Decodificar(contenido), seccion, clave);
}
