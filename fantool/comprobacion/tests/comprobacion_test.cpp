/*
 * Checks the report CompruebaLiquidacion builds from FAN lines. It covers the whole sample report,
 * single BASE and CUOTA columns picked out by line prefix, and the presented lines with their slot
 * order. It also covers conversion errors, the emptying of the table between checks, the
 * contributions shown through dialogs, and the same report from bytes, from lines or from a file
 * read in blocks. Amounts are expected with comma decimals, as in 1.000,00.
 */
#include "fantool/comprobacion/comprobacion.h"

#include <gtest/gtest.h>

#include "fantool/comprobacion/tests/muestra.h"
#include "shared/core/error.h"
#include "shared/core/redondeo.h"
#include "shared/tests/dialogos_guion.h"
#include "shared/tests/prueba_util.h"

namespace fan {
namespace {

using prueba::Datos;
using prueba::Elemento;
using prueba::Empresa;
using prueba::LineaFAN;
using prueba::Total;

// Comma for decimals and dot for thousands, as every expected amount such as 1.000,00 shows.
const uf::Separadores kEs{',', '.'};

// A new Comprobacion on each call, so nothing from an earlier case carries into the report.
std::string Comprueba(const std::vector<std::string>& lineas) {
  Comprobacion comprobacion(kEs);
  return comprobacion.CompruebaLiquidacion(ListaFAN::DesdeLineas(lineas));
}

// The report's line that starts with "prefijo", without its break; empty when there is none.
std::string LineaDe(const std::string& informe, std::string_view prefijo) {
  for (size_t i = 0; i < informe.size();) {
    const size_t fin = informe.find("\r\n", i);
    // The line runs from i up to its \r\n, which is left out; the next line starts two bytes
    // later.
    const std::string linea = informe.substr(i, fin - i);
    if (linea.starts_with(prefijo)) return linea;
    i = fin + 2;
  }
  return {};
}

// The BASE and CUOTA columns of a computed line, trimmed: "1.000,00|283,00".
std::string Importes(const std::string& informe, std::string_view prefijo) {
  const std::string linea = LineaDe(informe, prefijo);
  // A missing or short line gives a marker naming the prefix, so a failure says which line is
  // absent, and cases can expect that marker to assert that a line is absent.
  if (linea.size() < 99) return "(no line: " + std::string(prefijo) + ")";
  const auto recorta = [](std::string s) { return s.substr(s.find_first_not_of(' ')); };
  // Label to byte 64, base in bytes 65-79, five blanks, cuota in 85-99: 0-based starts 64 and 84,
  // each 15 wide.
  return recorta(linea.substr(64, 15)) + "|" + recorta(linea.substr(84, 15));
}

TEST(Comprobacion, InformeDeMuestra) {
  // The full sample report, byte for byte.
  EXPECT_EQ(Comprueba(prueba::LineasMuestra()), prueba::InformeMuestra());
}

TEST(Comprobacion, ListaVacia) {
  // With no lines the report is only the six headings, with two blank lines after the presented
  // block and three after the computed one.
  const std::string esperado =
      std::string(kCabeceraPresentado1) + "\r\n" + std::string(kCabeceraPresentado2) + "\r\n" +
      std::string(kCabeceraPresentado3) + "\r\n\r\n\r\n" + std::string(kCabeceraCalculado1) + "\r\n" +
      std::string(kCabeceraCalculado2) + "\r\n" + std::string(kCabeceraCalculado3) + "\r\n\r\n\r\n\r\n";
  EXPECT_EQ(Comprueba({}), esperado);
  // The report's own lines hold none of the segments the check reads.
  const std::string informe = Comprueba(prueba::LineasMuestra());
  EXPECT_EQ(Comprobacion(kEs).CompruebaLiquidacion(ListaFAN::DesdeBytes(informe)), esperado);
}

TEST(Comprobacion, ConceptosYTotales) {
  // Each case is a fresh check: its lines, then report prefixes with the BASE|CUOTA expected. In
  // the first case BA00 of 0100000 is 100000 cents, 1.000,00, and the temporary rate 9,20 gives
  // 92,00, since contract 421 is grouped with the temporary ones.
  const struct {
    const char* nombre;
    std::vector<std::string> lineas;
    std::vector<std::pair<std::string_view, std::string>> esperado;  // line prefix, "base|cuota"
  } casos[] = {
      {"contrato 421 cuenta como eventual",
       {Empresa("01"), Datos("421"), Elemento("BA00", "0100000")},
       {{"CA50 Otras cotizaciones (", "1.000,00|9,00"},
        {"CA50 Otras cotizaciones EVENTUALES [9,20]", "1.000,00|92,00"},
        {"CA50 Otras cotizaciones SUMAS", "1.000,00|92,00"}}},
      {"tiempo parcial y fijos por separado",
       {Empresa("01"), Datos("502"), Elemento("BA02", "0010000"), Datos("500"), Elemento("BA00", "0020000")},
       {{"CA50 Otras cotizaciones EVENTUALES TIEMPO PARCIAL [10,20]", "100,00|10,20"},
        {"CA50 Otras cotizaciones FIJOS [7,95]", "200,00|15,90"},
        {"CA50 Otras cotizaciones SUMAS", "300,00|26,10"},
        {"BA02 AT y EP", "300,00|0,00"}}},
      {"elementos antes de todo DAT: sin prima, contrato 0",
       {Empresa("01"), Elemento("BA00", "0100000")},
       {{"CA30", "(no line: CA30)"}, {"CA50 Otras cotizaciones FIJOS", "1.000,00|79,50"}}},
      {"letra de ocupacion antes que la actividad",
       {Empresa("01"), Datos("100", "a"), Elemento("BA00", "0100000")},
       {{"CA31", "0,00|6,50"}, {"CA32", "0,00|3,50"}}},
      {"cuota empresarial y horas extra",
       {Empresa("01"), Datos("100"), Elemento("BA20", "0100000"), Elemento("BA21", "0050000"),
        Elemento("BA22", "0010000"), Elemento("BA10", "0010000"), Elemento("BA11", "0010000"),
        Elemento("BA09", "0077700"), Elemento("BA42", "0000100")},
       {{"BA21", "1.500,00|0,00"},
        {"BA22", "1.100,00|0,00"},
        {"BA09", "777,00|0,00"},
        {"BA42", "1,00|0,00"},
        {"CA02", "1.500,00|354,00"},
        {"CA57", "1.100,00|69,30"},
        {"CA31", "0,00|16,50"},
        {"TT10", "396,30|0,00"},
        {"TT30", "69,30|0,00"}}},
      {"deducciones",
       {Empresa("01"), Datos("100"), Elemento("BA00", "0100000"), Elemento("CD01", "0000100"),
        Elemento("CD06", "0000200"), Elemento("CD17", "0000300"), Elemento("CD03", "0002600"),
        Elemento("CD07", "0001000"), Elemento("CD28", "0000050"), Elemento("CD24", "0000025"),
        Elemento("CD99", "0099999")},
       {{"CA22", "0,00|6,00"},
        {"CA60", "0,00|10,50"},
        {"TT10", "277,00|0,00"},
        {"TT20", "(no line: TT20)"},
        {"TT30", "68,75|0,00"},
        {"TT91/92", "345,75|0,00"}}},
      {"cuota empresarial en medio centimo",
       {Empresa("01"), Elemento("BA21", "0002125")},
       {{"CA02", "21,25|5,02"}}},
      {"numero de elemento negativo: no se suma",
       {Empresa("01"), Datos("100"), Elemento("BA-1", "0100000"), Elemento("CD-9", "0100000")},
       {{"BA01", "(no line: BA01)"}, {"CA22", "(no line: CA22)"}, {"CA60", "(no line: CA60)"}}},
      {"importe con centimos en blanco: solo los euros",
       {Empresa("01"), Elemento("BA05", "00012  "), Elemento("BA01", "00012  ")},
       {{"BA01", "12,00|0,00"}}},
      {"clase desconocida: no se suma",
       {Empresa("01"), Elemento("XY00", "0100000")},
       {{"BA01", "(no line: BA01)"}}},
  };
  // Every prefix of a case is looked up in that case's one report; the case name and prefix go
  // into the failure message.
  for (const auto& c : casos) {
    const std::string informe = Comprueba(c.lineas);
    for (const auto& [prefijo, importes] : c.esperado)
      EXPECT_EQ(Importes(informe, prefijo), importes) << c.nombre << ": " << prefijo;
  }
}

TEST(Comprobacion, MedioCentimoEnPrecisionExtendida) {
  // 35.00 x 28.3 % is 9.905: formed in double the product falls just below the half cent.
  ASSERT_EQ(uf::Redondea2(35.0 * TipoContingenciasComunes / 100), 9.90);
  // BA01 of 0003500 is 35,00; the check must land on 9,91, the half cent rounded up, where the
  // double product above rounded to 9,90.
  const std::string informe = Comprueba({Empresa("01"), Elemento("BA01", "0003500")});
  EXPECT_EQ(Importes(informe, "CA01"), "35,00|9,91");
  EXPECT_EQ(Importes(informe, "TT10"), "9,91|0,00");
}

TEST(Comprobacion, CentimosAEurosComoRedondea2) {
  // Values below, near and above 10^15 cents, of both signs, so both the plain division and the
  // extended-precision branch are compared with the reference.
  for (const int64_t c :
       {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{5}, int64_t{-5}, int64_t{12345}, int64_t{-99999},
        int64_t{2147483647}, int64_t{99999999999999}, int64_t{-999999999999999}, int64_t{1000000000000001},
        int64_t{-123456789012345678}}) {
    const double esperado = uf::Redondea2(static_cast<double>(static_cast<long double>(c) / 100.0L));
    EXPECT_EQ(CentimosAEuros(c), esperado) << c;
  }
}

// An amount of seven digits in euros is one quotient, cents / 100: the same double as its whole
// euros plus its cents / 100 formed in extended precision, for every value the field can hold;
// and so the report over such amounts is the report over the same amounts read leniently.
TEST(Comprobacion, ImporteDeSieteDigitosComoEnPrecisionExtendida) {
  // All 10^7 values of a seven-digit field; the first mismatch is reported and stops the loop.
  for (int32_t d = 0; d < 10000000; ++d) {
    // Integer division splits d: 1234567 gives euros 12345 and fraccion 67.
    const long double euros = d / 100, fraccion = d % 100;
    if (static_cast<double>(d) / 100.0 != static_cast<double>(euros + fraccion / 100.0L)) {
      ADD_FAILURE() << d;
      break;
    }
  }
  uint32_t semilla = 777;
  std::vector<std::string> siete = {Empresa("01")}, blancos = {Empresa("01")};
  for (int i = 0; i < 3000; ++i) {
    // A fixed linear congruential sequence, so every run builds the same 3000 amounts.
    semilla = semilla * 1103515245u + 12345u;
    // 1000000 plus a remainder below 9000000 is a number from 1000000 to 9999999; dropping its
    // first digit leaves six digits with any leading zeros kept.
    const std::string importe = std::to_string(1000000 + (semilla >> 8) % 9000000).substr(1);
    siete.push_back(Elemento("BA09", "0" + importe));
    blancos.push_back(Elemento("BA09", " " + importe));  // read as euros and cents apart
  }
  const std::string informe = Comprueba(siete);
  EXPECT_NE(Importes(informe, "BA09"), "0,00|0,00");
  EXPECT_EQ(informe, Comprueba(blancos));
}

TEST(Comprobacion, DosEmpresas) {
  const std::vector<std::string> lineas = {
      Empresa("01"),
      Datos("100"),
      Elemento("BA00", "0100000"),
      Total("CA01", "00000100000", "00000028300"),
      Total("CA30", "00000000000", "00000002600"),
      Empresa("02"),
      Datos("100"),
      Elemento("BA00", "0200000"),
      Total("CA30", "00000000000", "00000010300"),
  };
  // 2.000,00 at 2.25 % is 45,00 and at 2.90 % is 58,00; the first company's 1.000,00 is gone
  // because the second RZS line zeroes the totals.
  const std::string informe = Comprueba(lineas);
  // Computed figures: only what follows the second company (rates 2.25 and 2.90).
  EXPECT_EQ(Importes(informe, "BA01"), "2.000,00|0,00");
  EXPECT_EQ(Importes(informe, "CA31"), "0,00|45,00");
  EXPECT_EQ(Importes(informe, "CA32"), "0,00|58,00");
  // Presented lines: the whole list, a later line for the same code replacing the earlier one.
  EXPECT_EQ(LineaDe(informe, "500").substr(56), " (CA01)        1.000,00              283,00");
  // The second company's CA30 cuota, 103,00, has replaced the first's 26,00 in the same slot.
  EXPECT_EQ(LineaDe(informe, "698").substr(56), " (CA30)            0,00              103,00");
}

TEST(Comprobacion, LineasPresentadasEnOrdenDeHueco) {
  // The lines come in neither slot order nor box order; CA01 is on an EDX line, which TotalDeLinea
  // accepts as any ED line other than EDL.
  const std::string informe = Comprueba({
      Total("TT91", "00000000000", "00000000100"),
      Total("CA01", "00000000000", "00000000100", "EDX"),
      Total("BA01", "00000000000", "00000000100"),
      Total("CA57", "00000000000", "00000000100"),
  });
  const size_t ca01 = informe.find("500 CONT"), ca57 = informe.find("200 COT.EMPR"),
               tt91 = informe.find("998 LIQ");
  ASSERT_NE(ca01, std::string::npos);
  // CA01, box 500, comes before CA57, box 200: the order is by slot, not by box or by list.
  EXPECT_LT(ca01, ca57);
  EXPECT_LT(ca57, tt91);
  // BA01 is not among the known presented totals, so its line leaves nothing in the table.
  EXPECT_EQ(informe.find("(BA01)"), std::string::npos);
}

TEST(Comprobacion, ErroresDeConversion) {
  const struct {
    const char* nombre;
    std::vector<std::string> lineas;
    std::string error;
  } casos[] = {
      {"tipo de contrato", {Datos("1A0")}, "'1A0' is not a valid integer value"},
      {"tipo de contrato en blanco", {Datos("   ")}, "'   ' is not a valid integer value"},
      {"linea DAT corta", {"DAT"}, "'' is not a valid integer value"},
      {"numero de elemento", {Elemento("CDX1", "0000100")}, "'X1' is not a valid integer value"},
      {"clase desconocida con letras", {Elemento("XYZW", "0000100")}, "'ZW' is not a valid integer value"},
      {"importe de BA02 con centimos en blanco",
       {Elemento("BA02", "00123  ")},
       "'00123  ' is not a valid integer value"},
      {"importe de BA22 con letras", {Elemento("BA22", "00123AB")}, "'00123AB' is not a valid integer value"},
      {"linea EDL corta", {"EDLBA"}, "'' is not a valid integer value"},
  };
  for (const auto& c : casos) {
    // A company, a worker and one valid element come first, so the error can only come from the
    // lines of the case.
    std::vector<std::string> lineas = {Empresa("01"), Datos("100"), Elemento("BA00", "0100000")};
    lineas.insert(lineas.end(), c.lineas.begin(), c.lineas.end());
    try {
      // Each failure must surface as uf::ErrorSistema quoting the bare field, e.g. 'ZW' from
      // positions 6-7 of XYZW, which are read before the class is looked at.
      Comprueba(lineas);
      ADD_FAILURE() << c.nombre << ": no error";
    } catch (const uf::ErrorSistema& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.nombre;
    }
  }
}

TEST(Comprobacion, TablaVaciaEnCadaComprobacion) {
  Comprobacion comprobacion(kEs);
  // CA01 fills slot 10 of the table.
  comprobacion.CompruebaLiquidacion(ListaFAN::DesdeLineas({Total("CA01", "00000100000", "00000028300")}));
  EXPECT_FALSE(comprobacion.Tabla()[10].empty());
  // An empty list still empties the table: it is cleared at the start of each check, not only when
  // lines arrive.
  const std::string informe = comprobacion.CompruebaLiquidacion(ListaFAN());
  EXPECT_TRUE(comprobacion.Tabla()[10].empty());
  EXPECT_EQ(informe.find("500 "), std::string::npos);
}

TEST(Comprobacion, DepuracionMuestraCadaCuotaEnOrden) {
  uf::DialogosGuion dialogos;
  Comprobacion comprobacion(kEs, &dialogos);
  comprobacion.CompruebaLiquidacion(
      ListaFAN::DesdeLineas({Empresa("01"), Datos("401"), Elemento("BA00", "0123456"),
                             Elemento("BA05", "0000100"), Datos("100"), Elemento("BA20", "0010000")}));
  // Only BA00 and BA20 are charged; BA05 adds to the sums but shows no dialog.
  ASSERT_EQ(dialogos.mostradas.size(), 2u);
  EXPECT_EQ(dialogos.mostradas[0].tipo, "Aviso");
  // Contract type, base, rate and cuota: 1.234,56 at 9,20 % is 113,5795, rounded to 113,58.
  EXPECT_EQ(dialogos.mostradas[0].texto, "401\r\n1.234,56\r\n9,20%\r\n113,58");
  // The DAT line in between switches to type 100, whose rate of 6,30 % applies to the company
  // element BA20.
  EXPECT_EQ(dialogos.mostradas[1].texto, "100\r\n100,00\r\n6,30%\r\n6,30");
}

// A file of many blocks read as it goes gives the report of the same lines held whole, whatever
// the block size: lines cut at every place a block can end, with all three kinds of break.
TEST(Comprobacion, FicheroLeidoPorBloquesComoLaLista) {
  uint32_t semilla = 12345;
  // A fixed pseudo-random sequence, so the same file is built on every run.
  const auto azar = [&semilla](uint32_t n) {
    semilla = semilla * 1103515245u + 12345u;
    return (semilla >> 8) % n;
  };
  const auto digitos = [&](int cuantos) {
    std::string d;
    for (int i = 0; i < cuantos; ++i) d += static_cast<char>('0' + azar(10));
    return d;
  };
  const char* const tipos[] = {"100", "401", "421", "501", "189", "550"};
  const char* const ocupaciones[] = {" ", "a", "b", "d"};
  const char* const elementos[] = {"BA00", "BA01", "BA02", "BA09", "BA20",
                                   "BA21", "BA22", "BA42", "CD01", "CD17"};
  const char* const totales[] = {"CA01", "CA30", "TT10", "BA01", "CD06"};
  const char* const cortes[] = {"\r\n", "\n", "\r"};

  std::vector<std::string> lineas = prueba::LineasMuestra();
  // A CNAE code with blanks around it, which the RZS reading trims.
  lineas.push_back(prueba::Empresa("  01      "));
  for (int trabajador = 0; trabajador < 6000; ++trabajador) {
    lineas.push_back(LineaFAN("TRA").Con(campo::kClaveTrabajador, digitos(12)));
    lineas.push_back(LineaFAN("AYN").En(4, "APELLIDO NOMBRE " + digitos(3)));
    lineas.push_back(prueba::Datos(tipos[azar(6)], ocupaciones[azar(4)]));
    for (uint32_t e = 1 + azar(6); e > 0; --e) lineas.push_back(Elemento(elementos[azar(10)], digitos(7)));
    // Lenient amounts: blanks before the euros of an element that is summed but not charged.
    if (azar(20) == 0) lineas.push_back(Elemento("BA09", "  " + digitos(5)));
    if (azar(50) == 0) lineas.push_back(Total(totales[azar(5)], digitos(11), digitos(11)));
  }
  std::string bytes;
  // Each line ends in one of the three breaks, picked at random.
  for (const std::string& l : lineas) bytes += l + cortes[azar(3)];

  const std::string esperado = Comprobacion(kEs).CompruebaLiquidacion(ListaFAN::DesdeBytes(bytes));
  // Bytes split into lines must give the report of the same lines handed over one by one.
  ASSERT_EQ(esperado, Comprobacion(kEs).CompruebaLiquidacion(ListaFAN::DesdeLineas(lineas)));
  // Showing every contribution as it is computed changes none of them.
  uf::DialogosGuion dialogos;
  EXPECT_EQ(Comprobacion(kEs, &dialogos).CompruebaLiquidacion(ListaFAN::DesdeBytes(bytes)), esperado);
  EXPECT_GT(dialogos.mostradas.size(), 6000u);
  // So too for contributions before any worker's data (contract type 0).
  const std::vector<std::string> sinDatos = {Elemento("BA00", "0123456"), Elemento("BA22", "0654321")};
  uf::DialogosGuion otros;
  EXPECT_EQ(Comprobacion(kEs, &otros).CompruebaLiquidacion(ListaFAN::DesdeLineas(sinDatos)),
            Comprueba(sinDatos));
  prueba::CarpetaTemporal carpeta;
  const std::string ruta = carpeta / "GRANDE.FAN";
  uf::EscribeFichero(ruta, bytes);
  // More than four blocks, so reading with the default block crosses several block ends.
  ASSERT_GT(bytes.size(), 4 * uf::LectorLineasBloques::kBloque);
  // A 7-byte block ends inside almost every line and can split a \r\n pair in two.
  for (const size_t bloque : {size_t{7}, size_t{4096}, uf::LectorLineasBloques::kBloque}) {
    uf::LectorLineasBloques lector(ruta, bloque);
    Comprobacion comprobacion(kEs);
    EXPECT_EQ(comprobacion.CompruebaLiquidacion(lector), esperado) << "block " << bloque;
  }
}
}  // namespace
}  // namespace fan
