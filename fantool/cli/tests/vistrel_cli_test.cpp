// vistrel-cli: what each command prints, and its exit codes.
#include "fantool/cli/vistrel_cli.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>

#include "fantool/analisis/tests/lineas_prueba.h"
#include "fantool/cli/orden_comun.h"
#include "shared/core/fichero.h"
#include "shared/tests/cli_prueba.h"
#include "shared/tests/prueba_util.h"

namespace fan::cli {
namespace {

using prueba::Dat;
using prueba::Emp;
using prueba::Tct;
using prueba::Tra;

using Resultado = ::prueba::ResultadoCli;

// Runs a full command line through Run and captures the exit code and both output streams.
Resultado Ejecuta(const std::vector<std::string>& args) { return ::prueba::EjecutaCli(Run, args); }

class VistrelCli : public ::prueba::PruebaCli {
 protected:
  std::string Fichero(const std::string& nombre, const std::vector<std::string>& lineas) {
    return Escribe(nombre, fan::UneLineas(lineas));
  }
};

TEST_F(VistrelCli, Analizar) {
  // A DAT line with a Windows-1252 accented character; dUtf8 is the same line as the console
  // prints it, which checks that reported records are converted.
  const std::string d = Dat("01", "Importe \xE9xtra");
  const std::string correcto = Fichero("A.FAN", {Emp("E1"), Tra("T1", "I1"), "AYN", d, Tct("000001")});
  // Two workers, each with the same DAT line twice, give five DAT segments and two duplicate
  // pairs, each pair printed after its own heading.
  const std::string duplicado =
      Fichero("B.FAN", {Emp("E1"), Tra("T1", "I1"), "AYN", d, d, Tra("T2", "I2"), "AYN", Dat("02"), d, d});
  // Without any TRA segment the check reports no workers, even when DAT lines repeat.
  const std::string sinTra = Fichero("C.FAN", {Emp("E1")});
  const std::string sinTraRepetidos = Fichero("D.FAN", {Emp("E1"), d, d});
  const std::string dUtf8 = "DAT00101ABCDEFGHI    Importe éxtra";
  struct Caso {
    const char* nombre;
    std::string fichero, salida;
  } casos[] = {
      {"correcto", correcto,
       "\nEl fichero contiene: \n1 empresas\n1 trabajadores\n1 segmentos DAT\nEl fichero FAN es correcto.\n"
       "No hay segmentos DAT duplicados\n"},
      {"duplicados", duplicado,
       "\nEl fichero contiene: \n1 empresas\n2 trabajadores\n5 segmentos DAT\nERROR !!!\n"
       "El fichero contiene 2 segmentos DAT duplicados\n"
       "Estos son los registros a sumar:\n" +
           dUtf8 + "\n" + dUtf8 +
           "\n"
           "Estos son los registros a sumar:\n" +
           dUtf8 + "\n" + dUtf8 + "\n"},
      {"sin trabajadores", sinTra, "No hay ningún trabajador.\nFichero erroneo.\n"},
      {"sin trabajadores, DAT repetidos", sinTraRepetidos, "No hay ningún trabajador.\nFichero erroneo.\n"},
  };
  for (const Caso& c : casos) {
    // Each case must exit 0 and leave stderr empty, whatever the analysis found.
    const Resultado r = Ejecuta({"analizar", c.fichero});
    EXPECT_EQ(r.codigo, 0) << c.nombre;
    EXPECT_EQ(r.out, c.salida) << c.nombre;
    EXPECT_EQ(r.err, "") << c.nombre;
  }
}

TEST_F(VistrelCli, NivelarYPeriodos) {
  // Workers T and U hold months 01 and 08, and TCT says 2, which matches the count nivelar finds.
  const std::string l03 =
      Fichero("A.FAN", {Emp("E", "L03"), Tra("T", "1"), Dat("01"), Tra("U", "2"), Dat("08"), Tct("000002")});
  const std::string l01 = Fichero("B.FAN", {Emp("E", "L01"), Tra("T", "1"), Dat("01")});
  const std::string sinTra = Fichero("C.FAN", {Emp("E", "L02")});
  // In the periodos output each pattern is twelve columns with an X in the column of its month,
  // and the box's own newline follows the last one.
  struct Caso {
    const char* nombre;
    std::vector<std::string> args;
    std::string salida;
  } casos[] = {
      {"nivelar",
       {"nivelar", l03},
       "\nEl fichero contiene 2 trabajadores\nEl fichero es correcto.\n"
       "No hay trabajadores duplicados\n"},
      {"periodos", {"periodos", l03}, "       X    \nX           \n\n"},
      {"periodos sin trabajadores: una caja vacia", {"periodos", sinTra}, "\n"},
      {"periodos de otro tipo",
       {"periodos", l01},
       "La liquidación debe de ser del tipo L03 o del tipo L02\npara poder analizar períodos múltiples.\n"},
  };
  for (const Caso& c : casos) {
    const Resultado r = Ejecuta(c.args);
    EXPECT_EQ(r.codigo, 0) << c.nombre;
    EXPECT_EQ(r.out, c.salida) << c.nombre;
  }
}

// A field that must be a whole number ends nivelar or periodos with exit 1, the bare message on
// stderr and nothing on stdout.
TEST_F(VistrelCli, ErrorDeConversionSale1) {
  const std::string malTct = Fichero("A.FAN", {Tra("T", "1"), Tct("00001x")});
  const std::string malMes = Fichero("B.FAN", {Emp("E", "L03"), Tra("T", "1"), Dat("x1")});
  for (const auto& [orden, fichero, texto] :
       {std::tuple{"nivelar", malTct, "'00001x' is not a valid integer value\n"},
        std::tuple{"periodos", malMes, "'x1' is not a valid integer value\n"}}) {
    const Resultado r = Ejecuta({orden, fichero});
    EXPECT_EQ(r.codigo, 1) << orden;
    EXPECT_EQ(r.out, "") << orden;
    EXPECT_EQ(r.err, texto) << orden;
  }
}

TEST_F(VistrelCli, UsoIncorrectoSale2) {
  const std::string fichero = Fichero("A.FAN", {Tra("T", "1")});
  // No arguments, a missing or extra file name, an unknown or upper-case command word, a missing
  // file and a folder all give exit 2, with text on stderr only.
  const std::vector<std::vector<std::string>> casos = {
      {},
      {"analizar"},
      {"analizar", fichero, fichero},
      {"borrar", fichero},
      {"ANALIZAR", fichero},
      {"analizar", carpeta_ / "no-existe.FAN"},
      {"nivelar", carpeta_.Ruta()},  // a folder is no file
  };
  for (const auto& args : casos) {
    const Resultado r = Ejecuta(args);
    EXPECT_EQ(r.codigo, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(r.out, "") << ::testing::PrintToString(args);
    EXPECT_NE(r.err, "") << ::testing::PrintToString(args);
  }
}

TEST_F(VistrelCli, Ayuda) {
  // Both spellings print the help on stdout; finding "Códigos" shows the text was converted to
  // UTF-8.
  for (const char* a : {"--help", "-h"}) {
    const Resultado r = Ejecuta({a});
    EXPECT_EQ(r.codigo, 0);
    EXPECT_NE(r.out.find("Uso: vistrel-cli ORDEN FICHERO"), std::string::npos);
    EXPECT_NE(r.out.find("Códigos de salida"), std::string::npos);
  }
}

TEST_F(VistrelCli, Version) {
  const Resultado r = Ejecuta({"--version"});
  EXPECT_EQ(r.codigo, 0);
  // The version line is the program name, a space, the version macro and a newline.
  EXPECT_EQ(r.out, "vistrel-cli " ONDRILO_VERSION_PRUEBA "\n");
  EXPECT_EQ(r.err, "");
}

// Standard output that cannot be written (a full disk, a closed pipe) fails every command: the
// message on stderr and exit code 1, never 0.
TEST_F(VistrelCli, SalidaQueNoSePuedeEscribir) {
  const std::string f = Fichero("A.FAN", {Emp("E1"), Tra("T1", "I1"), "AYN", Dat("01"), Tct("000001")});
  const std::string soloEmp = Fichero("B.FAN", {"EMP"});  // the type refusal; an empty check report
  const std::vector<std::string> ordenes[] = {{"analizar", f},      {"nivelar", f},         {"periodos", f},
                                              {"atrasos", soloEmp}, {"comprobar", soloEmp}, {"--help"}};
  for (const auto& args : ordenes) {
    // Capacity 0 fails at the first byte and 10 after a partial write; both must give exit 1,
    // including --help, which never reaches a command.
    for (const size_t capacidad : {0, 10}) {
      const Resultado r = ::prueba::EjecutaCliSalidaLimitada(cli::Run, args, capacidad);
      EXPECT_EQ(r.codigo, 1) << args[0] << " " << capacidad;
      EXPECT_EQ(r.err, "Cannot write to standard output\n") << args[0] << " " << capacidad;
    }
  }
}

// Running out of memory ends the command as any other error does, rather than aborting.
TEST(Salida, SinMemoriaSale1) {
  std::ostringstream err;
  // Calls Ejecuta directly with a command that throws std::bad_alloc.
  EXPECT_EQ(cli::Ejecuta(err, []() -> int { throw std::bad_alloc(); }), kSalidaError);
  EXPECT_EQ(err.str(), "Out of memory\n");
}

TEST(Salida, ParaConsola) {
  EXPECT_EQ(ParaConsola("a\r\nb\r\n"), "a\nb\n");
  EXPECT_EQ(ParaConsola("\xBF"
                        "C\xF3mo?\r"),
            "¿Cómo?\r");  // a lone CR stays
  // 0x80 is the euro sign in Windows-1252 but a control code in Latin-1, so this checks the real
  // code page.
  EXPECT_EQ(ParaConsola("\x80"), "€");
}

}  // namespace
}  // namespace fan::cli
