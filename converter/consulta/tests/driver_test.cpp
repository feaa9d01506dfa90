/*
 * Tests for the engine that reads fixed-width cleaned text files in a folder as SQL tables. A
 * Conexion is opened on a folder, either from a connection string or from ParametrosConexion. A
 * Consulta compiles exactly one read statement and steps its rows with Siguiente. The helpers
 * Celda, Lee and Error turn a result or a thrown uf::ErrorSistema into plain strings, so each test
 * compares exact text. The Driver fixture writes a sample listing and its Schema.ini section
 * before each test; other tests cover name translation, connection strings, number parsing, paged
 * results, loads by file name, folder confinement, and files that change while being read.
 */
#include "converter/consulta/driver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>

#include "converter/consulta/consulta.h"
#include "converter/consulta/esquema.h"
#include "converter/consulta/exportacion.h"
#include "converter/consulta/lectura_directa.h"
#include "converter/consulta/tabla_texto.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/core/lector_lineas_bloques.h"
#include "shared/tests/prueba_util.h"

namespace conv {
namespace {

using Tabla = std::vector<std::vector<std::string>>;

// Renders one value as the text the expected tables hold: NULL as the marker "<NULL>", text as its
// bytes, and any other type through TextoNumero, so an Importe of 1234.56 compares as "1234.56".
std::string Celda(const Valor& v) {
  switch (v.tipo) {
    case TipoValor::kNulo:
      return "<NULL>";
    case TipoValor::kTexto:
      return std::string(v.texto);
    default:
      return TextoNumero(v);
  }
}

// Compiles sql on con and steps it to the end, turning each cell of each row into a string through
// Celda. Every call builds its own Consulta, so one connection can serve many calls in turn.
Tabla Lee(Conexion& con, const std::string& sql) {
  Consulta q(con, sql);
  Tabla t;
  while (q.Siguiente()) {
    t.emplace_back();
    for (int c = 0; c < q.Columnas(); ++c) t.back().push_back(Celda(q.Columna(c)));
  }
  return t;
}

// Runs f and returns the message of the uf::ErrorSistema it throws, or "(sin error)" when nothing
// is thrown, so a whole error check fits in one EXPECT_EQ. Exceptions of other types pass through
// to the test.
std::string Error(const std::function<void()>& f) {
  try {
    f();
  } catch (const uf::ErrorSistema& e) {
    return e.what();
  }
  return "(sin error)";
}

// A cleaned file (CP850, CRLF, an empty first line) with four columns: Codigo Char 6, Nombre
// Char 10, Importe Double 10, Cantidad Double 6.
class Driver : public ::testing::Test {
 protected:
  // Writes three files before each test. VENTAS.LST.txt has five data lines after its empty first
  // line: a blank Nombre, a short line "D4", a non-number "abc" and a trailing-comma amount.
  // SINDESC.txt has no section in Schema.ini. Full lines span 6+10+10+6 = 32 characters; for
  // example, "  B2            12 345    -5  " splits into "  B2  ", ten blanks, "12 345    " and
  // "-5  ".
  void SetUp() override {
    uf::EscribeFichero(d / "VENTAS.LST.txt",
                       "\r\n"
                       "A1    Jos\x82 \xA4u   1234,56   12   \r\n"
                       "  B2            12 345    -5  \r\n"
                       "C3    Pe;a\"x    1.234,56  abc   \r\n"
                       "D4\r\n"
                       "E5    x                   +7,\r\n");
    uf::EscribeFichero(d / "SINDESC.txt", "\r\nxx\r\n");
    uf::EscribeFichero(d / "Schema.ini",
                       "[VENTAS.LST.txt]\r\nFormat=FixedLength\r\nMaxScanRows=0\r\nCharacterSet=OEM\r\n"
                       "Col1=\"Codigo\" Char Width 6\r\nCol2=\"Nombre\" Char Width 10\r\n"
                       "Col3=\"Importe\" Double Width 10\r\nCol4=\"Cantidad\" Double Width 6\r\n");
  }
  // Temporary folder whose Ruta() ends in "/", as the connection-string test relies on; the
  // operator "/" joins a name onto it.
  prueba::CarpetaTemporal d;
};

TEST_F(Driver, LeeElFicheroPorSuSeccion) {
  Conexion con(CadenaConexion(d.Ruta()));
  Consulta q(con, "SELECT * FROM VENTAS#LST#txt");
  EXPECT_EQ(q.Campos(), (std::vector<std::string>{"Codigo", "Nombre", "Importe", "Cantidad"}));
  // The empty first line is the header and is skipped, leaving five rows. On E5, Nombre "x" is
  // trimmed, the all-blank Importe is NULL, and "+7," reads as 7.
  const Tabla esperada = {
      {"A1", "Jos\xC3\xA9 \xC3\xB1u", "1234.56", "12"},  // CP850 decoded, trimmed
      {"B2", "<NULL>", "12345", "-5"},                   // blank text is NULL, blanks inside a number go
      {"C3", "Pe;a\"x", "1234.56", "<NULL>"},            // thousands points read; "abc" is no number
      {"D4", "<NULL>", "<NULL>", "<NULL>"},              // a short line
      {"E5", "x", "<NULL>", "7"},
  };
  EXPECT_EQ(Lee(con, "SELECT * FROM VENTAS#LST#txt"), esperada);
}

TEST_F(Driver, NombresDeTabla) {
  struct Caso {
    const char* sql;
    std::string esperado;
  };
  // Only the first cell of the first row is checked. Importe > 2000 matches only B2 (12345), and
  // the trailing "-- VENTAS#X" is a comment, not a table. The sum is 1234.56 + 12345 + 1234.56 as
  // the double prints in full. The self-join spells the one file two ways, and DESC LIMIT 1 gives
  // E5.
  const std::vector<Caso> casos = {
      {"SELECT count(*) FROM VENTAS#LST#txt", "5"},
      {"SELECT count(*) FROM [VENTAS.LST.txt]", "5"},
      {"SELECT count(*) FROM [VENTAS#LST#txt]", "5"},
      {"SELECT count(*) FROM \"VENTAS.LST.txt\"", "5"},
      {"select count(*) from ventas#lst#txt", "5"},  // letter case as on the files' system
      {"SELECT [Codigo] FROM VENTAS#LST#txt v WHERE v.Importe > 2000 -- VENTAS#X", "B2"},
      {"SELECT Codigo || '#' FROM VENTAS#LST#txt WHERE Nombre = 'Pe;a\"x'", "C3#"},
      {"SELECT sum(Importe) FROM VENTAS#LST#txt;  ", "14814.119999999999"},
      {"SELECT a.Codigo FROM VENTAS#LST#txt a JOIN [VENTAS.LST.txt] b ON a.Codigo = b.Codigo "
       "ORDER BY a.Codigo DESC LIMIT 1",
       "E5"},
  };
  Conexion con(CadenaConexion(d.Ruta()));
  for (const auto& c : casos) {
    Tabla t;
    // If Lee throws, t stays empty and the ASSERT stops the case before t[0][0] is read.
    EXPECT_NO_THROW(t = Lee(con, c.sql)) << c.sql;
    ASSERT_FALSE(t.empty()) << c.sql;
    EXPECT_EQ(t[0][0], c.esperado) << c.sql;
  }
}

TEST(TraduceSentencia, SoloNombresFueraDeLiteralesYComentarios) {
  struct Caso {
    const char* sql;
    const char* esperado;
  };
  // Bare names holding "#" and bracketed names become double-quoted identifiers, with an inner
  // quote doubled ([a"b] gives "a""b"). A name may start with a digit or hold non-ASCII bytes.
  // Literals, quoted or backquoted identifiers, comments, a "#" with no name before it (#1), a
  // number such as 1e5, and an unclosed bracket stay as written.
  const std::vector<Caso> casos = {
      {"SELECT * FROM VENTAS#LST#txt", "SELECT * FROM \"VENTAS#LST#txt\""},
      {"SELECT [Importe total] FROM [A.txt]", "SELECT \"Importe total\" FROM \"A.txt\""},
      {"SELECT [a\"b]", "SELECT \"a\"\"b\""},
      {"SELECT 'x#y', \"p#q\", `r#s` -- T#U\n/* V#W */", "SELECT 'x#y', \"p#q\", `r#s` -- T#U\n/* V#W */"},
      {"SELECT 'it''s [x]'", "SELECT 'it''s [x]'"},
      {"SELECT A\xC3\x91O#LIS#txt.c", "SELECT \"A\xC3\x91O#LIS#txt\".c"},
      {"SELECT x FROM t WHERE y = #1 AND z = 1e5", "SELECT x FROM t WHERE y = #1 AND z = 1e5"},
      {"SELECT * FROM 2024#LST#txt", "SELECT * FROM \"2024#LST#txt\""},
      {"SELECT [sin cerrar", "SELECT [sin cerrar"},
  };
  for (const auto& c : casos) EXPECT_EQ(TraduceSentencia(c.sql), c.esperado) << c.sql;
}

TEST(CadenaConexion, LaDelConversorYSusVariantes) {
  prueba::CarpetaTemporal d;
  // CadenaConexion builds the string from a folder, and LeeCadenaConexion parses it back into
  // carpeta and cabecera; NombreTabla turns each dot of a file name into "#".
  EXPECT_EQ(
      CadenaConexion("/datos/"),
      "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/datos/;Extended Properties=\"text;HDR=Yes;FMT=Fixed\";"
      "Persist Security Info=False");
  EXPECT_EQ(NombreTabla("MAYO.LIS.txt"), "MAYO#LIS#txt");
  ::mkdir((d / "a;b").c_str(), 0755);
  // A folder holding ";" survives the round trip; the folder has to exist, because parsing refuses
  // a missing one.
  EXPECT_EQ(LeeCadenaConexion(CadenaConexion(d / "a;b/")).carpeta, d / "a;b/");
  const auto p = LeeCadenaConexion(CadenaConexion(d.Ruta()));
  EXPECT_EQ(p.carpeta, d.Ruta());
  EXPECT_TRUE(p.cabecera);
  // The folder without its trailing slash: the parsed carpeta still equals Ruta(), so the slash is
  // added back. Keys match in any letter case, and of the two Extended Properties the later one's
  // HDR=No is the one cabecera shows.
  const std::string sin_barra = d.Ruta().substr(0, d.Ruta().size() - 1);
  const auto q = LeeCadenaConexion("data source=" + sin_barra +
                                   ";Extended Properties='x';extended properties=\"text;HDR=No\"");
  EXPECT_EQ(q.carpeta, d.Ruta());
  EXPECT_FALSE(q.cabecera);
  // Each parse failure has its own message: no Data Source, an FMT other than fixed width, or a
  // folder that does not exist (named with the slash added).
  EXPECT_EQ(Error([] { LeeCadenaConexion("Provider=x"); }),
            "La cadena de conexi\xF3n no indica la carpeta de datos (Data Source).");
  EXPECT_EQ(Error([&] {
              LeeCadenaConexion("Data Source=" + d.Ruta() + ";Extended Properties=\"text;FMT=Delimited\"");
            }),
            "Formato de texto no admitido (FMT=Delimited): solo se leen ficheros de ancho fijo.");
  EXPECT_EQ(Error([&] { LeeCadenaConexion("Data Source=" + d / "no"); }),
            "No existe la carpeta de datos " + d / "no/");
}

TEST_F(Driver, SinCabeceraLaPrimeraLineaEsUnaFila) {
  // HDR=No turns the empty first line into a row, so there are 5 + 1 = 6 rows, and the first has a
  // NULL Codigo because its text is blank.
  Conexion con("Data Source=" + d.Ruta() + ";Extended Properties=\"text;HDR=No;FMT=Fixed\"");
  const Tabla t = Lee(con, "SELECT Codigo FROM VENTAS#LST#txt");
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[0][0], "<NULL>");
  EXPECT_EQ(t[1][0], "A1");
}

TEST_F(Driver, JuegoAnsiYNombresRepetidos) {
  uf::EscribeFichero(d / "R.txt", "\r\nJos\xE9 \x80 7,5 8\r\n");
  // CharacterSet=ANSI decodes the bytes by another code page than OEM. Widths 7, 4 and 2 split
  // "Jos\xE9 \x80 7,5 8" into the name with its trailing blank trimmed, "7,5 " read as 7.5, and
  // "8". TOTAL clashes with Total apart from letter case, so it comes out as TOTAL_3.
  uf::EscribeFichero(d / "Schema.ini", uf::LeeFichero(d / "Schema.ini") +
                                           "[R.txt]\r\nFormat=FixedLength\r\nCharacterSet=ANSI\r\n"
                                           "Col1=\"Nombre\" Char Width 7\r\nCol2=\"Total\" Double Width 4\r\n"
                                           "Col3=\"TOTAL\" Double Width 2\r\n");
  Conexion con(CadenaConexion(d.Ruta()));
  Consulta q(con, "SELECT * FROM R#txt");
  EXPECT_EQ(q.Campos(), (std::vector<std::string>{"Nombre", "Total", "TOTAL_3"}));
  EXPECT_EQ(Lee(con, "SELECT * FROM R#txt"), (Tabla{{"Jos\xC3\xA9 \xE2\x82\xAC", "7.5", "8"}}));
}

// Column names are written as the title line holds them, quotes included: the name is everything
// between the first and the last quote before the type.
TEST_F(Driver, NombresConComillas) {
  uf::EscribeFichero(d / "C.txt", "\r\nab12cde\r\n");
  // "ab12cde" over widths 2, 2, 1 and 2 gives "ab", "12", "c", "de". "Char Width 9" inside quotes
  // is a name, because the type is read only after the last quote. The unquoted Col4 takes the
  // text before its type as its name.
  uf::EscribeFichero(d / "Schema.ini",
                     uf::LeeFichero(d / "Schema.ini") +
                         "[C.txt]\r\nFormat=FixedLength\r\n"
                         "Col1=\"\"Cod\"\" Char Width 2\r\nCol2=\"Imp\"x\" Double Width 2\r\n"
                         "Col3=\"Char Width 9\" Char Width 1\r\nCol4=Sin comillas Char Width 2\r\n");
  Conexion con(CadenaConexion(d.Ruta()));
  Consulta q(con, "SELECT * FROM C#txt");
  EXPECT_EQ(q.Campos(), (std::vector<std::string>{"\"Cod\"", "Imp\"x", "Char Width 9", "Sin comillas"}));
  EXPECT_EQ(Lee(con, "SELECT * FROM C#txt"), (Tabla{{"ab", "12", "c", "de"}}));
}

TEST_F(Driver, Errores) {
  const std::string escritura =
      "Solo se admiten consultas (SELECT): Tabulor no modifica los datos ni crea tablas.";
  struct Caso {
    const char* sql;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {"SELECT * FROM [../VENTAS.LST.txt]",
       "Nombre de tabla no v\xE1lido: ../VENTAS.LST.txt. Una tabla es un fichero "
       "de la carpeta de datos, sin carpetas ni \"..\"."},
      {"SELECT * FROM [/etc/passwd]",
       "Nombre de tabla no v\xE1lido: /etc/passwd. Una tabla es un fichero de la "
       "carpeta de datos, sin carpetas ni \"..\"."},
      {"SELECT * FROM [..]",
       "Nombre de tabla no v\xE1lido: ... Una tabla es un fichero de la carpeta de datos, "
       "sin carpetas ni \"..\"."},
      {"SELECT * FROM SINDESC#txt", "El fichero SINDESC.txt no est\xE1 descrito en " + d / "Schema.ini" +
                                        ": c\xE1rguelo de nuevo como listado para describirlo."},
      {"SELECT * FROM NADA#txt",
       "No existe la tabla NADA#txt: no hay ning\xFAn fichero NADA.txt en la carpeta " + d.Ruta()},
      {"SELECT nada FROM VENTAS#LST#txt", "no such column: nada"},
      {"SELEC * FROM VENTAS#LST#txt", "near \"SELEC\": syntax error"},
      {"  -- nada\n",
       "La instrucci\xF3n SQL est\xE1 vac\xED"
       "a."},
      {"SELECT 1; SELECT 2", "Escriba una sola instrucci\xF3n SQL cada vez."},
      {"SELECT 1; DROP TABLE VENTAS#LST#txt", "Escriba una sola instrucci\xF3n SQL cada vez."},
      {"INSERT INTO VENTAS#LST#txt VALUES (1, 2, 3, 4)", escritura},
      {"DELETE FROM VENTAS#LST#txt", escritura},
      {"UPDATE VENTAS#LST#txt SET Codigo = 'x'", escritura},
      {"DROP TABLE VENTAS#LST#txt", escritura},
      {"CREATE TABLE t(a)", escritura},
      {"CREATE TEMP VIEW v AS SELECT 1", escritura},
      {"CREATE VIRTUAL TABLE temp.z USING texto", escritura},
      {"BEGIN", escritura},
      {"VACUUM", escritura},
      {"VACUUM INTO '/tmp/copia.db'", escritura},
      {"ATTACH DATABASE '/tmp/x.db' AS x", "No se pueden adjuntar otras bases de datos (ATTACH / DETACH)."},
      {"DETACH x", "No se pueden adjuntar otras bases de datos (ATTACH / DETACH)."},
      {"PRAGMA temp_store = FILE", "No se puede cambiar la configuraci\xF3n del motor SQL (PRAGMA)."},
      {"SELECT load_extension('/tmp/x.so')", "No se pueden cargar extensiones del motor SQL."},
  };
  Conexion con(CadenaConexion(d.Ruta()));
  // The Consulta lives only inside the lambda, so each failed compile is destroyed before the next
  // case runs.
  for (const auto& c : casos) EXPECT_EQ(Error([&] { Consulta q(con, c.sql); }), c.esperado) << c.sql;
  // After all that the connection still reads.
  EXPECT_EQ(Lee(con, "SELECT count(*) FROM VENTAS#LST#txt"), (Tabla{{"5"}}));
}

// A second statement is refused before it can do anything: settings the engine changes while it
// compiles a PRAGMA stay as they were.
TEST_F(Driver, SegundaInstruccionNoCambiaNada) {
  // The same refused second statement, spelled with and without a final ";", with a comment before
  // the ";", and with the schema prefix main.
  const std::vector<std::string> colas = {
      "SELECT 1; PRAGMA case_sensitive_like = 1",
      "SELECT 1; PRAGMA case_sensitive_like = ON;",
      "SELECT 1 /* x */ ; PRAGMA main.case_sensitive_like = true",
  };
  Conexion con(CadenaConexion(d.Ruta()));
  for (const auto& sql : colas) {
    EXPECT_EQ(Error([&] { Consulta q(con, sql); }), "Escriba una sola instrucci\xF3n SQL cada vez.") << sql;
    EXPECT_EQ(Lee(con, "SELECT 'a' LIKE 'A'"), (Tabla{{"1"}})) << sql;
  }
}

TEST_F(Driver, FicheroQueDesapareceAlLeer) {
  Conexion con(CadenaConexion(d.Ruta()));
  Consulta q(con, "SELECT * FROM VENTAS#LST#txt");
  // The file is removed after the statement compiles but before its first step; that first
  // Siguiente then fails with the file's path, so the file is opened when rows are first read.
  std::remove((d / "VENTAS.LST.txt").c_str());
  EXPECT_EQ(Error([&] { q.Siguiente(); }), "Cannot open file " + d / "VENTAS.LST.txt");
}

// Random jumps through a result larger than the cache read the same rows as one pass in order.
TEST_F(Driver, PaginadoIgualQueLecturaSeguida) {
  std::string datos = "\r\n";
  for (int i = 0; i < 3000; ++i) {
    char linea[64];
    // Each line is 6 + 10 + 10 + 6 characters. For i = 8 the fields are "F8    ", "texto     ", "
    // 24,08" and "     8". Every seventh line (i % 7 == 0) has a blank, NULL Nombre.
    std::snprintf(linea, sizeof linea, "F%-5d%-10s%7d,%02d%6d\r\n", i, i % 7 ? "texto" : "", i * 3 % 1000,
                  i % 100, i % 13);
    datos += linea;
  }
  uf::EscribeFichero(d / "VENTAS.LST.txt", datos);
  Conexion con(CadenaConexion(d.Ruta()));
  // A plain scan, and a filtered sort whose row order comes from the engine rather than the file.
  for (const std::string sql : {"SELECT * FROM VENTAS#LST#txt",
                                "SELECT Codigo, Importe FROM VENTAS#LST#txt "
                                "WHERE Cantidad > 3 ORDER BY Importe DESC, Codigo"}) {
    const Tabla seguida = Lee(con, sql);
    ASSERT_GT(seguida.size(), 1000u) << sql;
    // The paged result runs the same statement on the same connection and must report the same
    // number of rows as the full pass.
    ResultadoPaginado r(con, sql, 4096);
    ASSERT_EQ(r.Filas(), seguida.size()) << sql;
    std::vector<size_t> orden(seguida.size());
    for (size_t i = 0; i < orden.size(); ++i) orden[i] = i;
    // The fixed seed makes the sample repeatable. 400 shuffled rows plus the last and the first
    // are compared cell by cell, in an order that jumps back and forth across the result.
    std::shuffle(orden.begin(), orden.end(), std::mt19937(7));
    orden.resize(400);
    orden.push_back(seguida.size() - 1);
    orden.push_back(0);
    for (const size_t f : orden)
      for (int c = 0; c < r.Columnas(); ++c)
        ASSERT_EQ(Celda(r.ValorEn(f, c)), seguida[f][static_cast<size_t>(c)]) << sql << " fila " << f;
  }
}

}  // namespace
}  // namespace conv

