// An exported SYLK file read back by real spreadsheet programs (LibreOffice and Gnumeric,
// converting it to CSV), cell by cell. Skipped, saying so, when they are not installed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "converter/consulta/exportacion.h"
#include "converter/consulta/tests/lector_real.h"
#include "shared/core/codigos.h"
#include "shared/core/fichero.h"
#include "shared/tests/prueba_util.h"

namespace conv {
namespace {

TEST(SylkLector, LibreOfficeLeeLoExportado) {
  const std::string soffice = prueba::LibreOffice();
  if (soffice.empty()) GTEST_SKIP() << prueba::kSinLibreOffice;
  prueba::CarpetaTemporal d;
  // A cleaned listing with accents (CP850, titles included), ";", '"', numbers with decimals, blanks.
  auto linea = [](std::string a, std::string b, std::string c) {
    a.resize(10, ' ');
    b.resize(10, ' ');
    return a + b + c + "\r\n";
  };
  uf::EscribeFichero(d / "L.LST.txt", "\r\n" +
                                          linea("Jos\x82 Pe\xA4"
                                                "a",
                                                " 1234,56", "00123") +
                                          linea("a;b \"c\"", "  -0,5", "x;\"") +
                                          linea("\xA8Qu\x82?", "12 345,1", "") + linea("", "7", "   "));
  uf::EscribeFichero(d / "Schema.ini",
                     "[L.LST.txt]\r\nFormat=FixedLength\r\nCharacterSet=OEM\r\n"
                     "Col1=\"Nombre\" Char Width 10\r\nCol2=\"Importe\" Double Width 10\r\n"
                     "Col3=\"C\xA2"
                     "digo;x\" Char Width 6\r\n");
  Conexion con(CadenaConexion(d.Ruta()));
  Consulta q(con, "SELECT * FROM L#LST#txt");
  EscribeSylk(q, d / "salida.xls");

  const std::string orden = "cd '" + d.Ruta() + "' && LC_ALL=C HOME='" + d.Ruta() + "' '" + soffice +
                            "' -env:UserInstallation=file://" + d.Ruta() +
                            "perfil --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' "
                            "--outdir out salida.xls > soffice.log 2>&1";
  ASSERT_EQ(std::system(orden.c_str()), 0) << uf::LeeFichero(d / "soffice.log");
  const auto leidas = prueba::LeeCsv(uf::LeeFichero(d / "out/salida.csv"));

  // The reader runs in the C locale, where it takes the file's bytes for Latin-1: what it shows
  // is our text written as Windows-1252 and read back byte for byte ("\xE2\x82\xAC" would come
  // back as U+0080, the same byte).
  auto como_se_lee = [](std::string_view utf8) {
    return uf::AUtf8(uf::DesdeUtf8(utf8, uf::CodePage::kCp1252), uf::CodePage::kCp1252);
  };
  const std::vector<std::vector<std::string>> esperadas = {
      {"Nombre", "Importe",
       como_se_lee("C\xC3\xB3"
                   "digo;x")},
      {como_se_lee("Jos\xC3\xA9 Pe\xC3\xB1"
                   "a"),
       "1234.56", "00123"},
      {"a;b \"c\"", "-0.5", "x;\""},
      {como_se_lee("\xC2\xBFQu\xC3\xA9?"), "12345.1", ""},
      {"", "7", ""},
  };
  ASSERT_EQ(leidas.size(), esperadas.size()) << uf::LeeFichero(d / "out/salida.csv");
  for (size_t f = 0; f < esperadas.size(); ++f) {
    ASSERT_EQ(leidas[f].size(), esperadas[f].size()) << "fila " << f;
    for (size_t c = 0; c < esperadas[f].size(); ++c)
      EXPECT_EQ(leidas[f][c], esperadas[f][c]) << "fila " << f << " columna " << c;
  }
}

// Under a UTF-8 locale, as on today's desktops. SYLK carries no code page: Gnumeric reads its bytes
// as ISO-8859-1, so accents show right (the Windows-1252 characters 0x80-0x9F, "\xE2\x82\xAC" among
// them, do not); LibreOffice reads them as UTF-8, so every accented letter shows as U+FFFD. The
// README says so and points to the XLSX export.
TEST(SylkLector, BajoUnLocaleUtf8) {
  prueba::CarpetaTemporal d;
  Conexion con(CadenaConexion(d.Ruta()));
  Consulta q(con,
             "SELECT 'Jos\xC3\xA9 Pe\xC3\xB1"
             "a' AS Nombre, 1234.56 AS Importe, 'a;b \"c\"' AS [C\xC3\xB3"
             "digo;x] "
             "UNION ALL SELECT '\xC2\xBFQu\xC3\xA9? \xE2\x82\xAC', -0.5, '00123'");
  EscribeSylk(q, d / "salida.xls");
  const prueba::Tabla esperadas = {
      {"Nombre", "Importe",
       "C\xC3\xB3"
       "digo;x"},
      {"Jos\xC3\xA9 Pe\xC3\xB1"
       "a",
       "1234.56", "a;b \"c\""},
      {"\xC2\xBFQu\xC3\xA9? \xC2\x80", "-0.5", "00123"},  // 0x80 taken for U+0080
  };

  if (std::filesystem::exists("/usr/bin/ssconvert")) {
    const std::string orden = "cd '" + d.Ruta() + "' && LC_ALL=C.UTF-8 HOME='" + d.Ruta() +
                              "' /usr/bin/ssconvert salida.xls gnumeric.csv > ssconvert.log 2>&1";
    ASSERT_EQ(std::system(orden.c_str()), 0) << uf::LeeFichero(d / "ssconvert.log");
    EXPECT_EQ(prueba::LeeCsv(uf::LeeFichero(d / "gnumeric.csv")), esperadas);
  } else {
    std::cout << "Gnumeric (ssconvert) no est\xC3\xA1 instalado: instale gnumeric (scripts/setup.sh).\n";
  }

  if (prueba::LibreOffice().empty()) GTEST_SKIP() << prueba::kSinLibreOffice;
  ASSERT_EQ(prueba::ConvierteACsv(d.Ruta(), "salida.xls", "C.UTF-8"), 0) << uf::LeeFichero(d / "soffice.log");
  const prueba::Tabla leidas = prueba::LeeCsv(uf::LeeFichero(d / "out/salida.csv"));
  ASSERT_EQ(leidas.size(), esperadas.size());
  EXPECT_EQ(leidas[1][0],
            "Jos\xEF\xBF\xBD Pe\xEF\xBF\xBD"
            "a");
  EXPECT_EQ(leidas[1][1], "1234.56");
  EXPECT_EQ(leidas[1][2], "a;b \"c\"");
}

}  // namespace
}  // namespace conv
