// tabulor-cli after the cleaning: the schema, the statement and its output as CSV or SYLK.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "converter/cli/orden_consulta.h"
#include "converter/cli/tabulor_cli.h"
#include "converter/core/columnas.h"
#include "converter/core/limpieza.h"
#include "shared/core/fichero.h"
#include "shared/tests/cli_prueba.h"
#include "shared/tests/prueba_util.h"

namespace conv::cli {
namespace {

using Salida = ::prueba::ResultadoCli;

// Runs the tool in-process through prueba::EjecutaCli and returns its exit code, stdout and stderr
// together.
Salida Ejecuta(const std::vector<std::string>& args) { return ::prueba::EjecutaCli(Run, args); }

// Accents in CP850, a comma and quotes in a name, ";", a number that is none, a blank number, a
// short line, and "ID" as a value.
const std::string kListado =
    "\x1B@PRN001EMPRESA DEMO             Pag.-   1\r\n"
    "------------------------------------\r\n"
    "Codigo  Nombre           Importe  Uds\r\n"
    "------------------------------------\r\n"
    "0001    P\x82REZ, \"A\"       12,50    3\r\n"
    "0002    NU\xA5"
    "EZ;X         100,00     \r\n"
    "0003    ID                abc   -5\r\n"
    "0004\r\n";

// The expected CSV shows several rules. Numeric codes lose their leading zeros. The decimal comma
// becomes a point (12,50 gives 12.5 and 100,00 gives 100). "abc" and blank numbers are left empty,
// and the short line fills three empty fields. A name with a comma is quoted with its quotes
// doubled, while ";" needs no quoting.
const std::string kCsv =
    "Codigo,Nombre,Importe,Uds\r\n"
    "1,\"P\xC3\xA9REZ, \"\"A\"\"\",12.5,3\r\n"
    "2,NU\xC3\x91"
    "EZ;X,100,\r\n"
    "3,ID,,-5\r\n"
    "4,,,\r\n";

// What the load says of "abc" in a numeric column, whatever the statement.
const std::string kAvisoAbc = "Importe: 1 valor no num\xC3\xA9rico\n";

// With neither --sql nor an output file the CSV is written directly. Schema.ini is written next to
// the listing anyway, with a section named after the cleaned file.
TEST(ConsultaCli, ListadoComoCsv) {
  prueba::CarpetaTemporal dir;
  uf::EscribeFichero(dir / "V.LST", kListado);
  const Salida s = Ejecuta({dir / "V.LST"});
  EXPECT_EQ(s.codigo, 0) << s.err;
  EXPECT_EQ(s.err, kAvisoAbc);
  EXPECT_EQ(s.out, kCsv);
  EXPECT_EQ(
      uf::LeeFichero(dir / "Schema.ini"),
      "[V.LST.txt]\r\nFormat=FixedLength\r\nMaxScanRows=0\r\nDateTimeFormat=DD/MM/YY\r\nCharacterSet=OEM\r\n"
      "Col1=\"Codigo\" Double Width 8\r\nCol2=\"Nombre\" Char Width 16\r\nCol3=\"Importe\" Double Width 8\r\n"
      "Col4=\"Uds\" Double Width 1468\r\n");
}

// Without --sql the rows are read straight from the cleaned lines; through the engine the same
// statement must give the very same bytes.
TEST(ConsultaCli, SinSqlIgualQuePorElMotor) {
  prueba::CarpetaTemporal dir;
  uf::EscribeFichero(dir / "V.LST", kListado);
  // The table name is accepted both with "#" for each "." and in brackets, in lower case and with
  // a trailing SQL comment.
  for (const std::string sql : {"SELECT * FROM V#LST#txt", "select * from [v.lst.txt] -- todo"}) {
    const Salida s = Ejecuta({dir / "V.LST", "--sql", sql});
    EXPECT_EQ(s.codigo, 0) << s.err;
    EXPECT_EQ(s.out, kCsv) << sql;
  }
  // Writing a SYLK file leaves stdout empty. The direct path and the engine must produce identical
  // files.
  const Salida a = Ejecuta({dir / "V.LST", "--xls", dir / "a.xls"});
  const Salida b = Ejecuta({dir / "V.LST", "--xls", dir / "b.xls", "--sql", "SELECT * FROM V#LST#txt"});
  EXPECT_EQ(a.codigo, 0) << a.err;
  EXPECT_EQ(a.out, "");
  EXPECT_EQ(uf::LeeFichero(dir / "a.xls"), uf::LeeFichero(dir / "b.xls"));
  EXPECT_EQ(uf::LeeFichero(dir / "a.xls").substr(0, 15), "ID;PCALCOOO32\r\n");
}

// Every run that reaches the query step warns about "abc" before anything else. This is because
// Consulta counts the non-numeric values before it opens the engine, so engine and file errors
// come after the warning.
TEST(ConsultaCli, SentenciaPropiaYErrores) {
  prueba::CarpetaTemporal dir;
  uf::EscribeFichero(dir / "V.LST", kListado);
  const struct {
    const char* nombre;
    std::vector<std::string> args;
    int codigo;
    std::string out, err;
  } casos[] = {
      {"unos campos",
       {dir / "V.LST", "--sql", "SELECT Nombre, Importe * 2 AS Doble FROM V#LST#txt WHERE Importe > 50"},
       0,
       "Nombre,Doble\r\nNU\xC3\x91"
       "EZ;X,200\r\n",
       kAvisoAbc},
      {"sin filas",
       {dir / "V.LST", "--sql", "SELECT Codigo FROM V#LST#txt WHERE 0"},
       0,
       "Codigo\r\n",
       kAvisoAbc},
      {"error del motor",
       {dir / "V.LST", "--sql", "SELECT nada FROM V#LST#txt"},
       1,
       "",
       kAvisoAbc + "no such column: nada\n"},
      {"escritura rechazada",
       {dir / "V.LST", "--sql", "DELETE FROM V#LST#txt"},
       1,
       "",
       kAvisoAbc + "Solo se admiten consultas (SELECT): Tabulor no modifica los datos ni crea tablas.\n"},
      {"fuera de la carpeta",
       {dir / "V.LST", "--sql", "SELECT * FROM [../V.LST.txt]"},
       1,
       "",
       kAvisoAbc + "Nombre de tabla no v\xC3\xA1lido: ../V.LST.txt. Una tabla es un fichero de la carpeta de "
                   "datos, sin "
                   "carpetas ni \"..\".\n"},
      {"hoja que no se puede crear",
       {dir / "V.LST", "--xls", dir / "no/a.xls"},
       1,
       "",
       kAvisoAbc + "Cannot create file " + dir / "no/a.xls\n"},
      {"--sql sin valor", {dir / "V.LST", "--sql"}, 2, "", "tabulor-cli: falta el valor de --sql\n"},
      {"--xls sin valor", {dir / "V.LST", "--xls"}, 2, "", "tabulor-cli: falta el valor de --xls\n"},
  };
  for (const auto& c : casos) {
    const Salida s = Ejecuta(c.args);
    EXPECT_EQ(s.codigo, c.codigo) << c.nombre << ": " << s.err;
    EXPECT_EQ(s.out, c.out) << c.nombre;
    // On usage errors only the start of stderr is compared, because Ejecuta adds a line pointing
    // to --help.
    if (c.codigo == 2)
      EXPECT_EQ(s.err.substr(0, c.err.size()), c.err) << c.nombre;
    else
      EXPECT_EQ(s.err, c.err) << c.nombre;
  }
}

// A CSV cut short because standard output cannot take it all is an error, never a success: the
// message on stderr and exit code 1, whether the output fails at once or half-way through a
// listing many times the writer's blocks, by the direct way or the engine's.
TEST(ConsultaCli, SalidaQueNoSePuedeEscribir) {
  prueba::CarpetaTemporal dir;
  // Keeps kListado's header and fills in 50,000 rows, many times the size of the writer's blocks.
  std::string listado = kListado.substr(0, kListado.find("0001"));
  for (int i = 0; i < 50000; ++i)
    listado += "000" + std::to_string(i % 10) + "    NOMBRE           12,50    3\r\n";
  uf::EscribeFichero(dir / "G.LST", listado);
  const std::vector<std::string> directo = {dir / "G.LST"};
  const std::vector<std::string> motor = {dir / "G.LST", "--sql", "SELECT * FROM G#LST#txt"};
  const struct {
    std::vector<std::string> args;
    size_t capacidad;
  } casos[] = {
      {directo, 0},    {directo, 10},    {directo, 200000},
      {motor, 0},      {motor, 200000},  {{dir / "G.LST", "--solo-limpiar"}, 0},
      {{"--help"}, 0}, {{"--help"}, 10},
  };
  // Stdout accepts exactly "capacidad" bytes. Each path must still write as far as it can, then
  // end with code 1 and one message. This includes --solo-limpiar and --help, and a capacity of 0.
  for (const auto& c : casos) {
    const Salida r = ::prueba::EjecutaCliSalidaLimitada(cli::Run, c.args, c.capacidad);
    EXPECT_EQ(r.codigo, 1) << c.args.back() << " " << c.capacidad;
    EXPECT_EQ(r.err, "Cannot write to standard output\n") << c.args.back() << " " << c.capacidad;
    EXPECT_EQ(r.out.size(), c.capacidad) << c.args.back() << " " << c.capacidad;
  }
}

TEST(ConsultaCli, AyudaDescribeLasOpciones) {
  const Salida s = Ejecuta({"--help"});
  EXPECT_EQ(s.codigo, 0);
  // The query options come from AyudaConsulta, while --columnas and --tipos come from the tool's
  // own text.
  EXPECT_NE(s.out.find("--sql SENTENCIA"), std::string::npos);
  EXPECT_NE(s.out.find("--xls SALIDA"), std::string::npos);
  EXPECT_NE(s.out.find("SQLite"), std::string::npos);
  for (const char* o : {"--xlsx SALIDA", "--columnas LISTA", "--tipos TIPOS"})
    EXPECT_NE(s.out.find(o), std::string::npos) << o;
}

// In the first case lower-case "c" reads as Char, and the count of types is checked against the
// three positions, not the extra column. With Char, codes keep their zeros. The "positions only"
// case gets no fifth column because no line has text past position 40. With Importe as Char,
// "12,50" is quoted for its comma.
TEST(ConsultaCli, ColumnasYTiposFijados) {
  prueba::CarpetaTemporal dir;
  uf::EscribeFichero(dir / "V.LST", kListado);
  const std::string seccion =
      "[V.LST.txt]\r\nFormat=FixedLength\r\nMaxScanRows=0\r\nDateTimeFormat=DD/MM/YY\r\nCharacterSet=OEM\r\n";
  const struct {
    const char* nombre;
    std::vector<std::string> opciones;
    std::string columnas, csv;
  } casos[] = {
      {"positions and types; the text past the last goes into one more column",
       {"--columnas", "8,24,32", "--tipos", "cCD"},
       "Col1=\"Codigo\" Char Width 8\r\nCol2=\"Nombre\" Char Width 16\r\nCol3=\"Importe\" Double Width 8\r\n"
       "Col4=\"Uds\" Double Width 1468\r\n",
       "Codigo,Nombre,Importe,Uds\r\n0001,\"P\xC3\xA9REZ, \"\"A\"\"\",12.5,3\r\n0002,NU\xC3\x91"
       "EZ;X,100,\r\n0003,ID,,-5\r\n0004,,,\r\n"},
      {"positions only: types by the load's rule",
       {"--columnas", "8,24,32,40"},
       "Col1=\"Codigo\" Double Width 8\r\nCol2=\"Nombre\" Char Width 16\r\nCol3=\"Importe\" Double Width "
       "8\r\n"
       "Col4=\"Uds\" Double Width 8\r\n",
       kCsv},
      {"types only, for the detected columns",
       {"--tipos", "CCCC"},
       "Col1=\"Codigo\" Char Width 8\r\nCol2=\"Nombre\" Char Width 16\r\nCol3=\"Importe\" Char Width 8\r\n"
       "Col4=\"Uds\" Char Width 1468\r\n",
       "Codigo,Nombre,Importe,Uds\r\n0001,\"P\xC3\xA9REZ, \"\"A\"\"\",\"12,50\",3\r\n0002,NU\xC3\x91"
       "EZ;X,\"100,00\",\r\n0003,ID,abc,-5\r\n0004,,,\r\n"},
  };
  for (const auto& c : casos) {
    std::vector<std::string> args{dir / "V.LST"};
    args.insert(args.end(), c.opciones.begin(), c.opciones.end());
    for (const bool conSql : {false, true}) {
      // The args vector is reused, so the engine run is the same command with --sql added. Its CSV
      // and Schema.ini must match the direct run's.
      if (conSql) args.insert(args.end(), {"--sql", "SELECT * FROM V#LST#txt"});
      const Salida s = Ejecuta(args);
      EXPECT_EQ(s.codigo, 0) << c.nombre << ": " << s.err;
      EXPECT_EQ(s.out, c.csv) << c.nombre << (conSql ? " (engine)" : " (direct)");
      EXPECT_EQ(uf::LeeFichero(dir / "Schema.ini"), seccion + c.columnas) << c.nombre;
    }
  }
}

// Every malformed option must give exit code 2 with nothing on stdout and no cleaned file. This
// includes the case where types are checked against detected columns, which fails inside the
// load's callback.
TEST(ConsultaCli, ColumnasMalFormadasSonErrorDeUso) {
  prueba::CarpetaTemporal dir;
  uf::EscribeFichero(dir / "V.LST", kListado);
  const struct {
    const char* nombre;
    std::vector<std::string> opciones;
    std::string err;
  } casos[] = {
      {"not a number",
       {"--columnas", "8,x"},
       "tabulor-cli: --columnas: posici\xC3\xB3n no v\xC3\xA1lida 'x'"},
      {"empty list", {"--columnas", ""}, "tabulor-cli: --columnas: posici\xC3\xB3n no v\xC3\xA1lida ''"},
      {"trailing comma",
       {"--columnas", "8,"},
       "tabulor-cli: --columnas: posici\xC3\xB3n no v\xC3\xA1lida ''"},
      {"zero", {"--columnas", "0,8"}, "tabulor-cli: --columnas: posici\xC3\xB3n no v\xC3\xA1lida '0'"},
      {"not increasing",
       {"--columnas", "20,8"},
       "tabulor-cli: --columnas: las posiciones de las columnas deben ser crecientes"},
      {"no value", {"--columnas"}, "tabulor-cli: falta el valor de --columnas"},
      {"unknown type", {"--tipos", "CX"}, "tabulor-cli: --tipos: tipo no v\xC3\xA1lido 'X'"},
      {"no types", {"--tipos", ""}, "tabulor-cli: --tipos: la lista de tipos est\xC3\xA1 vac\xC3\xAD"},
      {"types for fewer columns",
       {"--columnas", "8,24", "--tipos", "C"},
       "tabulor-cli: --tipos: hay 1 tipos para 2 columnas"},
      {"types for fewer detected columns",
       {"--tipos", "CD"},
       "tabulor-cli: --tipos: hay 2 tipos para 4 columnas"},
  };
  for (const auto& c : casos) {
    std::vector<std::string> args{dir / "V.LST"};
    args.insert(args.end(), c.opciones.begin(), c.opciones.end());
    const Salida s = Ejecuta(args);
    EXPECT_EQ(s.codigo, 2) << c.nombre;
    EXPECT_EQ(s.out, "") << c.nombre;
    EXPECT_EQ(s.err.substr(0, c.err.size()), c.err) << c.nombre << ": " << s.err;
    EXPECT_FALSE(uf::ExisteFichero(dir / "V.LST.txt")) << c.nombre << ": nothing is written";
  }
}

// A single run can write both files. The .xlsx is checked only for the "PK" start of a ZIP
// archive.
TEST(ConsultaCli, Xlsx) {
  const std::string kAvisoImporte = "Importe: 1 valor no num\xC3\xA9rico\n";
  prueba::CarpetaTemporal dir;
  uf::EscribeFichero(dir / "V.LST", kListado);
  for (const bool conSql : {false, true}) {
    std::vector<std::string> args{dir / "V.LST", "--xlsx", dir / "a.xlsx", "--xls", dir / "a.xls"};
    if (conSql) args.insert(args.end(), {"--sql", "SELECT * FROM V#LST#txt"});
    const Salida s = Ejecuta(args);
    EXPECT_EQ(s.codigo, 0) << s.err;
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err, kAvisoImporte);  // the listing's one value that is not a number, said as always
    EXPECT_EQ(uf::LeeFichero(dir / "a.xlsx").substr(0, 2), "PK");
    EXPECT_EQ(uf::LeeFichero(dir / "a.xls").substr(0, 3), "ID;");
  }
  // When the .xlsx cannot be created the warning is already out, so it comes before the error.
  const Salida s = Ejecuta({dir / "V.LST", "--xlsx", dir / "no/a.xlsx"});
  EXPECT_EQ(s.codigo, 1);
  EXPECT_EQ(s.err, kAvisoImporte + "Cannot create file " + dir / "no/a.xlsx\n");
  const Salida t = Ejecuta({dir / "V.LST", "--xlsx"});
  EXPECT_EQ(t.codigo, 2);
}

// Amounts grouped in thousands are read; what still is not a number is counted per column and
// said on stderr. A line of a one-column result that is empty is a record a CSV reader keeps:
// Python's csv module reads back every row, whole.
TEST(ConsultaCli, MilesAvisosYCsvQueSeLeeEntero) {
  prueba::CarpetaTemporal dir;
  // "5.853,77" and "1.234.567,8" are valid thousands groups. "1.23" and "12.34,5" are not, so
  // Importe gets 2 non-numeric values, and Uds gets 2 from "x" and "y".
  uf::EscribeFichero(dir / "M.LST",
                     "\x1B@PRN001EMPRESA DEMO             Pag.-   1\r\n"
                     "------------------------------\r\n"
                     "Nombre    Importe     Uds\r\n"
                     "------------------------------\r\n"
                     "ANA         853,77    1\r\n"
                     "            5.853,77  2\r\n"
                     "LUIS       -1.000,00  x\r\n"
                     "        1.234.567,8   y\r\n"
                     "EVA         1.23      3\r\n"
                     "PEPE        12.34,5   4\r\n");
  const Salida s = Ejecuta({dir / "M.LST"});
  EXPECT_EQ(s.codigo, 0) << s.err;
  EXPECT_EQ(s.out,
            "Nombre,Importe,Uds\r\nANA,853.77,1\r\n,5853.77,2\r\nLUIS,-1000,\r\n,1234567.8,\r\nEVA,,3\r\n"
            "PEPE,,4\r\n");
  EXPECT_EQ(s.err, "Importe: 2 valores no num\xC3\xA9ricos\nUds: 2 valores no num\xC3\xA9ricos\n");
  const Salida suma =
      Ejecuta({dir / "M.LST", "--sql", "SELECT sum(Importe), count(Importe) FROM [M.LST.txt]"});
  // The numeric Importe values are 853.77, 5853.77, -1000 and 1234567.8. They add up to
  // 1240275.34, and count gives 4.
  EXPECT_EQ(suma.out.substr(suma.out.find("\r\n") + 2), "1240275.34,4\r\n");

  const Salida nombres = Ejecuta({dir / "M.LST", "--sql", "SELECT Nombre FROM [M.LST.txt]"});
  ASSERT_EQ(nombres.codigo, 0) << nombres.err;
  // An empty name is written as "", so a one-column row never becomes a blank line that a reader
  // would drop.
  EXPECT_EQ(nombres.out, "Nombre\r\nANA\r\n\"\"\r\nLUIS\r\n\"\"\r\nEVA\r\nPEPE\r\n");
  // The read-back check is skipped when python3 is not installed.
  if (std::system("python3 -c 'import csv' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3 no est\xC3\xA1 instalado";
  uf::EscribeFichero(dir / "n.csv", nombres.out);
  const std::string orden =
      "python3 -c 'import csv,sys; print(len(list(csv.reader(open(sys.argv[1], newline=\"\")))))' " +
      dir / "n.csv" + " > " + dir / "filas";
  ASSERT_EQ(std::system(orden.c_str()), 0);
  EXPECT_EQ(uf::LeeFichero(dir / "filas"), "7\n");  // the header and six rows
}

// Hand-set columns on a listing many times the reading block and the CSV batch: the streamed
// load gives what the load that keeps every line in memory gives, byte for byte (CSV, warnings,
// schema, cleaned file).
TEST(ConsultaCli, ColumnasFijadasEnBloquesIgualQueEnMemoria) {
  // A fixed seed keeps the listing the same from run to run. It has 800 pages of 60 rows, and some
  // rows carry a tail of 1400 to 1699 spaces plus "cola", well past the last column.
  std::mt19937 azar(11);
  std::string listado = "\x1B@PRN001";
  for (int pagina = 1; pagina <= 800; ++pagina) {
    listado += "EMPRESA DEMO             Pag.- " + std::to_string(pagina) + "\r\n";
    listado += "------------------------------------\r\nCodigo  Nombre           Importe  Uds\r\n";
    listado += "------------------------------------\r\n";
    for (int i = 0; i < 60; ++i) {
      std::string l = std::to_string(azar() % 10000);
      l.resize(8, ' ');
      l += azar() % 3 ? "P\x82REZ, \"A\""
                      : "NU\xA5"
                        "EZ;X";
      l.resize(25, ' ');
      l += std::to_string(azar() % 9) + "." + std::to_string(100 + azar() % 900) + "," +
           std::to_string(azar() % 100);
      l.resize(34, ' ');
      l += azar() % 30 ? std::to_string(azar() % 100) : "x";
      if (azar() % 200 == 0) l += std::string(1400 + azar() % 300, ' ') + "cola";
      listado += l + "\r\n";
    }
  }
  // The listing must exceed 2 MiB so that the streamed load spans several blocks.
  ASSERT_GT(listado.size(), 2u << 20);
  for (const std::vector<std::string>& opciones :
       {std::vector<std::string>{"--columnas", "8,24,33"}, {"--columnas", "8,24,33,40", "--tipos", "CCDD"}}) {
    prueba::CarpetaTemporal dir;
    ::mkdir((dir / "memoria").c_str(), 0755);
    uf::EscribeFichero(dir / "G.LST", listado);
    uf::EscribeFichero(dir / "memoria/G.LST", listado);
    std::vector<std::string> args{dir / "G.LST"};
    args.insert(args.end(), opciones.begin(), opciones.end());
    const Salida s = Ejecuta(args);
    ASSERT_EQ(s.codigo, 0) << s.err;

    // This is the reference path: the whole listing is loaded into memory, the same columns are
    // fixed, the cleaned file is written, and Consulta runs without options. opciones[3] holds the
    // types only when --tipos was given.
    ListadoLimpio r = LimpiaListado(dir / "memoria/G.LST");
    FijaColumnas(r, LeePosiciones(opciones[1]), opciones.size() > 2 ? opciones[3] : "");
    EscribeLimpio(r);
    std::ostringstream out, err;
    ASSERT_EQ(Consulta(r, {}, out, err), 0);
    EXPECT_EQ(s.out, out.str()) << opciones[1];
    EXPECT_EQ(s.err, err.str()) << opciones[1];
    // The "x" values guarantee that there are warnings, so the comparison of stderr is not
    // trivial.
    EXPECT_FALSE(err.str().empty()) << opciones[1];
    EXPECT_EQ(uf::LeeFichero(dir / "Schema.ini"), uf::LeeFichero(dir / "memoria/Schema.ini")) << opciones[1];
    EXPECT_EQ(uf::LeeFichero(dir / "G.LST.txt"), uf::LeeFichero(dir / "memoria/G.LST.txt")) << opciones[1];
  }
}

// A listing name that "Schema.ini" cannot hold is refused before anything is written.
TEST(ConsultaCli, NombreQueNoSePuedeDescribir) {
  prueba::CarpetaTemporal dir;
  // "]" in the listing's name makes the cleaned file's name impossible to describe in Schema.ini.
  uf::EscribeFichero(dir / "A]B.LST", kListado);
  const Salida s = Ejecuta({dir / "A]B.LST"});
  // The refusal gets exit code 1, and neither Schema.ini nor the cleaned file may exist
  // afterwards.
  EXPECT_EQ(s.codigo, 1);
  EXPECT_TRUE(s.err.starts_with("No se puede describir el fichero \"A]B.LST.txt\" en Schema.ini")) << s.err;
  EXPECT_FALSE(uf::ExisteFichero(dir / "Schema.ini"));
  EXPECT_FALSE(uf::ExisteFichero(dir / "A]B.LST.txt"));
  EXPECT_EQ(Ejecuta({dir / "A]B.LST", "--solo-limpiar"}).codigo, 0);  // no Schema.ini needed for that
}

}  // namespace
}  // namespace conv::cli
