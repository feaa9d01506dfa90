// vistrel-cli comprobar: the printed report, the report file and the exit codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "fantool/cli/orden_comun.h"
#include "fantool/cli/vistrel_cli.h"
#include "fantool/comprobacion/tests/muestra.h"
#include "fantool/core/lineas.h"
#include "shared/core/fichero.h"
#include "shared/tests/cli_prueba.h"
#include "shared/tests/prueba_util.h"

namespace fan::cli {
namespace {

// Spanish separators for the amounts, set before anything asks the locale.
const bool kLocaleEspanol = [] { return ::setenv("LC_ALL", "es_ES.UTF-8", 1) == 0; }();

using Resultado = ::prueba::ResultadoCli;

class ComprobarCli : public ::prueba::PruebaCli {
 protected:
  Resultado Ejecuta(const std::vector<std::string>& args) { return ::prueba::EjecutaCli(cli::Run, args); }
  // Every case writes its input under the same name, LIQUIDACION.FAN, in the test folder.
  std::string Fichero(const std::vector<std::string>& lineas) {
    return Escribe("LIQUIDACION.FAN", fan::UneLineas(lineas));
  }
};

TEST_F(ComprobarCli, ImprimeYGuardaElInforme) {
  // The sample report uses Spanish separators, so the test stops if the locale could not be set.
  ASSERT_TRUE(kLocaleEspanol);
  const std::string fan = Fichero(prueba::LineasMuestra());
  const std::string informe = carpeta_ / "informe.txt";
  // The option comes both before and after the file name; the parser accepts either order.
  for (const auto& args : {std::vector<std::string>{"comprobar", fan, "--informe", informe},
                           std::vector<std::string>{"comprobar", "--informe", informe, fan}}) {
    const Resultado r = Ejecuta(args);
    EXPECT_EQ(r.codigo, kSalidaBien) << r.err;
    // Standard output gets the report converted by ParaConsola plus one newline, while the saved
    // file must equal the sample report byte for byte.
    EXPECT_EQ(r.out, ParaConsola(prueba::InformeMuestra()) + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(uf::LeeFichero(informe), prueba::InformeMuestra());
  }
}

TEST_F(ComprobarCli, SinInformeNoEscribe) {
  const std::string fan =
      Fichero({prueba::Empresa("01"), prueba::Datos("100"), prueba::Elemento("BA21", "0100000")});
  const Resultado r = Ejecuta({"comprobar", fan});
  EXPECT_EQ(r.codigo, kSalidaBien);
  // The concept text arrives as UTF-8, because the printed report is converted for the console.
  EXPECT_NE(r.out.find("BA21 Cotizaci\xC3\xB3n empr. cont. comunes (EDLBA20+EDLBA21)......."),
            std::string::npos)
      << r.out;
  // Only the input file is in the folder: without --informe no report is written.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta_.Ruta()), {}), 1);
}

// Usage errors exit 2 with the usage line. A report file that cannot be created exits 1, because
// it fails while saving, after the check has run.
TEST_F(ComprobarCli, Errores) {
  const std::string bueno = Fichero(prueba::LineasMuestra());
  const std::string informe = carpeta_ / "informe.txt";
  const std::string uso = "vistrel-cli: uso: vistrel-cli comprobar FICHERO [--informe SALIDA]\n";
  const struct {
    const char* nombre;
    std::vector<std::string> args;
    int codigo;
    std::string err;
  } casos[] = {
      {"sin fichero", {"comprobar"}, kSalidaUso, uso},
      {"informe sin nombre", {"comprobar", bueno, "--informe"}, kSalidaUso, uso},
      {"dos ficheros", {"comprobar", bueno, bueno}, kSalidaUso, uso},
      {"opcion desconocida", {"comprobar", bueno, "--debug"}, kSalidaUso, uso},
      {"fichero que no existe",
       {"comprobar", carpeta_ / "NO.FAN"},
       kSalidaUso,
       "vistrel-cli: no existe el fichero " + carpeta_ / "NO.FAN" + "\n"},
      {"informe en carpeta que no existe",
       {"comprobar", bueno, "--informe", carpeta_ / "no/informe.txt"},
       kSalidaError,
       "Cannot create file " + carpeta_ / "no/informe.txt" + "\n"},
  };
  for (const auto& c : casos) {
    const Resultado r = Ejecuta(c.args);
    EXPECT_EQ(r.codigo, c.codigo) << c.nombre;
    EXPECT_EQ(r.err, c.err) << c.nombre;
  }

  // A field that must be a whole number and is not: no report at all.
  const std::string malo =
      Fichero({prueba::Empresa("01"), prueba::Datos("100"), prueba::Elemento("BA02", "00123  ")});
  // The conversion fails inside the check, before anything is printed or saved, so stdout is empty
  // and the report file never appears.
  const Resultado r = Ejecuta({"comprobar", malo, "--informe", informe});
  EXPECT_EQ(r.codigo, kSalidaError);
  EXPECT_EQ(r.err, "'00123  ' is not a valid integer value\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(uf::ExisteFichero(informe));
}

TEST_F(ComprobarCli, Diferencias) {
  std::vector<std::string> lineas = prueba::LineasMuestra();
  // The TCT total presents 25.00 for CA30 against 26.00 computed, and the CSV gives diferencia as
  // presented minus computed: 25.00 - 26.00 = -1.00.
  lineas.back() = prueba::Total("CA30", "00000000000", "00000002500");  // one euro less than computed
  const std::string fan = Fichero(lineas);
  const std::string csv =
      "empresa,linea,codigo,importe,concepto,presentado,calculado,diferencia\n"
      "281234567890123,1,CA30,cuota,LIQUIDO DE ACCIDENTES DE TRABAJO,25.00,26.00,-1.00\n"
      "281234567890123,1,CA01,base,CONTINGENCIAS COMUNES,1000.00,1000.00,0.00\n"
      "281234567890123,1,CA01,cuota,CONTINGENCIAS COMUNES,283.00,283.00,0.00\n"
      "281234567890123,1,TT10,cuota,LIQUIDO CONTINGENCIAS COMUNES,283.00,283.00,0.00\n";
  // With only --diferencias the CSV alone is printed, header row first.
  Resultado r = Ejecuta({"comprobar", "--diferencias", fan});
  EXPECT_EQ(r.codigo, kSalidaBien) << r.err;
  EXPECT_EQ(r.out, csv);
  // With --informe the report file is written as without --diferencias.
  const std::string informe = carpeta_ / "informe.txt";
  r = Ejecuta({"comprobar", fan, "--diferencias", "--informe", informe});
  EXPECT_EQ(r.codigo, kSalidaBien) << r.err;
  EXPECT_EQ(r.out, csv);
  // solo.txt is written without --diferencias; the two report files must match.
  ASSERT_EQ(Ejecuta({"comprobar", fan, "--informe", carpeta_ / "solo.txt"}).codigo, kSalidaBien);
  EXPECT_EQ(uf::LeeFichero(informe), uf::LeeFichero(carpeta_ / "solo.txt"));
  // A field that must convert stops it as it stops the report.
  const std::string malo = Fichero({prueba::Empresa("01"), prueba::Datos("1A0")});
  // A digit field holding "1A0" ends the CSV run with exit 1 and nothing on stdout.
  r = Ejecuta({"comprobar", malo, "--diferencias"});
  EXPECT_EQ(r.codigo, kSalidaError);
  EXPECT_EQ(r.out, "");
  // Giving --diferencias twice is a usage error.
  EXPECT_EQ(Ejecuta({"comprobar", fan, "--diferencias", "--diferencias"}).codigo, kSalidaUso);
}

}  // namespace
}  // namespace fan::cli
