// An exported XLSX workbook read back by a real spreadsheet program (LibreOffice, converting it to
// CSV under a UTF-8 locale), cell by cell: texts with accents and characters Windows-1252 lacks,
// numbers in full precision, NULLs, and rows spread over several sheets.

#include <gtest/gtest.h>

#include "converter/consulta/tests/lector_real.h"
#include "converter/consulta/xlsx.h"
#include "shared/core/fichero.h"
#include "shared/tests/prueba_util.h"

namespace conv {
namespace {

using Tabla = std::vector<std::vector<std::string>>;

TEST(XlsxLector, LibreOfficeLeeCadaCelda) {
  if (prueba::LibreOffice().empty()) GTEST_SKIP() << prueba::kSinLibreOffice;
  prueba::CarpetaTemporal d;
  Conexion con(CadenaConexion(d.Ruta()));
  Consulta q(
      con,
      "SELECT 'Jos\xC3\xA9 Pe\xC3\xB1"
      "a' AS Nombre, 1234.56 AS Importe, NULL AS Nada, 'a;b \"c\"' AS "
      "[C\xC3\xB3"
      "digo;x], 3 AS Entero "
      "UNION ALL SELECT '\xE2\x82\xAC \xCE\xA9 \xC2\xBFQu\xC3\xA9?', -0.5, 'x', '00123', 123456789012345 "
      "UNION ALL SELECT '', 0.1 + 0.2, NULL, 'l\xC3\xADnea1' || char(10) || 'l\xC3\xADnea2', -7");
  ASSERT_EQ(EscribeXlsx(q, d / "salida.xlsx"), 1u);
  ASSERT_EQ(prueba::ConvierteACsv(d.Ruta(), "salida.xlsx", "C.UTF-8"), 0)
      << uf::LeeFichero(d / "soffice.log");
  const Tabla leidas = prueba::LeeCsv(uf::LeeFichero(d / "out/salida.csv"));
  // LibreOffice writes a value with at most 15 significant digits: 0.1 + 0.2 (0.30000000000000004
  // in the cell) comes back as 0.3.
  const Tabla esperadas = {
      {"Nombre", "Importe", "Nada",
       "C\xC3\xB3"
       "digo;x",
       "Entero"},
      {"Jos\xC3\xA9 Pe\xC3\xB1"
       "a",
       "1234.56", "", "a;b \"c\"", "3"},
      {"\xE2\x82\xAC \xCE\xA9 \xC2\xBFQu\xC3\xA9?", "-0.5", "x", "00123", "123456789012345"},
      {"", "0.3", "", "l\xC3\xADnea1\nl\xC3\xADnea2", "-7"},
  };
  ASSERT_EQ(leidas.size(), esperadas.size()) << uf::LeeFichero(d / "out/salida.csv");
  for (size_t f = 0; f < esperadas.size(); ++f) {
    ASSERT_EQ(leidas[f].size(), esperadas[f].size()) << "fila " << f;
    for (size_t c = 0; c < esperadas[f].size(); ++c)
      EXPECT_EQ(leidas[f][c], esperadas[f][c]) << "fila " << f << " columna " << c;
  }
}

TEST(XlsxLector, FilasRepartidasEnVariasHojas) {
  if (prueba::LibreOffice().empty()) GTEST_SKIP() << prueba::kSinLibreOffice;
  // 50 rows, 7 to a sheet with the names: 9 sheets, the last one short. Each must start with the
  // names and the rows must follow on, none lost or repeated at the seams.
  prueba::CarpetaTemporal d;
  Conexion con(CadenaConexion(d.Ruta()));
  Consulta q(con,
             "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 50) "
             "SELECT i AS N, 'f\xC3\xADla ' || i AS T FROM s");
  ASSERT_EQ(EscribeXlsx(q, d / "h.xlsx", 7), 9u);
  ASSERT_EQ(prueba::ConvierteACsv(d.Ruta(), "h.xlsx", "C.UTF-8", true), 0)
      << uf::LeeFichero(d / "soffice.log");
  int siguiente = 1;
  for (int h = 1; h <= 9; ++h) {
    const std::string csv = d / ("out/h-Hoja" + std::to_string(h) + ".csv");
    ASSERT_TRUE(uf::ExisteFichero(csv)) << csv;
    const Tabla t = prueba::LeeCsv(uf::LeeFichero(csv));
    ASSERT_FALSE(t.empty()) << h;
    EXPECT_EQ(t[0], (std::vector<std::string>{"N", "T"})) << "hoja " << h;
    EXPECT_EQ(t.size(), h < 9 ? 7u : 3u) << "hoja " << h;
    for (size_t f = 1; f < t.size(); ++f, ++siguiente)
      EXPECT_EQ(t[f], (std::vector<std::string>{std::to_string(siguiente),
                                                "f\xC3\xADla " + std::to_string(siguiente)}))
          << "hoja " << h << " fila " << f;
  }
  EXPECT_EQ(siguiente, 51);
}

}  // namespace
}  // namespace conv