namespace conv {
namespace {

TEST(LeeDouble, LecturasYRedondeoExacto) {
  struct Caso {
    const char* pieza;
    std::optional<double> esperado;
  };
  // Numbers are read as Spanish listings print them. A comma is the decimal mark, and a point may
  // only separate thousands. Blanks are allowed around and inside ("12 345", "- 5"), with at most
  // one leading sign. An exponent or "inf" is refused, and nullopt comes back for empty, blank,
  // sign-only or malformed pieces. Every accepted value must equal the correctly rounded double,
  // even for long inputs such as 1e-22 and 5e-71.
  const std::vector<Caso> casos = {
      {"  1234,56 ", 1234.56},
      {"12 345", 12345.0},
      {"-5", -5.0},
      {"- 5", -5.0},
      {"+7,", 7.0},
      {",5", 0.5},
      {"0,1", 0.1},
      {"999999999999999", 999999999999999.0},
      {"9007199254740993", 9007199254740992.0},  // past 2^53: rounds to even like strtod
      {"0,0000000000000000000001", 1e-22},
      {"1,00000000000000000000001", 1.0},
      {"12345678901234,5", 12345678901234.5},
      {"00000000000000000000000000000000000000000000000000000000000000000000001",
       1.0},  // as many leading zeros as a wide column holds
      {"-1,00000000000000000000000000000000000000000000000000000000000000000000005", -1.0},
      {"10000000000000000000000000000000000000000000000000000000000000000000000,5", 1e70},
      {",00000000000000000000000000000000000000000000000000000000000000000000005", 5e-71},
      {"-00000000000000000000000000000000000000000000000000000000000000000000000000000000", -0.0},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      // Thousands points, as a Spanish listing prints them.
      {"1.234,56", 1234.56},
      {"5.853,77", 5853.77},
      {"-1.000,00", -1000.0},
      {"1.234.567,8", 1234567.8},
      {" - 1.234 ", -1234.0},  // a point is never a decimal point: thousands
      {"1.234,", 1234.0},
      {"999.999.999.999.999", 999999999999999.0},
      {"1.234.567.890.123.456.789,5", 1234567890123456789.5},  // past the quick path
      {"1.23", std::nullopt},
      {"12.34,5", std::nullopt},
      {"1.2345", std::nullopt},
      {"1234.567", std::nullopt},
      {"0.123", std::nullopt},
      {".234", std::nullopt},
      {"1.", std::nullopt},
      {"1..234", std::nullopt},
      {"1,234.5", std::nullopt},
      {"1.234,5.6", std::nullopt},
      {"1.234,567.8", std::nullopt},
      {"5-", std::nullopt},
      {"1,2,3", std::nullopt},
      {"--5", std::nullopt},
      {"+-5", std::nullopt},
      {"inf", std::nullopt},
      {"1e5", std::nullopt},
  };
  for (const auto& c : casos) {
    const auto v = LeeDouble(c.pieza);
    ASSERT_EQ(v.has_value(), c.esperado.has_value()) << c.pieza;
    if (v) {
      EXPECT_EQ(*v, *c.esperado) << c.pieza;
    }
  }
  // The quick path and the general conversion agree on many amounts with two decimals.
  std::mt19937_64 azar(11);
  for (int i = 0; i < 100000; ++i) {
    // Amounts below 10^14 cents have two decimals. Adding 100 and dropping the first digit pads
    // the cents: 1234507 cents gives "12345,07", checked against strtod of "12345.07".
    const uint64_t centimos = azar() % 100000000000000ull;
    const std::string coma =
        std::to_string(centimos / 100) + "," + std::to_string(100 + centimos % 100).substr(1);
    const std::string punto =
        std::to_string(centimos / 100) + "." + std::to_string(100 + centimos % 100).substr(1);
    ASSERT_EQ(*LeeDouble(coma), std::strtod(punto.c_str(), nullptr)) << coma;
  }
}

}  // namespace
}  // namespace conv

