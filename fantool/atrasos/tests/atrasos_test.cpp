/*
 * Tests AtrasosPartidos, which checks a liquidation's type and year and, when its workers' DAT
 * months fall in both half-years, writes two result files named from the input; it also tests
 * NombresAtrasos and InformeAtrasos. Each case builds FAN lines with the prueba helpers, runs the
 * split in its own CarpetaTemporal and then compares the returned state and text, the files left
 * in the folder and their bytes. The states covered are a divided result, a single half-year, a
 * wrong type, a wrong year and an output that would overwrite the input. Errors are thrown as
 * uf::ErrorSistema, and the tests require that they leave no result file and keep any previous
 * one.
 */
#include "fantool/atrasos/atrasos.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fantool/atrasos/tests/lineas_prueba.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/tests/dialogos_guion.h"
#include "shared/tests/prueba_util.h"

namespace fan {
namespace {

using namespace prueba;
using Lineas = std::vector<std::string>;
using ::prueba::CarpetaTemporal;

// Expected texts are compared byte for byte, CR LF breaks and single-byte accented characters
// included.
const char kTextoTipo[] =
    "La liquidaci\xF3n debe de ser del tipo L03 \xF3 del tipo L02\r\npara poder analizar los atrasos del "
    "2011.";
const char kTextoAnio[] = "Esta liquidaci\xF3n de atrasos\r\nno es ni del a\xF1o 2008 ni del a\xF1o 2011.";

// One company with year, period "0112" and type, a single worker, then a DAT line and a BA01 EDL
// line for each month given, and a closing TCT line.
Lineas Liquidacion(std::string_view anio, std::string_view tipo, std::initializer_list<const char*> meses) {
  Lineas l = {Emp(anio, "0112", tipo), Rzs("01"), Tra("T1"), Ayn()};
  for (const char* m : meses) {
    l.push_back(Dat(m));
    l.push_back(Edl("BA01", "0000100"));
  }
  l.push_back(Tct());
  return l;
}

// The names are sorted so that comparisons do not depend on the order in which the directory lists
// its entries.
std::vector<std::string> Ficheros(const std::string& carpeta) {
  std::vector<std::string> r;
  for (const auto& e : std::filesystem::directory_iterator(carpeta))
    r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

// Months 00 and 13 belong to neither half-year, so {"00", "03", "13"} only reaches January to June
// and gives kUnSemestre with an empty text.
TEST(AtrasosPartidos, Seleccion) {
  const struct {
    const char* nombre;
    Lineas lineas;
    EstadoAtrasos estado;
    const char* texto;
  } casos[] = {
      {"L03 2011, months 03 and 09", Liquidacion("2011", "L03", {"03", "09"}), EstadoAtrasos::kDividido,
       "En esta liquidacion\r\nconviven los periodos de\r\n ene-jun 2011\r\n jul-dic 2011\r\nSe han generado "
       "dos "
       "ficheros FAN:"},
      {"L02 2008, months 06 and 07", Liquidacion("2008", "L02", {"06", "07"}), EstadoAtrasos::kDividido,
       "En esta liquidacion\r\nconviven los periodos de\r\n ene-jun 2008\r\n jul-dic 2008\r\nSe han generado "
       "dos "
       "ficheros FAN:"},
      {"L02 2008, January to June only", Liquidacion("2008", "L02", {"01", "02", "03", "04", "05", "06"}),
       EstadoAtrasos::kUnSemestre, ""},
      {"months 00 and 13 count for neither half", Liquidacion("2011", "L03", {"00", "03", "13"}),
       EstadoAtrasos::kUnSemestre, ""},
      {"type L01", Liquidacion("2008", "L01", {"03", "09"}), EstadoAtrasos::kTipoIncorrecto, kTextoTipo},
      {"type in lower case", Liquidacion("2011", "l03", {"03", "09"}), EstadoAtrasos::kTipoIncorrecto,
       kTextoTipo},
      {"year 2009", Liquidacion("2009", "L03", {"03", "09"}), EstadoAtrasos::kAnioIncorrecto, kTextoAnio},
      {"no EMP line", {Tra("T1"), Ayn(), Dat("03"), Dat("09")}, EstadoAtrasos::kTipoIncorrecto, kTextoTipo},
      {"DAT lines before the first TRA line are not looked at",
       {Emp(), Dat("09"), Tra("T1"), Ayn(), Dat("03"), Tct()},
       EstadoAtrasos::kUnSemestre,
       ""},
  };
  for (const auto& c : casos) {
    CarpetaTemporal carpeta;
    // Each result name replaces the first two characters of the input's eight-character stem with
    // 98 and 99.
    const ResultadoAtrasos r = AtrasosPartidos(ListaFAN::DesdeLineas(c.lineas), carpeta / "ABCDEFGH.FAN");
    EXPECT_EQ(r.estado, c.estado) << c.nombre;
    EXPECT_EQ(r.texto, c.texto) << c.nombre;
    // Only a divided result writes anything; every other state must leave the folder empty.
    const bool dividido = c.estado == EstadoAtrasos::kDividido;
    std::vector<std::string> esperados;
    if (dividido) esperados = {"98CDEFGH.FAN", "99CDEFGH.FAN"};
    EXPECT_EQ(Ficheros(carpeta.Ruta()), esperados) << c.nombre;
    if (dividido) {
      EXPECT_EQ(r.fichero1, carpeta / "98CDEFGH.FAN") << c.nombre;
      EXPECT_EQ(r.fichero2, carpeta / "99CDEFGH.FAN") << c.nombre;
    }
  }
}

TEST(AtrasosPartidos, FicherosEscritos) {
  CarpetaTemporal carpeta;
  const Lineas lineas = {Emp("2011", "0112"), Tra("T1"), Ayn(), Dat("03"), Dat("09"), Tct()};
  std::string emp1 = lineas[0], emp2 = lineas[0];
  // Offset 57 is 0-based, so the period sits at characters 58 to 61; the first file's EMP line
  // gets 0106 and the second's gets 0712.
  emp1.replace(57, 4, "0106");
  emp2.replace(57, 4, "0712");
  // A file of the same name is replaced without asking.
  uf::EscribeFichero(carpeta / "99CDEFGH.FAN", "viejo");
  const auto r = AtrasosPartidos(ListaFAN::DesdeLineas(lineas), carpeta / "ABCDEFGH.FAN");
  ASSERT_EQ(r.estado, EstadoAtrasos::kDividido);
  // Each file repeats the worker's TRA and AYN lines but holds only its own half-year's DAT line,
  // with a TCT count of 000001, every line ending in CR LF.
  EXPECT_EQ(uf::LeeFichero(r.fichero1), emp1 + "\r\n" + lineas[1] + "\r\n" + lineas[2] + "\r\n" + lineas[3] +
                                            "\r\n" + Tct("000001") + "\r\n");
  EXPECT_EQ(uf::LeeFichero(r.fichero2), emp2 + "\r\n" + lineas[1] + "\r\n" + lineas[2] + "\r\n" + lineas[4] +
                                            "\r\n" + Tct("000001") + "\r\n");
  // The report is the result text followed by both paths, joined with CR LF.
  EXPECT_EQ(InformeAtrasos(r), r.texto + "\r\n" + r.fichero1 + "\r\n" + r.fichero2);
}

// With the window's Debug box ticked every contribution the split works out is shown.
TEST(AtrasosPartidos, CajasDeDepuracion) {
  CarpetaTemporal carpeta;
  // Contract type 401 is in force for the BA00 line and 421 for the BA02 line; the BA01 line adds
  // no contribution and so shows no dialog.
  const Lineas lineas = {Emp(),
                         Tra("T1"),
                         Ayn(),
                         Dat("03", "401"),
                         Edl("BA00", "0123456"),
                         Edl("BA01", "0000100"),
                         Dat("09", "421"),
                         Edl("BA02", "0010000"),
                         Tct()};
  uf::DialogosGuion dialogos;
  // The separators are ',' for decimals and '.' for thousands, as in "1.234,56".
  const DepuracionCuota depuracion{&dialogos, {',', '.'}};
  const auto r = AtrasosPartidos(ListaFAN::DesdeLineas(lineas), carpeta / "ABCDEFGH.FAN", &depuracion);
  EXPECT_EQ(r.estado, EstadoAtrasos::kDividido);
  ASSERT_EQ(dialogos.mostradas.size(), 2u);
  // The dialog shows type, amount, rate and contribution; 0123456 cents is 1.234,56, and 1234.56 ×
  // 9.20 % = 113.5795, which shows rounded to 113,58.
  EXPECT_EQ(dialogos.mostradas[0].texto, "401\r\n1.234,56\r\n9,20%\r\n113,58");
  // 0010000 cents is 100,00, and at 0,90 % this gives 0,90.
  EXPECT_EQ(dialogos.mostradas[1].texto, "421\r\n100,00\r\n0,90%\r\n0,90");
}

// When the stem has fewer than eight characters, the two digits go in front instead of replacing,
// as in A.FAN giving 98A.FAN.
TEST(NombresAtrasos, Nombres) {
  const struct {
    const char* ruta;
    const char* uno;
    const char* dos;
  } casos[] = {
      {"/datos/Envios/ABCDEFGH.FAN", "/datos/Envios/98CDEFGH.FAN", "/datos/Envios/99CDEFGH.FAN"},
      {"/d/XYZABCDEFGH.FAN", "/d/XYZ98CDEFGH.FAN", "/d/XYZ99CDEFGH.FAN"},
      {"ABCDEFGH.FAN", "98CDEFGH.FAN", "99CDEFGH.FAN"},
      // The two characters would fall in the folder: the numbers go in front of the name.
      {"/datos/Envios/BCDEFGH.FAN", "/datos/Envios/98BCDEFGH.FAN", "/datos/Envios/99BCDEFGH.FAN"},
      {"/datos/A.FAN", "/datos/98A.FAN", "/datos/99A.FAN"},
      {"A.FAN", "98A.FAN", "99A.FAN"},
      // Characters, not bytes: an accented letter is replaced whole, or kept whole.
      {"/d/\xC3\x81"
       "BCDEFGH.FAN",
       "/d/98CDEFGH.FAN", "/d/99CDEFGH.FAN"},
      {"/d/A\xC3\x91"
       "CDEFGH.FAN",
       "/d/98CDEFGH.FAN", "/d/99CDEFGH.FAN"},
      {"/d/ABCDE\xC3\x91GH.FAN", "/d/98CDE\xC3\x91GH.FAN", "/d/99CDE\xC3\x91GH.FAN"},
      {"/d/\xC3\x91"
       "CDEFGH.FAN",
       "/d/98\xC3\x91"
       "CDEFGH.FAN",
       "/d/99\xC3\x91"
       "CDEFGH.FAN"},
  };
  // Characters are counted rather than bytes, so a two-byte character counts as one position and
  // is either replaced whole or kept whole.
  for (const auto& c : casos) {
    const auto [uno, dos] = NombresAtrasos(c.ruta);
    EXPECT_EQ(uno, c.uno) << c.ruta;
    EXPECT_EQ(dos, c.dos) << c.ruta;
  }
}

TEST(AtrasosPartidos, NoSobrescribeLaEntrada) {
  for (const char* nombre : {"98CDEFGH.FAN", "99CDEFGH.FAN"}) {
    CarpetaTemporal carpeta;
    const Lineas lineas = Liquidacion("2011", "L03", {"03", "09"});
    const std::string entrada = carpeta / nombre;
    uf::EscribeFichero(entrada, UneLineas(lineas));
    const auto r = AtrasosPartidos(ListaFAN::DesdeLineas(lineas), entrada);
    // An input already named as one of the results is refused before anything is written, and the
    // input stays byte for byte the same.
    EXPECT_EQ(r.estado, EstadoAtrasos::kSobrescribe) << nombre;
    EXPECT_EQ(r.texto, "El fichero de resultado\r\n" + entrada +
                           "\r\nes el fichero original, que quedar\xED"
                           "a sustituido.\r\nNo se ha generado ning\xFAn fichero.")
        << nombre;
    EXPECT_EQ(Ficheros(carpeta.Ruta()), std::vector<std::string>{nombre}) << nombre;
    EXPECT_EQ(uf::LeeFichero(entrada), UneLineas(lineas)) << nombre;
  }
}

TEST(AtrasosPartidos, ErroresNoDejanFicheros) {
  const struct {
    const char* nombre;
    Lineas lineas;
    const char* error;
  } casos[] = {
      {"month in the scan",
       {Emp(), Tra("T"), Ayn(), Dat("03"), Dat("0X")},
       "'0X' is not a valid integer value"},
      {"amount during the split",
       {Emp(), Tra("T"), Ayn(), Dat("03"), Dat("09"), Edl("BA01", "x"), Tct()},
       "'x      ' is not a valid integer value"},
  };
  for (const auto& c : casos) {
    CarpetaTemporal carpeta;
    try {
      AtrasosPartidos(ListaFAN::DesdeLineas(c.lineas), carpeta / "ABCDEFGH.FAN");
      ADD_FAILURE() << c.nombre << ": no error";
    } catch (const uf::ErrorSistema& e) {
      EXPECT_STREQ(e.what(), c.error) << c.nombre;
    }
    EXPECT_EQ(Ficheros(carpeta.Ruta()), std::vector<std::string>{}) << c.nombre;
  }

  // A negative sum too large for its field: 20000 deductions of -9999.99 euros.
  Lineas grande = {Emp(), Tra("T"), Ayn(), Dat("03")};
  // 20000 × -999999 cents = -19999980000, which needs 12 characters with its sign, one more than
  // the 11 positions of the EDT total.
  for (int i = 0; i < 20000; ++i) grande.push_back(Edl("CD01", "-999999"));
  grande.insert(grande.end(), {Dat("09"), Tct(), Edt("CD01")});
  CarpetaTemporal carpeta;
  try {
    AtrasosPartidos(ListaFAN::DesdeLineas(grande), carpeta / "ABCDEFGH.FAN");
    ADD_FAILURE() << "a total of -19999980000 fitted";
  } catch (const uf::ErrorSistema& e) {
    EXPECT_STREQ(e.what(),
                 "El importe -19999980000 del total CD01 no cabe en su campo de 11 posiciones.\r\n"
                 "No se ha generado ning\xFAn fichero.");
  }
  EXPECT_EQ(Ficheros(carpeta.Ruta()), std::vector<std::string>{});
}

// Both result files or neither: when the second cannot take its place (a folder holds its name),
// the first keeps its previous content, or stays absent, and no temporary file is left behind.
TEST(AtrasosPartidos, AmbosONinguno) {
  for (const bool previo : {true, false}) {
    CarpetaTemporal carpeta;
    if (previo) uf::EscribeFichero(carpeta / "98CDEFGH.FAN", "viejo 98");
    // A folder holding the second result's name makes that file impossible to create after the
    // first one has been prepared.
    std::filesystem::create_directory(carpeta / "99CDEFGH.FAN");
    try {
      AtrasosPartidos(ListaFAN::DesdeLineas(LiquidacionGrande(2000)), carpeta / "ABCDEFGH.FAN");
      ADD_FAILURE() << previo << ": no error";
    } catch (const uf::ErrorSistema& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file " + carpeta / "99CDEFGH.FAN") << previo;
    }
    Lineas esperados = {"99CDEFGH.FAN"};
    if (previo) esperados.insert(esperados.begin(), "98CDEFGH.FAN");
    // The listing shows nothing beyond the blocking folder and any old first file, so no temporary
    // file is left behind.
    EXPECT_EQ(Ficheros(carpeta.Ruta()), esperados) << previo;
    if (previo) {
      EXPECT_TRUE(uf::LeeFichero(carpeta / "98CDEFGH.FAN") == "viejo 98");
    }
  }
}

TEST(AtrasosPartidos, CarpetaQueNoSePuedeEscribir) {
  CarpetaTemporal carpeta;
  const std::string ruta = carpeta / "no/existe/ABCDEFGH.FAN";
  try {
    AtrasosPartidos(ListaFAN::DesdeLineas(Liquidacion("2011", "L03", {"03", "09"})), ruta);
    ADD_FAILURE() << "no error";
  } catch (const uf::ErrorSistema& e) {
    // The error names the 98 file, because the first result is the one whose creation fails first
    // in the missing folder.
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + carpeta / "no/existe/98CDEFGH.FAN");
  }
}

}  // namespace
}  // namespace fan
