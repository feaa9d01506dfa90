// An exported SYLK file read back by a real spreadsheet program (LibreOffice, converting it to
// CSV), cell by cell. Skipped, saying so, when LibreOffice is not installed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "converter/consulta/salida.h"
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

}  // namespace
}  // namespace conv