namespace conv {
namespace {

// A listing whose file name no bare table name can spell is loaded by the load's own statement,
// the name in brackets, and found literally before "#" stands for ".".
TEST(CargaPorNombre, CualquierNombreDeFichero) {
  // The names hold blanks, "-", "#", a leading digit, non-ASCII bytes, quotes, "[", ";" and "=",
  // no extension, and blanks at the ends.
  const std::vector<std::string> nombres = {
      "MAYO 2024.LST", "VENTAS-1.LST", "A#1.LST",   "2024.LST",  "N\xC3\x93MINA.LST", "a'b.LST",
      "a\"b.LST",      "a[b.LST",      "a;b=c.LST", "SIN_PUNTO", "fin .LST",          "x.LST ",
  };
  for (const std::string& nombre : nombres) {
    prueba::CarpetaTemporal d;
    ListadoLimpio r;
    r.fichero = d / (nombre + ".txt");
    // Boundaries {0, 4, 12} give two columns of widths 4 and 8. The numeric flags are indexed by
    // column number, with entry 0 unused, so column 2 is numeric and "1.234,5" reads as 1234.5.
    r.LimiteColumna = {0, 4, 12};
    r.ColumnaNumerica = {false, false, true};
    r.LineaCabecera = "Cod Importe";
    EscribeEsquema(r);
    uf::EscribeFichero(r.fichero, "\r\nA1  1.234,5\r\nB2  7\r\n");
    Conexion con(ParametrosConexion{d.Ruta()});
    Tabla t;
    // SentenciaCarga builds the load's statement for a file name, and it must read the file
    // whatever the name holds. The connection comes straight from ParametrosConexion, with no
    // string to parse.
    EXPECT_NO_THROW(t = Lee(con, SentenciaCarga(nombre + ".txt"))) << nombre;
    EXPECT_EQ(t, (Tabla{{"A1", "1234.5"}, {"B2", "7"}})) << nombre;
  }
}

TEST(CargaPorNombre, NombresQueSchemaIniNoDescribe) {
  // Section names that Schema.ini cannot hold: one with "]", one with a leading blank or tab, and
  // ones with CR or LF.
  const std::vector<std::string> nombres = {"a]b.LST", " MAYO.LST", "\tMAYO.LST", "a\rb.LST", "a\nb.LST"};
  for (const std::string& nombre : nombres) {
    prueba::CarpetaTemporal d;
    uf::EscribeFichero(d / "Schema.ini", "[OTRO.txt]\r\nFormat=FixedLength\r\n");
    ListadoLimpio r;
    r.fichero = d / (nombre + ".txt");
    r.LimiteColumna = {0, 4};
    r.ColumnaNumerica = {false, false};
    // Writing the section must throw, and Schema.ini must keep its previous bytes exactly, with no
    // partial section left behind.
    const std::string error = Error([&] { EscribeEsquema(r); });
    EXPECT_TRUE(error.starts_with("No se puede describir el fichero")) << nombre << ": " << error;
    EXPECT_EQ(uf::LeeFichero(d / "Schema.ini"), "[OTRO.txt]\r\nFormat=FixedLength\r\n") << nombre;
  }
}

// The folder goes through the connection string and back unchanged, whatever it holds, and the
// statements read from it and from no other folder.
TEST(CadenaConexion, CarpetasConPuntoYComaYComillas) {
  prueba::CarpetaTemporal base;
  // Folder names with ";", quotes in several places, blanks at both ends, and a single quote.
  const std::vector<std::string> carpetas = {"a;b", "a\"b",        "a\";b",   "x\"",
                                             "\"",  "a\"\";b;\"c", " lados ", "a'b"};
  for (const std::string& nombre : carpetas) {
    const std::string carpeta = base / (nombre + "/");
    std::filesystem::create_directory(carpeta);
    // T.txt holds the folder's own name as its one row, so reading it back shows which folder was
    // read.
    uf::EscribeFichero(carpeta + "T.txt", "\r\n" + nombre + "\r\n");
    uf::EscribeFichero(carpeta + "Schema.ini",
                       "[T.txt]\r\nFormat=FixedLength\r\nCol1=\"C\" Char Width 20\r\n");
    EXPECT_EQ(LeeCadenaConexion(CadenaConexion(carpeta)).carpeta, carpeta) << nombre;
    Conexion por_cadena(CadenaConexion(carpeta));
    // The Char column is trimmed, so " lados " reads as "lados".
    EXPECT_EQ(Lee(por_cadena, "SELECT * FROM T#txt"), (Tabla{{nombre == " lados " ? "lados" : nombre}}))
        << nombre;
    // The same folder opened without a connection string must also read its one row.
    Conexion directa(ParametrosConexion{carpeta});
    EXPECT_EQ(Lee(directa, "SELECT count(*) FROM T#txt"), (Tabla{{"1"}})) << nombre;
  }
}

TEST_F(Driver, ConfinadaYAcotada) {
  Conexion con(CadenaConexion(d.Ruta()));
  // fts3_tokenizer is refused in any letter case and with any arguments.
  EXPECT_EQ(Error([&] { Consulta q(con, "SELECT fts3_tokenizer('simple')"); }),
            "No se puede usar la funci\xF3n fts3_tokenizer.");
  EXPECT_EQ(Error([&] { Consulta q(con, "SELECT FTS3_TOKENIZER('x', x'00')"); }),
            "No se puede usar la funci\xF3n fts3_tokenizer.");
  // No statement may take more memory than its share: a huge value, or a sort whose temporary
  // storage outgrows the limit (lowered here so that the test needs little).
  const std::string memoria = "La consulta necesita m\xE1s memoria de la que se le permite";
  // Each of these values goes past the 100 MB cap: a 1e9-byte blob, that blob concatenated, and
  // hex of 6e7 bytes, which doubles to 120 MB of text.
  for (const char* sql :
       {"SELECT zeroblob(1e9)", "SELECT length(zeroblob(1e9) || 'x')", "SELECT hex(zeroblob(6e7))"})
    EXPECT_EQ(Error([&] { Lee(con, sql); }),
              "Un valor de la consulta pasa del tama\xF1o m\xE1ximo (100 MB): pruebe con una consulta que lo "
              "construya m\xE1s peque\xF1o.")
        << sql;
  // A negative argument reads SQLite's current hard heap limit without changing it. The limit must
  // already be set, so it can be restored afterwards.
  const sqlite3_int64 antes = sqlite3_hard_heap_limit64(-1);
  ASSERT_GT(antes, 0);
  // 48 << 20 is 50331648 bytes. Sorting 400000 rows keyed by 300 random bytes needs about 120 MB
  // of keys, more than this limit allows.
  sqlite3_hard_heap_limit64(48 << 20);
  const std::string orden = Error([&] {
    Lee(con,
        "SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 400000) "
        "SELECT x, randomblob(300) AS r FROM c ORDER BY r)");
  });
  // The old limit is restored before any check that could end the test, so later tests never run
  // with the lowered one.
  sqlite3_hard_heap_limit64(antes);
  EXPECT_TRUE(orden.starts_with(memoria)) << orden;
  EXPECT_EQ(Lee(con, "SELECT count(*) FROM VENTAS#LST#txt"), (Tabla{{"5"}}));  // and it still reads
}

// A table reached through a symbolic link is read when the link stays in the folder, and refused
// when it leads out of it.
TEST_F(Driver, EnlacesFueraDeLaCarpeta) {
  prueba::CarpetaTemporal fuera;
  uf::EscribeFichero(fuera / "SECRETO.txt", "\r\nclave\r\n");
  // S.txt sits in the data folder but leads to a file in another temporary folder; V2.txt leads to
  // VENTAS.LST.txt inside the folder.
  std::filesystem::create_symlink(fuera / "SECRETO.txt", d / "S.txt");
  std::filesystem::create_symlink(d / "VENTAS.LST.txt", d / "V2.txt");
  std::filesystem::create_directory(d / "sub");
  std::filesystem::create_symlink(fuera / "SECRETO.txt", d / "sub/S.txt");
  uf::EscribeFichero(d / "Schema.ini", uf::LeeFichero(d / "Schema.ini") +
                                           "[S.txt]\r\nFormat=FixedLength\r\nCol1=\"C\" Char Width 9\r\n"
                                           "[V2.txt]\r\nFormat=FixedLength\r\nCol1=\"C\" Char Width 2\r\n");
  Conexion con(ParametrosConexion{d.Ruta()});
  // The link that leads outside is refused with a message naming the table and the folder, while
  // V2.txt reads VENTAS.LST.txt's five rows.
  EXPECT_EQ(Error([&] { Lee(con, "SELECT * FROM S#txt"); }),
            "La tabla S.txt es un enlace a un fichero de fuera de la carpeta de datos " + d.Ruta() +
                ": solo se leen los ficheros de esa carpeta.");
  EXPECT_EQ(Lee(con, "SELECT count(*) FROM V2#txt"), (Tabla{{"5"}}));
}

}  // namespace
}  // namespace conv

