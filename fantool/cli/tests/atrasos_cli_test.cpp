// vistrel-cli atrasos: what it prints, the files it writes and its exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "fantool/atrasos/tests/lineas_prueba.h"
#include "fantool/cli/vistrel_cli.h"
#include "shared/core/fichero.h"
#include "shared/tests/cli_prueba.h"
#include "shared/tests/prueba_util.h"

namespace fan::cli {
namespace {

using namespace fan::prueba;

using Resultado = ::prueba::ResultadoCli;

// Runs a full command line through Run and captures the exit code, standard output and standard
// error as codigo, out and err.
Resultado Ejecuta(const std::vector<std::string>& args) { return ::prueba::EjecutaCli(Run, args); }

// A settlement of the given year and type with one worker, one DAT segment per listed month and a
// closing TCT segment; months 03 and 09 fall in different half-years, 07 and 12 in the same one.
std::vector<std::string> Liquidacion(std::string_view anio, std::string_view tipo,
                                     std::initializer_list<const char*> meses) {
  std::vector<std::string> l = {Emp(anio, "0112", tipo), Rzs("01"), Tra("T1"), Ayn()};
  for (const char* m : meses) l.push_back(Dat(m));
  l.push_back(Tct());
  return l;
}

class AtrasosCli : public ::prueba::PruebaCli {
 protected:
  std::string Fichero(const std::string& nombre, const std::vector<std::string>& lineas) {
    return Escribe(nombre, UneLineas(lineas));
  }
  // Counts the entries in the test folder: the input alone gives 1, and a split adds its two
  // results for 3.
  size_t Ficheros() const { return std::distance(std::filesystem::directory_iterator(carpeta_.Ruta()), {}); }
};

// In the split cases the results go next to the input, named by replacing its first two characters
// with 98 and 99, so ABCDEFGH.FAN gives 98CDEFGH.FAN and 99CDEFGH.FAN; the output ends with both
// paths.
TEST_F(AtrasosCli, Informa) {
  const struct {
    const char* nombre;
    std::vector<std::string> lineas;
    std::string salida;
  } casos[] = {
      {"2008 split", Liquidacion("2008", "L02", {"03", "09"}),
       "En esta liquidacion\nconviven los periodos de\n ene-jun 2008\n jul-dic 2008\nSe han generado dos "
       "ficheros "
       "FAN:\n" +
           carpeta_ / "98CDEFGH.FAN\n" + carpeta_ / "99CDEFGH.FAN\n"},
      {"2011 split", Liquidacion("2011", "L03", {"03", "09"}),
       "En esta liquidacion\nconviven los periodos de\n ene-jun 2011\n jul-dic 2011\nSe han generado dos "
       "ficheros "
       "FAN:\n" +
           carpeta_ / "98CDEFGH.FAN\n" + carpeta_ / "99CDEFGH.FAN\n"},
      {"one half-year", Liquidacion("2011", "L03", {"07", "12"}), ""},
      {"type", Liquidacion("2011", "L01", {"03", "09"}),
       "La liquidación debe de ser del tipo L03 ó del tipo L02\npara poder analizar los atrasos del 2011.\n"},
      {"year", Liquidacion("2010", "L03", {"03", "09"}),
       "Esta liquidación de atrasos\nno es ni del año 2008 ni del año 2011.\n"},
  };
  for (const auto& c : casos) {
    const std::string ruta = Fichero("ABCDEFGH.FAN", c.lineas);
    const Resultado r = Ejecuta({"atrasos", ruta});
    EXPECT_EQ(r.codigo, 0) << c.nombre;
    EXPECT_EQ(r.out, c.salida) << c.nombre;
    EXPECT_EQ(r.err, "") << c.nombre;
    // Only the split outputs contain "generado", so that word tells which cases must have written
    // files.
    const bool dividido = c.salida.find("generado") != std::string::npos;
    EXPECT_EQ(Ficheros(), dividido ? 3u : 1u) << c.nombre;
    // Emptying and recreating the folder keeps one case's results from counting in the next.
    std::filesystem::remove_all(carpeta_.Ruta());
    std::filesystem::create_directory(carpeta_.Ruta());
  }
}

// With the input already named 98CDEFGH.FAN the first result would be the input itself, so the
// command refuses with exit 0 and the folder still holds only the input.
TEST_F(AtrasosCli, NoSobrescribeLaEntrada) {
  const std::string ruta = Fichero("98CDEFGH.FAN", Liquidacion("2011", "L03", {"03", "09"}));
  const Resultado r = Ejecuta({"atrasos", ruta});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(r.out,
            "El fichero de resultado\n" + ruta +
                "\nes el fichero original, que quedaría sustituido.\nNo se ha generado ningún fichero.\n");
  EXPECT_EQ(Ficheros(), 1u);
}

TEST_F(AtrasosCli, Errores) {
  // The BA01 value "x" cannot be read as a whole number; the message shows the field with its
  // padding and, unlike usage errors, carries no "vistrel-cli:" prefix.
  const std::string malo =
      Fichero("ABCDEFGH.FAN", {Emp(), Tra("T"), Ayn(), Dat("03"), Dat("09"), Edl("BA01", "x")});
  const struct {
    const char* nombre;
    std::vector<std::string> args;
    int codigo;
    std::string err;
  } casos[] = {
      {"no file", {"atrasos"}, 2, "vistrel-cli: uso: vistrel-cli atrasos FICHERO\n"},
      {"two files", {"atrasos", malo, malo}, 2, "vistrel-cli: uso: vistrel-cli atrasos FICHERO\n"},
      {"missing file",
       {"atrasos", carpeta_ / "NO.FAN"},
       2,
       "vistrel-cli: no existe el fichero " + carpeta_ / "NO.FAN\n"},
      {"not a number", {"atrasos", malo}, 1, "'x      ' is not a valid integer value\n"},
  };
  for (const auto& c : casos) {
    const Resultado r = Ejecuta(c.args);
    EXPECT_EQ(r.codigo, c.codigo) << c.nombre;
    EXPECT_EQ(r.out, "") << c.nombre;
    EXPECT_EQ(r.err, c.err) << c.nombre;
  }
  // No case, failing or not, left any file besides malo.
  EXPECT_EQ(Ficheros(), 1u) << "nothing written";
}

// Exit code 1 means nothing was written: when the second result cannot take its place (a folder
// holds its name), the first one keeps its previous content.
TEST_F(AtrasosCli, ErrorSinFicherosNuevos) {
  // A stale 98 file and a folder named like the 99 result: creating the second result fails with
  // exit 1 and the stale file keeps its content, so the folder holds the input, the stale file and
  // the blocking folder.
  const std::string ruta = Fichero("ABCDEFGH.FAN", LiquidacionGrande(2000));
  uf::EscribeFichero(carpeta_ / "98CDEFGH.FAN", "viejo 98");
  std::filesystem::create_directory(carpeta_ / "99CDEFGH.FAN");
  const Resultado r = Ejecuta({"atrasos", ruta});
  EXPECT_EQ(r.codigo, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Cannot create file " + carpeta_ / "99CDEFGH.FAN\n");
  EXPECT_TRUE(uf::LeeFichero(carpeta_ / "98CDEFGH.FAN") == "viejo 98");
  EXPECT_EQ(Ficheros(), 3u);
}

// The split the payroll application starts, on a file many times the size of every buffer on the
// way to disk: both results as the same split kept in memory.
TEST_F(AtrasosCli, GrandeIgualQueEnMemoria) {
  const std::vector<std::string> lineas = LiquidacionGrande(20000, "2008");
  const std::string ruta = Fichero("ABCDEFGH.FAN", lineas);
  Memoria memoria[2];
  // The expected halves come from DivideAtrasos run in memory on the same lines.
  DivideAtrasos(ListaFAN::DesdeLineas(lineas), memoria[0], memoria[1]);
  const Resultado r = Ejecuta({"atrasos", ruta});
  ASSERT_EQ(r.codigo, 0) << r.err;
  const std::string ficheros[2] = {carpeta_ / "98CDEFGH.FAN", carpeta_ / "99CDEFGH.FAN"};
  // The output ends with the two paths, each followed by a newline, hence the two extra characters
  // subtracted.
  EXPECT_EQ(r.out.substr(r.out.size() - ficheros[0].size() - ficheros[1].size() - 2),
            ficheros[0] + "\n" + ficheros[1] + "\n");
  for (int h = 0; h < 2; ++h) {
    // More than 50000 lines in each half, so both comparisons cover large output.
    EXPECT_GT(memoria[h].lineas.size(), 50000u);
    EXPECT_TRUE(uf::LeeFichero(ficheros[h]) == UneLineas(memoria[h].lineas)) << ficheros[h];
  }
  EXPECT_EQ(Ficheros(), 3u);
}

}  // namespace
}  // namespace fan::cli
