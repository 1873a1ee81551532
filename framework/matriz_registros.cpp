#include "framework/matriz_registros.h"

#include "framework/error_sistema.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <charconv>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

// Appends UTF-16 text to a text of code units `Unidad`: as it is to UTF-16,
// encoded to UTF-8. A lone surrogate becomes U+FFFD, as Qt's own conversion
// makes it.
void AnadirUtf16(std::u16string& texto, const char16_t* inicio, const char16_t* fin) {
    texto.append(inicio, fin);
}

void AnadirUtf16(std::string& texto, const char16_t* inicio, const char16_t* fin) {
    // Room for the longest encoding (three bytes a unit; a pair of
    // surrogates, two units, takes four), written in place and cut to size.
    const std::size_t antes = texto.size();
    texto.resize(antes + 3 * static_cast<std::size_t>(fin - inicio));
    char* d = texto.data() + antes;
    for (const char16_t* p = inicio; p < fin; ++p) {
        const char32_t c = *p;
        if (c < 0x80) {
            *d++ = static_cast<char>(c);
            continue;
        }
        if (c < 0x800) {
            *d++ = static_cast<char>(0xC0 | (c >> 6));
            *d++ = static_cast<char>(0x80 | (c & 0x3F));
            continue;
        }
        char32_t punto = c;
        if (c >= 0xD800 && c <= 0xDBFF && p + 1 < fin && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            punto = 0x10000 + ((c - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
            ++p;
            *d++ = static_cast<char>(0xF0 | (punto >> 18));
            *d++ = static_cast<char>(0x80 | ((punto >> 12) & 0x3F));
            *d++ = static_cast<char>(0x80 | ((punto >> 6) & 0x3F));
            *d++ = static_cast<char>(0x80 | (punto & 0x3F));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) punto = 0xFFFD;
        *d++ = static_cast<char>(0xE0 | (punto >> 12));
        *d++ = static_cast<char>(0x80 | ((punto >> 6) & 0x3F));
        *d++ = static_cast<char>(0x80 | (punto & 0x3F));
    }
    texto.resize(static_cast<std::size_t>(d - texto.data()));
}

// Writes the fields of the elements. The row is a quoted element of the
// array ("(...)"), so within it only quotes and backslashes need care. A
// field that is empty, or holds a character that means something to the
// row (quote, backslash, comma, bracket), is quoted inside the row
// (\"...\" once escaped for the array), and each quote and backslash it
// holds escaped twice: at the row's level (\" and \\) and again at the
// array's (each of those characters preceded by a backslash). Any other
// field goes as it is: the row keeps its blanks, and an empty field is the
// only Null.
template <typename Cadena>
class Campos {
public:
    explicit Campos(Cadena& texto) : texto_(texto) {}

    void Ascii(std::string_view ascii) {
        if constexpr (std::is_same_v<Cadena, std::string>) {
            texto_.append(ascii);
        } else {
            for (const char c : ascii) texto_.push_back(static_cast<typename Cadena::value_type>(c));
        }
    }

    void Texto(QStringView valor) {
        const char16_t* const inicio = valor.utf16();
        const char16_t* const fin = inicio + valor.size();
        const char16_t* p = inicio;
        while (p < fin && !Especial(*p)) ++p;
        if (p == fin && inicio != fin) {
            AnadirUtf16(texto_, inicio, fin);
            return;
        }
        Ascii("\\\"");
        const char16_t* desde = inicio;
        for (p = inicio; p < fin; ++p) {
            const char16_t c = *p;
            if (c != u'"' && c != u'\\' && c != 0) continue;
            if (c == 0)
                throw ErrorSistema(NumeroError::BaseDatos,
                                   QStringLiteral("PostgreSQL no admite el carácter 0 dentro de un texto."));
            AnadirUtf16(texto_, desde, p);
            Ascii("\\\\\\");  // the row's escape, itself escaped for the array
            desde = p;        // the character follows
        }
        AnadirUtf16(texto_, desde, fin);
        Ascii("\\\"");
    }

    // bytea's hex input form: \x followed by the bytes, two digits each.
    // It holds none of the row's special characters but the backslash,
    // which is escaped at both levels.
    void Binario(const QByteArray& datos) {
        static constexpr char kCifras[] = "0123456789abcdef";
        Ascii("\\\"\\\\\\\\x");
        const std::size_t antes = texto_.size();
        texto_.resize(antes + 2 * static_cast<std::size_t>(datos.size()));
        auto* d = texto_.data() + antes;
        for (const char byte : datos) {
            const auto b = static_cast<unsigned char>(byte);
            *d++ = static_cast<typename Cadena::value_type>(kCifras[b >> 4]);
            *d++ = static_cast<typename Cadena::value_type>(kCifras[b & 0xF]);
        }
        Ascii("\\\"");
    }

    template <typename Entero>
    void Numero(Entero numero) {
        char cifras[24];
        const auto [fin, error] = std::to_chars(cifras, cifras + sizeof(cifras), numero);
        Ascii(std::string_view(cifras, static_cast<std::size_t>(fin - cifras)));
    }

    void Fecha(const QDate& fecha) {
        int anno = 0;
        int mes = 0;
        int dia = 0;
        fecha.getDate(&anno, &mes, &dia);
        if (anno < 1 || anno > 9999) {
            Texto(fecha.toString(Qt::ISODate));
            return;
        }
        // yyyy-mm-dd, as Qt writes it in ISO form, without a text of its own.
        char cifras[10];
        const auto dos = [](char* destino, int valor) {
            destino[0] = static_cast<char>('0' + valor / 10);
            destino[1] = static_cast<char>('0' + valor % 10);
        };
        dos(cifras, anno / 100);
        dos(cifras + 2, anno % 100);
        cifras[4] = '-';
        dos(cifras + 5, mes);
        cifras[7] = '-';
        dos(cifras + 8, dia);
        Ascii(std::string_view(cifras, sizeof(cifras)));
    }

    void Valor(const QVariant& valor) {
        const int tipo = valor.metaType().id();
        if (tipo == QMetaType::QString && !valor.isNull()) {
            Texto(*static_cast<const QString*>(valor.constData()));
            return;
        }
        if (tipo == QMetaType::QByteArray) {
            const auto& datos = *static_cast<const QByteArray*>(valor.constData());
            if (!datos.isNull()) Binario(datos);
            return;
        }
        if (valor.isNull() || tipo == QMetaType::UnknownType) return;  // an empty field: Null
        switch (tipo) {
        case QMetaType::Bool:
            Ascii(valor.toBool() ? "true" : "false");
            return;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::LongLong:
        case QMetaType::Long:
            Numero(valor.toLongLong());
            return;
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            Numero(valor.toULongLong());
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            // The shortest form that reads back as the same double.
            Texto(QString::number(valor.toDouble(), 'g', QLocale::FloatingPointShortest));
            return;
        case QMetaType::QDate:
            Fecha(*static_cast<const QDate*>(valor.constData()));
            return;
        case QMetaType::QTime:
            Texto(valor.toTime().toString(Qt::ISODateWithMs));
            return;
        case QMetaType::QDateTime:
            Texto(valor.toDateTime().toString(Qt::ISODateWithMs));
            return;
        default:
            Texto(valor.toString());
            return;
        }
    }

private:
    static bool Especial(char16_t c) {
        return c == u'"' || c == u'\\' || c == u',' || c == u'(' || c == u')' || c == 0;
    }

    Cadena& texto_;
};

// Writes the array of the rows `desde` .. `hasta`-1 over `texto`.
template <typename Cadena>
void EscribirMatriz(const QList<int>& posiciones, int columnasTabla, const QList<QVariantList>& filas,
                    qsizetype desde, qsizetype hasta, Cadena& texto) {
    // For each column of the table, the value of the row that goes there.
    std::vector<int> valorDeColumna(static_cast<std::size_t>(columnasTabla), -1);
    for (qsizetype c = 0; c < posiciones.size(); ++c) valorDeColumna[posiciones[c]] = static_cast<int>(c);

    texto.clear();
    const auto previstos = static_cast<std::size_t>(hasta - desde) * static_cast<std::size_t>(columnasTabla + 2) * 16 + 2;
    if (texto.capacity() < previstos) texto.reserve(previstos);
    Campos<Cadena> campos(texto);
    campos.Ascii("{");
    for (qsizetype f = desde; f < hasta; ++f) {
        const QVariantList& fila = filas[f];
        campos.Ascii(f == desde ? "\"(" : ",\"(");
        for (int columna = 0; columna < columnasTabla; ++columna) {
            if (columna > 0) campos.Ascii(",");
            const int valor = valorDeColumna[columna];
            if (valor >= 0 && valor < fila.size()) campos.Valor(fila[valor]);
        }
        campos.Ascii(")\"");
    }
    campos.Ascii("}");
}

}  // namespace

std::u16string MatrizDeRegistros(const QList<int>& posiciones, int columnasTabla,
                                 const QList<QVariantList>& filas) {
    std::u16string texto;
    EscribirMatriz(posiciones, columnasTabla, filas, 0, filas.size(), texto);
    return texto;
}

void MatrizDeRegistrosUtf8(const QList<int>& posiciones, int columnasTabla, const QList<QVariantList>& filas,
                           qsizetype desde, qsizetype hasta, std::string& texto) {
    EscribirMatriz(posiciones, columnasTabla, filas, desde, hasta, texto);
}
