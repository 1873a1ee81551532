#include "framework/matriz_registros.h"

#include "framework/error_sistema.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace {

// Writes UTF-16 text from `p` to `fin` at `d` as code units of the output:
// UTF-16 as it is, UTF-8 encoded (a lone surrogate becomes U+FFFD, as in
// Qt's own conversion). Returns the end of what it wrote; `d` has room for
// three units per unit read.
char16_t* Codificar(const char16_t* p, const char16_t* fin, char16_t* d) {
    for (; p < fin; ++p) *d++ = *p;
    return d;
}

char* Codificar(const char16_t* p, const char16_t* fin, char* d) {
    for (; p < fin; ++p) {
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
            // A pair of surrogates: two units in, four bytes out.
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
    return d;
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
//
// The text is written in place: it grows ahead of what is written, by
// doubling, and is cut to what was written at the end (Terminar).
template <typename Unidad>
class Campos {
public:
    explicit Campos(std::basic_string<Unidad>& texto) : texto_(texto) {}

    void Terminar() { texto_.resize(usado_); }

    void Ascii(std::string_view ascii) {
        Unidad* d = Espacio(ascii.size());
        for (const char c : ascii) *d++ = static_cast<Unidad>(c);
        usado_ += ascii.size();
    }

    void Texto(QStringView valor) {
        const char16_t* const inicio = valor.utf16();
        const char16_t* const fin = inicio + valor.size();
        // The common field: no character of the row's own, written as it is
        // read; the first special character sends it the quoted way.
        Unidad* const base = Espacio(3 * static_cast<std::size_t>(valor.size()));
        Unidad* d = base;
        const char16_t* p = inicio;
        for (; p < fin; ++p) {
            const char16_t c = *p;
            if (c >= 0x80 || Especial(c)) break;
            *d++ = static_cast<Unidad>(c);
        }
        if (p < fin && !Especial(*p)) {
            const char16_t* q = p;
            while (q < fin && !Especial(*q)) ++q;
            if (q == fin) d = Codificar(p, fin, d);
            p = q;
        }
        if (p == fin && inicio != fin) {
            usado_ += static_cast<std::size_t>(d - base);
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
            Escribir(desde, p);
            Ascii("\\\\\\");  // the row's escape, itself escaped for the array
            desde = p;        // the character follows
        }
        Escribir(desde, fin);
        Ascii("\\\"");
    }

    // bytea's hex input form: \x followed by the bytes, two digits each.
    // It holds none of the row's special characters but the backslash,
    // which is escaped at both levels.
    void Binario(const QByteArray& datos) {
        static constexpr char kCifras[] = "0123456789abcdef";
        Ascii("\\\"\\\\\\\\x");
        Unidad* d = Espacio(2 * static_cast<std::size_t>(datos.size()));
        for (const char byte : datos) {
            const auto b = static_cast<unsigned char>(byte);
            *d++ = static_cast<Unidad>(kCifras[b >> 4]);
            *d++ = static_cast<Unidad>(kCifras[b & 0xF]);
        }
        usado_ += 2 * static_cast<std::size_t>(datos.size());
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
        if (tipo == QMetaType::QString) {
            const auto& texto = *static_cast<const QString*>(valor.constData());
            if (!texto.isNull()) Texto(texto);  // a null text: an empty field, Null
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
        // The commonest numbers read where they lie, without a conversion.
        case QMetaType::Int:
            Numero(*static_cast<const int*>(valor.constData()));
            return;
        case QMetaType::Short:
            Numero(*static_cast<const short*>(valor.constData()));
            return;
        case QMetaType::LongLong:
            Numero(*static_cast<const qlonglong*>(valor.constData()));
            return;
        case QMetaType::Char:
        case QMetaType::SChar:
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

    // Room for `unidades` more units after what is written.
    Unidad* Espacio(std::size_t unidades) {
        if (texto_.size() < usado_ + unidades) texto_.resize(std::max(texto_.size() * 2, usado_ + unidades));
        return texto_.data() + usado_;
    }

    void Escribir(const char16_t* inicio, const char16_t* fin) {
        Unidad* const d = Espacio(3 * static_cast<std::size_t>(fin - inicio));
        usado_ += static_cast<std::size_t>(Codificar(inicio, fin, d) - d);
    }

    std::basic_string<Unidad>& texto_;
    std::size_t usado_ = 0;
};

// Writes the array of the rows `desde` .. `hasta`-1 over `texto`.
template <typename Unidad>
void EscribirMatriz(const QList<int>& posiciones, int columnasTabla, const QList<QVariantList>& filas,
                    qsizetype desde, qsizetype hasta, std::basic_string<Unidad>& texto) {
    // For each column of the table, the value of the row that goes there.
    std::vector<int> valorDeColumna(static_cast<std::size_t>(columnasTabla), -1);
    for (qsizetype c = 0; c < posiciones.size(); ++c) valorDeColumna[posiciones[c]] = static_cast<int>(c);

    // Room for the usual rows at once, or for what the last batch took.
    const auto previstos = static_cast<std::size_t>(hasta - desde) * static_cast<std::size_t>(columnasTabla + 2) * 16 + 2;
    texto.resize(std::max(texto.capacity(), previstos));
    Campos<Unidad> campos(texto);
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
    campos.Terminar();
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
