#include "framework/matriz_registros.h"

#include "framework/error_sistema.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <charconv>
#include <string_view>

namespace {

// Writes the fields of the elements. The row is a quoted element of the
// array ("(...)"), so within it only quotes and backslashes need care. A
// field that is empty, or holds a character that means something to the
// row (quote, backslash, comma, bracket), is quoted inside the row
// (\"...\" once escaped for the array), and each quote and backslash it
// holds escaped twice: at the row's level (\" and \\) and again at the
// array's (each of those characters preceded by a backslash). Any other
// field goes as it is: the row keeps its blanks, and an empty field is the
// only Null.
class Campos {
public:
    explicit Campos(std::u16string& texto) : texto_(texto) {}

    void Ascii(std::string_view ascii) {
        for (const char c : ascii) texto_.push_back(static_cast<char16_t>(c));
    }

    void Texto(QStringView valor) {
        const char16_t* const inicio = valor.utf16();
        const char16_t* const fin = inicio + valor.size();
        const char16_t* p = inicio;
        while (p < fin && !Especial(*p)) ++p;
        if (p == fin && inicio != fin) {
            texto_.append(inicio, fin);
            return;
        }
        texto_.append(u"\\\"");
        const char16_t* desde = inicio;
        for (p = inicio; p < fin; ++p) {
            const char16_t c = *p;
            if (c != u'"' && c != u'\\' && c != 0) continue;
            if (c == 0)
                throw ErrorSistema(NumeroError::BaseDatos,
                                   QStringLiteral("PostgreSQL no admite el carácter 0 dentro de un texto."));
            texto_.append(desde, p);
            texto_.append(u"\\\\\\");  // the row's escape, itself escaped for the array
            desde = p;                 // the character follows
        }
        texto_.append(desde, fin);
        texto_.append(u"\\\"");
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
            const QByteArray datos = valor.toByteArray();
            // bytea's hex input form: \x followed by the bytes.
            if (!datos.isNull()) Texto(QString::fromLatin1("\\x" + datos.toHex()));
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
            Fecha(valor.toDate());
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

    std::u16string& texto_;
};

}  // namespace

std::u16string MatrizDeRegistros(const QList<int>& posiciones, int columnasTabla,
                                 const QList<QVariantList>& filas) {
    // For each column of the table, the value of the row that goes there.
    QList<int> valorDeColumna(columnasTabla, -1);
    for (qsizetype c = 0; c < posiciones.size(); ++c) valorDeColumna[posiciones[c]] = static_cast<int>(c);

    std::u16string texto;
    texto.reserve(static_cast<std::size_t>(filas.size()) * static_cast<std::size_t>(columnasTabla + 2) * 16 + 2);
    Campos campos(texto);
    texto.push_back(u'{');
    for (qsizetype f = 0; f < filas.size(); ++f) {
        const QVariantList& fila = filas[f];
        texto.append(f == 0 ? u"\"(" : u",\"(");
        for (int columna = 0; columna < columnasTabla; ++columna) {
            if (columna > 0) texto.push_back(u',');
            const int valor = valorDeColumna[columna];
            if (valor >= 0 && valor < fila.size()) campos.Valor(fila[valor]);
        }
        texto.append(u")\"");
    }
    texto.push_back(u'}');
    return texto;
}
