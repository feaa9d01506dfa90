// The old driver's dialect on our connection: TOP and the text functions, and interruption.
#include "converter/consulta/funciones.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <thread>

#include "converter/consulta/consulta.h"
#include "converter/consulta/driver.h"
#include "converter/consulta/exportacion.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/tests/prueba_util.h"

namespace conv {
namespace {

// Tests the SQL dialect a connection accepts: the text functions (Left, Mid, Len, Val, InStr and
// others), TOP turned into LIMIT, Left and Right quoted as function names, and stopping a running
// statement from another thread. Celdas runs a statement and flattens its cells into one string,
// and ErrorDe turns a thrown ErrorSistema into its message, so each case compares a single string.
// Before each fixture test, SetUp writes a fixed-width listing T.txt with its Schema.ini into a
// temporary folder, and statements read it as T#txt.
std::string Celdas(Conexion& con, const std::string& sql) {
  Consulta q(con, sql);
  std::string out;
  while (q.Siguiente()) {
    // Rows are joined by "|" and cells by ",", so two rows "A1" and "B2" give "A1|B2". No rows and
    // one row holding an empty text both give "".
    if (!out.empty()) out += "|";
    for (int c = 0; c < q.Columnas(); ++c) {
      const Valor v = q.Columna(c);
      out += c ? "," : "";
      // NULL is written as the word NULL and text as it is. Numbers go through TextoNumero, so the
      // listing's "1,50" comes out as 1.5.
      out += v.tipo == TipoValor::kNulo    ? "NULL"
             : v.tipo == TipoValor::kTexto ? std::string(v.texto)
                                           : TextoNumero(v);
    }
  }
  return out;
}

std::string ErrorDe(Conexion& con, const std::string& sql) {
  try {
    Celdas(con, sql);
  } catch (const uf::ErrorSistema& e) {
    return e.what();
  }
  // The "(sin error)" marker lets Errores check that a statement failed without depending on the
  // engine's own message.
  return "(sin error)";
}

class Funciones : public ::testing::Test {
 protected:
  // The first line is a header that is skipped. Row "CÑ3" has a blank Importe, which is read as
  // NULL, so the Nz case gives -1 for it. Codigo is 2 bytes in CP850 but Len counts 3 characters.
  void SetUp() override {
    // Codigo Char 6, Importe Double 8; CP850 "Ñ" is 0xA5.
    uf::EscribeFichero(d / "T.txt",
                       "\r\n"
                       "A1       1,50\r\n"
                       "B2      12,00\r\n"
                       "C\xA5\x33      \r\n"
                       "D4     100,25\r\n");
    uf::EscribeFichero(d / "Schema.ini",
                       "[T.txt]\r\nFormat=FixedLength\r\nCharacterSet=OEM\r\n"
                       "Col1=\"Codigo\" Char Width 6\r\nCol2=\"Importe\" Double Width 8\r\n");
  }
  prueba::CarpetaTemporal d;
};

TEST_F(Funciones, TablaDeSentencias) {
  Conexion con(CadenaConexion(d.Ruta()));
  const struct {
    const char* sql;
    const char* esperado;
  } casos[] = {
      {"SELECT Left('abcdef', 2), Right('abcdef', 2), Left('ab', 9), Right('ab', 9), Left('ab', 0)",
       "ab,ef,ab,ab,"},
      {"SELECT Mid('abcdef', 2, 3), Mid('abcdef', 4), Mid('abc', 9), Mid('abc', 2, 0)", "bcd,def,,"},
      {"SELECT Left('ÑÁÉx', 2), Right('ÑÁÉx', 2), Mid('ÑÁÉx', 2, 2), Len('ÑÁÉx'), Len('')", "ÑÁ,Éx,ÁÉ,4,0"},
      {"SELECT UCase('añoé z'), LCase('AÑOÉ Z'), UCase(12)", "AÑOÉ Z,añoé z,12"},
      {"SELECT '[' || Trim('  a b  ') || '][' || LTrim('  a ') || '][' || RTrim(' a  ') || ']'",
       "[a b][a ][ a]"},
      {"SELECT Nz(NULL, 0), Nz(NULL), Nz(5, 0), Nz('x')", "0,,5,x"},
      {"SELECT Val('12abc'), Val(' 1 2.5x'), Val('abc'), Val(''), Val('-3'), Val('1e3'), Val('2,5'), "
       "Val(7.5)",
       "12,12.5,0,0,-3,1000,2,7.5"},
      {"SELECT Val('1e'), Val('.5'), Val('99999999999999999999')", "1,0.5,100000000000000000000"},
      {"SELECT IIf(1 > 0, 'si', 'no'), IIf(0, 'si', 'no'), IIf(NULL, 'si', 'no'), IIf(1, 1, 1/0)",
       "si,no,no,1"},
      {"SELECT InStr('abcabc', 'c'), InStr(4, 'abcabc', 'c'), InStr('abc', 'x'), InStr('abc', 'C')",
       "3,6,0,0"},
      {"SELECT InStr('ÑaÑb', 'b'), InStr(2, 'abc', ''), InStr('', 'a'), InStr(9, 'abc', 'a')", "4,2,0,0"},
      {"SELECT Left(NULL, 2), Mid('a', NULL), Len(NULL), UCase(NULL), Val(NULL), InStr(NULL, 'a')",
       "NULL,NULL,NULL,NULL,NULL,NULL"},
      // The functions over the listing's columns, names in any letter case.
      {"SELECT left(Codigo, 1), LEN(Codigo), nz(Importe, -1) FROM T#txt", "A,2,1.5|B,2,12|C,3,-1|D,2,100.25"},
      {"SELECT Codigo FROM T#txt WHERE InStr(Codigo, 'Ñ') = 2", "CÑ3"},
      {"SELECT a.Codigo FROM T#txt a LEFT JOIN T#txt b ON Left(b.Codigo, 1) = 'B' AND a.Codigo = b.Codigo "
       "WHERE b.Codigo IS NULL",
       "A1|CÑ3|D4"},
      // TOP, as a LIMIT.
      {"SELECT TOP 2 Codigo FROM T#txt", "A1|B2"},
      {"select top 1 * from T#txt order by Importe desc", "D4,100.25"},
      {"SELECT DISTINCT TOP 1 Left(Codigo, 0) FROM T#txt", ""},
      {"  /* c */ SELECT TOP 3 Codigo FROM T#txt WHERE Codigo <> 'A1';  ", "B2|CÑ3|D4"},
      {"SELECT TOP 2 Codigo FROM T#txt -- los dos primeros", "A1|B2"},
      {"SELECT TOP 0 Codigo FROM T#txt", ""},
      {"SELECT Codigo AS top FROM T#txt WHERE Codigo = 'A1'", "A1"},
      {"SELECT 'TOP 2' FROM T#txt LIMIT 1", "TOP 2"},
      // Only a leading TOP is rewritten.
      {"SELECT * FROM (SELECT TOP 1 Codigo FROM T#txt) LIMIT 5", "error: near \"1\": syntax error"},
  };
  // Errors are kept as "error: " plus the message, so a case can expect a failure, as the last one
  // does.
  for (const auto& c : casos) {
    std::string obtenido;
    try {
      obtenido = Celdas(con, c.sql);
    } catch (const uf::ErrorSistema& e) {
      obtenido = std::string("error: ") + e.what();
    }
    EXPECT_EQ(obtenido, c.esperado) << c.sql;
  }
}

// Val reads "." as the decimal point under any locale (a window runs under the user's).
TEST_F(Funciones, ValConLaComaDecimalDelSistema) {
  Conexion con(CadenaConexion(d.Ruta()));
  // setlocale with nullptr only reports the current locale, which is saved here and restored after
  // the query so later tests run under it.
  const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
  // The test is skipped on systems without this locale, because it can only show anything under a
  // locale whose decimal mark is the comma.
  if (!std::setlocale(LC_NUMERIC, "es_ES.UTF-8")) GTEST_SKIP() << "no es_ES.UTF-8 locale";
  const std::string celdas = Celdas(con, "SELECT Val('12.5'), Val(' 1 2.5x'), Val('+.5')");
  std::setlocale(LC_NUMERIC, antes.c_str());
  EXPECT_EQ(celdas, "12.5,12.5,0.5");
}

TEST_F(Funciones, Errores) {
  Conexion con(CadenaConexion(d.Ruta()));
  EXPECT_EQ(ErrorDe(con, "SELECT Left('a', -1)"), "Left: la longitud no puede ser negativa");
  EXPECT_EQ(ErrorDe(con, "SELECT Mid('a', 0)"), "Mid: la posici\xF3n inicial debe ser 1 o mayor");
  EXPECT_EQ(ErrorDe(con, "SELECT InStr(0, 'a', 'a')"), "InStr: la posici\xF3n inicial debe ser 1 o mayor");
  // TOP n PERCENT is left unchanged by ReescribeTop, so the engine meets the word TOP itself. Only
  // the presence of some error is checked.
  EXPECT_NE(ErrorDe(con, "SELECT TOP 10 PERCENT Codigo FROM T#txt"), "(sin error)");
}

TEST(ReescribeTop, SoloElTopDelPrimerSelect) {
  const struct {
    const char* sql;
    const char* esperado;
  } casos[] = {
      {"SELECT TOP 5 a FROM t", "SELECT a FROM t LIMIT 5"},
      {"SELECT DISTINCT TOP 5 a FROM t ORDER BY a;", "SELECT DISTINCT a FROM t ORDER BY a LIMIT 5;"},
      {"SELECT ALL TOP 5 a FROM t", "SELECT ALL a FROM t LIMIT 5"},
      {"SELECT TOP 5 a FROM t -- fin\n", "SELECT a FROM t LIMIT 5 -- fin\n"},
      {"SELECT TOP 5", "SELECT  LIMIT 5"},
      {"SELECT top FROM t", "SELECT top FROM t"},
      {"SELECT [TOP 5] FROM t", "SELECT [TOP 5] FROM t"},
      {"SELECT 'x' FROM t WHERE a = 'SELECT TOP 5'", "SELECT 'x' FROM t WHERE a = 'SELECT TOP 5'"},
      {"SELECT \"TOP\" 5 FROM t", "SELECT \"TOP\" 5 FROM t"},
      {"SELECT TOP x FROM t", "SELECT TOP x FROM t"},
      {"SELECT TOP 5 PERCENT a FROM t", "SELECT TOP 5 PERCENT a FROM t"},
      {"WITH c AS (SELECT TOP 5 a FROM t) SELECT * FROM c",
       "WITH c AS (SELECT TOP 5 a FROM t) SELECT * FROM c"},
      {"SELECT a FROM (SELECT TOP 5 a FROM t)", "SELECT a FROM (SELECT TOP 5 a FROM t)"},
      {"", ""},
  };
  // A leading TOP n becomes LIMIT n at the end, placed before a final ";" or line comment. "SELECT
  // TOP 5" gives "SELECT  LIMIT 5" with the two spaces kept. TOP inside quotes, brackets,
  // subqueries or after WITH stays as it is.
  for (const auto& c : casos) EXPECT_EQ(ReescribeTop(c.sql), c.esperado) << c.sql;
}

TEST(NombresDeFunciones, LeftYRightComoFunciones) {
  // Only Left and Right followed by "(" are quoted, with the space before the parenthesis allowed,
  // so LEFT JOIN keeps its meaning. Strings, bracketed names, quoted names and comments are
  // untouched.
  EXPECT_EQ(NombresDeFunciones("SELECT Left(a, 2), RIGHT (b, 1) FROM t LEFT JOIN u ON Left(x,1)=1"),
            "SELECT \"Left\"(a, 2), \"RIGHT\" (b, 1) FROM t LEFT JOIN u ON \"Left\"(x,1)=1");
  EXPECT_EQ(NombresDeFunciones("SELECT 'Left(' , [Left](x), \"Right\"(y) -- Left(\n"),
            "SELECT 'Left(' , [Left](x), \"Right\"(y) -- Left(\n");
}

// A statement that never ends stops soon after Interrumpe from another thread; the connection
// works again after Reanuda.
TEST_F(Funciones, InterrumpeUnaSentenciaSinFin) {
  Conexion con(CadenaConexion(d.Ruta()));
  std::string error;
  // The recursive CTE has no end condition, so the statement runs until it is interrupted. The
  // thread writes error by reference, and it is read only after join.
  std::thread t([&] {
    error = ErrorDe(
        con, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n, T#txt");
  });
  // The pause gives the statement time to start running before Interrumpe is called from this
  // thread.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  con.Interrumpe();
  t.join();
  EXPECT_EQ(error, "interrupted");
  // The connection stays marked as interrupted until Reanuda is called. The two queries after it
  // show that both Celdas and CuentaFilas work again.
  EXPECT_TRUE(con.Interrumpida());
  con.Reanuda();
  EXPECT_EQ(Celdas(con, "SELECT count(*) FROM T#txt"), "4");
  EXPECT_EQ(CuentaFilas(con, "SELECT * FROM T#txt"), 4u);
}

}  // namespace
}  // namespace conv
