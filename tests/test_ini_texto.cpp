/*
 * Checks BuscarValorIni directly on byte buffers, with one parameterised case for each row of
 * kCasosTexto. Each row holds the raw content, the section and key asked for, and the expected
 * text, or nullptr when the lookup must come back empty. The single test compares the optional
 * result with that expectation. PrintTo and the name generator label every case by its nombre, so
 * a failure reads as the row name.
 */
#include "framework/ini_texto.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string_view>

using namespace std::string_view_literals;

namespace {

// The reader on bytes alone, at the edges that the file-based tests of the
// settings reader do not reach: non-ASCII names, UTF-16 cut short or without
// its mark, names with odd characters.
struct CasoTexto {
    const char* nombre;
    std::string_view contenido;
    const char16_t* seccion;
    const char16_t* clave;
    const char16_t* esperado;  // nullptr: nothing found
};

// gtest finds this through argument lookup, and printing only the name keeps the raw bytes of
// contenido out of failure messages.
void PrintTo(const CasoTexto& caso, std::ostream* salida) {
    *salida << caso.nombre;
}

class IniTexto : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(IniTexto, BuscaEnLosBytes) {
    const CasoTexto& caso = GetParam();

    // The size is passed explicitly, so embedded NUL bytes in the sv literals stay part of the
    // content instead of ending it.
    const std::optional<QString> valor =
        BuscarValorIni(QByteArrayView(caso.contenido.data(), qsizetype(caso.contenido.size())),
                       QStringView(caso.seccion), QStringView(caso.clave));

    if (caso.esperado == nullptr) {
        // gtest evaluates the streamed message only on failure, so the dereference runs only when
        // a value was wrongly found, and it shows that value.
        EXPECT_FALSE(valor.has_value()) << valor->toStdString();
    } else {
        ASSERT_TRUE(valor.has_value());
        EXPECT_EQ(*valor, QString::fromUtf16(caso.esperado));
    }
}

const CasoTexto kCasosTexto[] = {
    {"ValorVacioNoEsAusente", "[S]\nA=\n"sv, u"S", u"A", u""},
    {"ClaveAusente", "[S]\nA=1\n"sv, u"S", u"B", nullptr},
    {"SeccionNoAsciiSinDistinguirMayusculas", "[A\xC3\x91O]\nMes=3\n"sv, u"año", u"MES", u"3"},
    {"ClaveNoAsciiSinDistinguirMayusculas", "[S]\n\xC3\x89poca=x\n"sv, u"s", u"época", u"x"},
    {"NoAsciiEnWindows1252", "[A\xD1O]\nMes=\xE9\n"sv, u"año", u"mes", u"é"},
    {"NoAsciiEnUtf16", "\xFF\xFE[\0\xD1\0]\0\n\0\xE9\0=\0\x01\x04\n\0"sv, u"ñ", u"É", u"\u0401"},
    {"Utf16CortadoConservaLasLineasCompletas", "\xFF\xFE[\0S\0]\0\n\0A\0=\0x\0\n\0B"sv, u"S", u"A", u"x"},
    {"Utf16SinMarcaNoSeReconoce", "[\0S\0]\0\n\0A\0=\0x\0\n\0"sv, u"S", u"A", nullptr},
    {"SoloLaMarcaUtf16", "\xFF\xFE"sv, u"S", u"A", nullptr},
    {"SoloLaMarcaUtf8", "\xEF\xBB\xBF"sv, u"S", u"A", nullptr},
    {"CierreRepetidoEnLaCabecera", "[S]]\nA=1\n[S]\nA=2\n"sv, u"S]", u"A", u"1"},
    {"NombreDeSeccionVacio", "[]\nA=1\n"sv, u"", u"A", u"1"},
    {"ClaveVaciaNoSeEncuentra", "[S]\n=1\n"sv, u"S", u"", nullptr},
    {"ByteNuloEnElNombre", "[S]\nA\0B=1\nA=2\n"sv, u"S", u"A", u"2"},
};

INSTANTIATE_TEST_SUITE_P(Casos, IniTexto, ::testing::ValuesIn(kCasosTexto),
                         [](const ::testing::TestParamInfo<CasoTexto>& info) { return std::string(info.param.nombre); });

}  // namespace