namespace conv {
namespace {

// A generated cleaned file many times the reader's block, with lines longer than a block among
// them: the engine gives the rows of the plain in-memory reading, row for row.
TEST_F(Driver, FicheroGrandeComoEnMemoria) {
  std::mt19937 azar(31);
  // The texts include OEM bytes, ";", quotes, an empty name and blanks, so the CSV output quotes
  // and decodes them.
  const char* const textos[] = {"Jos\x82", "a;b", "\"x\"", "", "N\xA5O", "plain", "  z  "};
  std::string datos = "\r\n";
  std::vector<std::string> filas;
  // Lines are added until the file is more than 24 reader blocks long; the test later checks that
  // this gives over 50000 rows.
  while (datos.size() < 24 * uf::LectorLineasBloques::kBloque) {
    std::string cod = "C" + std::to_string(filas.size()), nom = textos[azar() % 7];
    std::string imp = std::to_string(azar() % 100000) + "," + std::to_string(azar() % 100);
    cod.resize(6, ' ');
    nom.resize(10, ' ');
    imp.resize(10, ' ');
    std::string linea = cod + nom + imp + std::to_string(azar() % 1000);
    // About one line in 4000 gets a tail longer than a whole block. About one in nine is then cut
    // below 30 characters, possibly to an empty line.
    if (azar() % 4000 == 0) linea += std::string(uf::LectorLineasBloques::kBloque + azar() % 999, 'L');
    if (azar() % 9 == 0) linea.resize(std::min<size_t>(linea.size(), azar() % 30));
    datos += linea + "\r\n";
    filas.push_back(std::move(linea));
  }
  uf::EscribeFichero(d / "VENTAS.LST.txt", datos);
  // The views point into filas, which must stay alive and unchanged while memoria reads them.
  const std::vector<std::string_view> lineas(filas.begin(), filas.end());
  // LecturaDirecta applies the same definition, read from Schema.ini, to the lines held in memory.
  // Both readers are written out through EscribeCsv and compared as text.
  LecturaDirecta memoria(LeeDefinicion(d.Ruta(), "VENTAS.LST.txt"), lineas);
  std::ostringstream esperado, motor;
  EscribeCsv(memoria, esperado);
  Conexion con(CadenaConexion(d.Ruta()));
  Consulta q(con, "SELECT * FROM VENTAS#LST#txt");
  EscribeCsv(q, motor);
  ASSERT_GT(filas.size(), 50000u);
  // Comparing with == inside EXPECT_TRUE keeps a failure from printing two huge strings.
  EXPECT_TRUE(motor.str() == esperado.str()) << "the engine's rows differ from the file's lines";
  // rowid numbers the rows from 1 in file order, so max(rowid) equals the row count.
  EXPECT_EQ(Lee(con, "SELECT count(*), max(rowid) FROM VENTAS#LST#txt"),
            (Tabla{{std::to_string(filas.size()), std::to_string(filas.size())}}));
}

// Another program cuts the file short while a statement reads it: the rows simply end, each one
// read whole being the file's.
TEST_F(Driver, FicheroTruncadoMientrasSeConsulta) {
  std::string datos = "\r\n";
  std::vector<std::string> filas;
  for (int i = 0; datos.size() < 8 * uf::LectorLineasBloques::kBloque; ++i) {
    char linea[64];
    // Each line is 6 + 5 + 5 + 10 = 26 characters, or 28 bytes with its CRLF, and the lines fill
    // more than eight blocks.
    std::snprintf(linea, sizeof linea, "F%-5dtexto%5s%10d", i % 100000, "", i);
    filas.push_back(linea);
    datos += filas.back() + "\r\n";
  }
  uf::EscribeFichero(d / "VENTAS.LST.txt", datos);
  Conexion con(CadenaConexion(d.Ruta()));
  Consulta q(con, "SELECT Codigo, Cantidad FROM VENTAS#LST#txt");
  size_t leidas = 0;
  // 1000 rows are read before the file is cut to 4096 bytes. The rest of the loop must then end
  // before the full number of lines.
  for (; leidas < 1000; ++leidas) ASSERT_TRUE(q.Siguiente());
  ASSERT_EQ(::truncate((d / "VENTAS.LST.txt").c_str(), 4096), 0);
  while (q.Siguiente()) {
    ASSERT_LT(leidas, filas.size());
    ++leidas;
  }
  EXPECT_LT(leidas, filas.size());
  // And the next statement reads what is left: the whole lines and the start of the one cut.
  const size_t quedan = (4096 - 2 + filas[0].size() + 1) / (filas[0].size() + 2);
  EXPECT_EQ(Lee(con, "SELECT count(*) FROM VENTAS#LST#txt"), (Tabla{{std::to_string(quedan)}}));
}

// Tables come from the names a statement holds; a name that only looks like a file (a literal, a
// column, an alias) changes nothing, and the module makes no table by its own name.
TEST_F(Driver, TablasDeLosNombresDeLaSentencia) {
  struct Caso {
    const char* sql;
    std::string esperado;
  };
  // Names in literals, column names and aliases never load a file. Single-quoted and backquoted
  // names reach the file in any letter case, and a CTE named SINDESC#txt hides the file. The
  // correlated count for E5 is 5. "texto" and "temp.NADA#txt" find no file. sqlite_x only gets the
  // engine's own error. A JOIN naming SINDESC#txt reports its missing section.
  const std::vector<Caso> casos = {
      {"SELECT 'SINDESC.txt', \"Codigo\" FROM VENTAS#LST#txt LIMIT 1", "SINDESC.txt|A1"},
      {"SELECT Codigo AS SINDESC#txt FROM VENTAS#LST#txt LIMIT 1", "A1"},
      {"SELECT count(*) FROM 'VENTAS.LST.txt'", "5"},
      {"SELECT count(*) FROM `ventas.lst.txt`", "5"},
      {"WITH SINDESC#txt AS (SELECT 7 AS n) SELECT n FROM SINDESC#txt", "7"},
      {"SELECT (SELECT count(*) FROM [VENTAS.LST.txt] b WHERE b.Codigo <= a.Codigo) FROM VENTAS#LST#txt a "
       "WHERE a.Codigo = 'E5'",
       "5"},
      {"SELECT * FROM texto",
       "No existe la tabla texto: no hay ning\xFAn fichero texto en la carpeta " + d.Ruta()},
      {"SELECT * FROM temp.NADA#txt",
       "No existe la tabla temp.NADA#txt: no hay ning\xFAn fichero temp.NADA.txt en la carpeta " + d.Ruta()},
      {"SELECT 'sqlite_x', 1 FROM VENTAS#LST#txt LIMIT 1", "sqlite_x|1"},
      {"SELECT * FROM sqlite_x", "no such table: sqlite_x"},
      {"SELECT x FROM VENTAS#LST#txt JOIN SINDESC#txt",
       "El fichero SINDESC.txt no est\xE1 descrito en " + d / "Schema.ini" +
           ": c\xE1rguelo de nuevo como listado para describirlo."},
  };
  // A file the engine could not name as a table: its name is the engine's own.
  uf::EscribeFichero(d / "sqlite_x", "\r\nxx\r\n");
  // sqlite_x does have a section, so only its name keeps the engine from using it as a table.
  uf::EscribeFichero(d / "Schema.ini", uf::LeeFichero(d / "Schema.ini") +
                                           "[sqlite_x]\r\nFormat=FixedLength\r\nCol1=A Char Width 2\r\n");
  Conexion con(CadenaConexion(d.Ruta()));
  for (const auto& c : casos) {
    std::string obtenido;
    try {
      // Only the first row is kept, its cells joined by "|"; an ErrorSistema puts its message in
      // place of the row.
      for (const auto& fila : Lee(con, c.sql)) {
        for (size_t k = 0; k < fila.size(); ++k) obtenido += (k ? "|" : "") + fila[k];
        break;
      }
    } catch (const uf::ErrorSistema& e) {
      obtenido = e.what();
    }
    EXPECT_EQ(obtenido, c.esperado) << c.sql;
  }
}

TEST(NombresDeSentencia, PalabrasIdentificadoresYLiterales) {
  struct Caso {
    const char* sql;
    std::vector<std::string> nombres;
  };
  // Names come back in order of first appearance. Quoted names and literals are unquoted, with
  // doubled quotes undone, and comments are dropped. An exact repeat is dropped, but "X" stays
  // beside "x". An unclosed literal still gives its text, and "a.x" gives "a" and "x".
  const std::vector<Caso> casos = {
      {"SELECT * FROM \"A#txt\"", {"SELECT", "FROM", "A#txt"}},
      {"select a.x from 'B.txt' a, `c\"d`", {"select", "a", "x", "from", "B.txt", "c\"d"}},
      {"SELECT 'it''s', \"q\"\"q\" -- T#U\n/* V#W */ x", {"SELECT", "it's", "q\"q", "x"}},
      {"SELECT x, x, X", {"SELECT", "x", "X"}},
      {"SELECT 'sin cerrar", {"SELECT", "sin cerrar"}},
      {"SELECT A\xC3\x91O FROM t", {"SELECT", "A\xC3\x91O", "FROM", "t"}},
  };
  for (const auto& c : casos) EXPECT_EQ(NombresDeSentencia(c.sql), c.nombres) << c.sql;
}

}  // namespace
}  // namespace conv
