/*
 * Runs the tabulor-cli entry point Run in-process through prueba::EjecutaCli and checks its exit
 * code, standard output and standard error. The tests cover cleaning a listing with
 * --solo-limpiar, usage and file errors with their codes (2 for bad arguments, 1 for files that
 * cannot be read or written), the help text and the version line.
 */
#include "converter/cli/tabulor_cli.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "shared/core/fichero.h"
#include "shared/tests/cli_prueba.h"
#include "shared/tests/prueba_util.h"

namespace conv::cli {
namespace {

using Salida = ::prueba::ResultadoCli;

Salida Ejecuta(const std::vector<std::string>& args) { return ::prueba::EjecutaCli(Run, args); }

// A listing with a leading escape sequence and page header, a dashed header block and one data row
// holding a non-ASCII byte, so cleaning is seen to drop the header and keep the row's bytes.
const std::string kListado =
    "\x1B@PRN001EMPRESA DEMO          Pag.-   1\r\n"
    "-----------------------------\r\n"
    "Codigo  Nombre        Importe\r\n"
    "-----------------------------\r\n"
    "0001    P\x82REZ          12,50\r\n";

TEST(TabulorCli, SoloLimpiarEscribeElFicheroLimpio) {
  prueba::CarpetaTemporal dir;
  uf::EscribeFichero(dir / "VENTAS.LST", kListado);
  const Salida s = Ejecuta({dir / "VENTAS.LST", "--solo-limpiar"});
  EXPECT_EQ(s.codigo, 0) << s.err;
  // Standard output names the cleaned file: the listing's path with ".txt" added.
  EXPECT_EQ(s.out, dir / "VENTAS.LST.txt\n");
  EXPECT_EQ(s.err, "");
  // Header, dashes and column titles are gone and an empty line is left before the data row; CRLF
  // line ends and the non-ASCII byte pass through unchanged.
  EXPECT_EQ(uf::LeeFichero(dir / "VENTAS.LST.txt"), "\r\n0001    P\x82REZ          12,50\r\n");
}

TEST(TabulorCli, UsoYErrores) {
  prueba::CarpetaTemporal dir;
  uf::EscribeFichero(dir / "A.LST", kListado);
  ::mkdir((dir / "solo-lectura").c_str(), 0755);
  // The cleaned file for this listing would be B.LST.txt, a path taken by the folder created next.
  uf::EscribeFichero(dir / "solo-lectura/B.LST", kListado);
  ::mkdir((dir / "solo-lectura/B.LST.txt").c_str(), 0755);  // cannot be replaced by a file
  const struct {
    const char* nombre;
    std::vector<std::string> args;
    int codigo;
    std::string en_err;
  } casos[] = {
      {"no arguments", {}, 2, "falta el listado"},
      {"unknown option", {dir / "A.LST", "--nada"}, 2, "--nada"},
      {"two listings", {dir / "A.LST", dir / "A.LST"}, 2, "sobra"},
      {"missing listing", {dir / "NO.LST"}, 2, dir / "NO.LST"},
      {"a folder is no listing", {dir.Ruta()}, 2, dir.Ruta()},
      {"listing that exists but cannot be read", {"/proc/self/mem"}, 1, "Cannot open file /proc/self/mem"},
      {"cleaned file cannot be written",
       {dir / "solo-lectura/B.LST", "--solo-limpiar"},
       1,
       "Cannot create file " + dir / "solo-lectura/B.LST.txt"},
  };
  for (const auto& c : casos) {
    const Salida s = Ejecuta(c.args);
    EXPECT_EQ(s.codigo, c.codigo) << c.nombre;
    // A case only needs its fragment somewhere in standard error, so the rest of the wording may
    // change; no error may write anything to standard output.
    EXPECT_NE(s.err.find(c.en_err), std::string::npos) << c.nombre << ": " << s.err;
    EXPECT_EQ(s.out, "") << c.nombre;
  }
}

TEST(TabulorCli, AyudaEnCastellano) {
  const Salida s = Ejecuta({"--help"});
  EXPECT_EQ(s.codigo, 0);
  EXPECT_NE(s.out.find("Uso: tabulor-cli LISTADO"), std::string::npos);
  EXPECT_NE(s.out.find("--solo-limpiar"), std::string::npos);
}

TEST(TabulorCli, Version) {
  const Salida s = Ejecuta({"--version"});
  EXPECT_EQ(s.codigo, 0);
  // ONDRILO_VERSION_PRUEBA is a string literal joined to the others at compile time, so the line
  // must match exactly.
  EXPECT_EQ(s.out, "tabulor-cli " ONDRILO_VERSION_PRUEBA "\n");
  EXPECT_EQ(s.err, "");
}

}  // namespace
}  // namespace conv::cli
