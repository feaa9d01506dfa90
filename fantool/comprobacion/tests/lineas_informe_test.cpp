/*
 * Checks the fixed-width lines of the check's report, all with Spanish separators. It covers the
 * six header constants and LineaCalculada, which turns a label, a base and a cuota into one report
 * line. It also covers LineaPresentada, which fills one slot of a TablaPresentada from a total
 * line, and the lookup in the kTotalesPresentados table.
 */
#include "fantool/comprobacion/lineas_informe.h"

#include <gtest/gtest.h>

#include "fantool/comprobacion/tests/muestra.h"

namespace fan {
namespace {

// Comma as the decimal separator and point for thousands, as in "123.456,78".
const uf::Separadores kEs{',', '.'};

// A 99-byte line of blanks with the given texts at their 1-based positions.
std::string Rejilla(std::initializer_list<std::pair<size_t, std::string>> trozos) {
  // Every header grid is 99 bytes wide. A text put at position p starts at index p-1.
  std::string linea(99, ' ');
  for (const auto& [desde, texto] : trozos) linea.replace(desde - 1, texto.size(), texto);
  return linea;
}

TEST(LineasInforme, Cabeceras) {
  const struct {
    const char* nombre;
    std::string_view obtenido;
    std::string esperado;
  } casos[] = {
      {"presentado 1", kCabeceraPresentado1, "**** PRESENTADO ****"},
      {"presentado 2", kCabeceraPresentado2, Rejilla({{1, "CONCEPTO"}, {76, "BASE"}, {95, "CUOTA"}})},
      {"presentado 3", kCabeceraPresentado3,
       Rejilla({{1, std::string(64, '-')}, {68, std::string(12, '-')}, {89, std::string(11, '-')}})},
      {"calculado 1", kCabeceraCalculado1, "**** CALCULADO ****"},
      {"calculado 2", kCabeceraCalculado2, Rejilla({{1, "CONCEPTO"}, {77, "BASE"}, {95, "CUOTA"}})},
      {"calculado 3", kCabeceraCalculado3,
       Rejilla({{1, std::string(65, '-')}, {69, std::string(12, '-')}, {89, std::string(11, '-')}})},
  };
  for (const auto& c : casos) EXPECT_EQ(c.obtenido, c.esperado) << c.nombre;
}

TEST(LineasInforme, LineaCalculada) {
  const struct {
    const char* nombre;
    std::string etiqueta;
    double base, cuota;
    std::string esperado;
  } casos[] = {
      {"ambos cero: ninguna linea", "CA01 x", 0.0, 0.0, ""},
      {"cero negativo cuenta como cero", "CA01 x", -0.0, 0.0, ""},
      {"casi cero: linea con 0,00", "CA22 x", 0.0, 0.004,
       std::string("CA22 x") + std::string(58, '.') + std::string(11, ' ') + "0,00" + std::string(16, ' ') +
           "0,00\r\n"},
      {"contingencias comunes", "CA01 Contingencias Comunes  .................................", 123456.78,
       34938.27,
       "CA01 Contingencias Comunes  ....................................     123.456,78           "
       "34.938,27\r\n"},
      {"base sin cuota", "BA01 Contingencias comunes (EDLBA00+EDLBA01)", 123456.78, 0.0,
       "BA01 Contingencias comunes (EDLBA00+EDLBA01)....................     123.456,78                "
       "0,00\r\n"},
      {"acento cuenta un byte", "  BA22 Cotizaci\xF3n empr. ATyEP y Otras Cot  ", 1.0, 0.0,
       "BA22 Cotizaci\xF3n empr. ATyEP y Otras Cot" + std::string(25, '.') + std::string(11, ' ') + "1,00" +
           std::string(16, ' ') + "0,00\r\n"},
      {"importe largo empuja a la derecha", "TT91/92 A ingresar", 1e9, 0.0,
       "TT91/92 A ingresar" + std::string(46, '.') + "1.000.000.000,00" + std::string(16, ' ') + "0,00\r\n"},
  };
  // Each label is trimmed and filled with dots to 64 bytes. The base is then right-aligned in 15
  // places and the cuota in 20, and the line ends in CRLF. For "CA22 x", 6 + 58 dots make 64. An
  // amount longer than its width is not cut and pushes the line right.
  for (const auto& c : casos)
    EXPECT_EQ(LineaCalculada(c.etiqueta, c.base, c.cuota, kEs), c.esperado) << c.nombre;
}

TEST(LineasInforme, LineaPresentada) {
  using prueba::Total;
  // These lookups are dereferenced directly. TotalesPresentados checks that each of these codes is
  // in the table.
  const TotalPresentado& ca01 = *BuscaTotalPresentado("CA01");
  const TotalPresentado& tt91 = *BuscaTotalPresentado("TT91");
  const TotalPresentado& ca22 = *BuscaTotalPresentado("CA22");
  TablaPresentada tabla;

  // The base 00012345678 cents prints as 123.456,78 and the cuota 00003493827 as 34.938,27, in
  // slot 10.
  LineaPresentada(tabla, ca01.numeroLinea, ca01.casilla, ca01.etiqueta,
                  Total("CA01", "00012345678", "00003493827"), kEs);
  EXPECT_EQ(
      tabla[10],
      "500 CONTINGENCIAS COMUNES .............................. (CA01)      123.456,78           34.938,27");

  // Positions 11 and 31 are not read; blanks in an amount count as 0.
  LineaPresentada(tabla, tt91.numeroLinea, tt91.casilla, tt91.etiqueta,
                  Total("TT91", "90000000000", "9     12345"), kEs);
  // The base "90000000000" without its position 11 reads as zero, giving 0,00. The cuota "9
  // 12345" without position 31 reads as 12345, giving 123,45.
  EXPECT_EQ(tabla[170], "998 LIQUIDO DE TOTALES " + std::string(33, '.') + " (TT91)            0,00" +
                            std::string(14, ' ') + "123,45");
  LineaPresentada(tabla, tt91.numeroLinea, tt91.casilla, tt91.etiqueta,
                  Total("TT91", "           ", "           "), kEs);
  EXPECT_EQ(tabla[170], "") << "both amounts blank empty the slot";

  // A short line keeps its base and reads its cuota as 0.
  LineaPresentada(tabla, ca22.numeroLinea, ca22.casilla, ca22.etiqueta,
                  Total("CA22", "00000012345", "00000000999").substr(0, 25), kEs);
  EXPECT_EQ(tabla[30].substr(56), " (CA22)          123,45                0,00");
  LineaPresentada(tabla, ca22.numeroLinea, ca22.casilla, ca22.etiqueta,
                  Total("CA22", "00000000000", "00000000999"), kEs);
  EXPECT_EQ(tabla[30].substr(56), " (CA22)            0,00                9,99") << "a later line wins";

  // Vacia clears every slot. Slots are numbered from 1 to kHuecos.
  tabla.Vacia();
  for (int i = 1; i <= TablaPresentada::kHuecos; ++i) EXPECT_EQ(tabla[i], "") << i;
}

TEST(LineasInforme, TotalesPresentados) {
  for (const auto& t : kTotalesPresentados) {
    // Every label is 39 bytes. The lookup returns the address of the entry in the table itself,
    // not a copy.
    EXPECT_EQ(t.etiqueta.size(), 39u) << t.codigo;
    EXPECT_EQ(BuscaTotalPresentado(t.codigo), &t) << t.codigo;
  }
  // The lookup is exact and case-sensitive. A short code, an empty code or a code outside the
  // table gives nullptr.
  for (const char* codigo : {"BA01", "CA90", "TT92", "ca01", "CA0", ""})
    EXPECT_EQ(BuscaTotalPresentado(codigo), nullptr) << codigo;
}

}  // namespace
}  // namespace fan
