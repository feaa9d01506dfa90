#include "converter/consulta/exportacion.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <system_error>

#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/core/lector_lineas_bloques.h"
#include "shared/tests/prueba_util.h"

namespace conv {
namespace {

// Two rows with accents, a character Windows-1252 lacks, ";", '"', a line break and NULLs.
const char kSql[] =
    "SELECT 'Jos\xC3\xA9' AS Nombre, 1234.5 AS Importe, NULL AS Nada, 'a;b\"c' AS [Texto;raro], 3 AS Entero "
    "UNION ALL SELECT '\xE2\x82\xAC \xCE\xA9', -0.1, 'x', 'l\xC3\xADnea1' || char(13, 10) || "
    "'l\xC3\xADnea2', NULL";

// "N.txt" in "d" holding "datos" (an empty first line, then CR LF lines), described as a Double
// column "Num" "anchoNum" bytes wide and a Char column "Texto" 12 wide; its data lines.
std::vector<std::string_view> FicheroN(const prueba::CarpetaTemporal& d, const std::string& datos,
                                       int anchoNum) {
  uf::EscribeFichero(d / "N.txt", datos);
  uf::EscribeFichero(d / "Schema.ini",
                     "[N.txt]\r\nFormat=FixedLength\r\nCharacterSet=OEM\r\nCol1=\"Num\" Double Width " +
                         std::to_string(anchoNum) + "\r\nCol2=\"Texto\" Char Width 12\r\n");
  std::vector<std::string_view> lineas;
  for (size_t i = 2, j; i < datos.size(); i = j + 2) {
    j = datos.find("\r\n", i);
    lineas.push_back(std::string_view(datos).substr(i, j - i));
  }
  return lineas;
}

TEST(Salida, SylkByteAByte) {
  prueba::CarpetaTemporal d;
  Conexion con(CadenaConexion(d.Ruta()));
  Consulta q(con, kSql);
  const std::string esperado =
      "ID;PCALCOOO32\r\n"
      "C;Y1;X1;K\"Nombre\"\r\n"
      "C;Y1;X2;K\"Importe\"\r\n"
      "C;Y1;X3;K\"Nada\"\r\n"
      "C;Y1;X4;K\"Texto;;raro\"\r\n"
      "C;Y1;X5;K\"Entero\"\r\n"
      "C;Y2;X1;K\"Jos\xE9\"\r\n"
      "C;Y2;X2;K1234.5\r\n"
      "C;Y2;X4;K\"a;;b\"c\"\r\n"
      "C;Y2;X5;K3\r\n"
      "C;Y3;X1;K\"\x80 ?\"\r\n"
      "C;Y3;X2;K-0.1\r\n"
      "C;Y3;X3;K\"x\"\r\n"
      "C;Y3;X4;K\"l\xEDnea1  l\xEDnea2\"\r\n"
      "E\r\n";
  EscribeSylk(q, d / "a.xls");
  EXPECT_EQ(uf::LeeFichero(d / "a.xls"), esperado);
  // Exporting again replaces the file; the cursor is read from its first row each time.
  EscribeSylk(q, d / "a.xls");
  EXPECT_EQ(uf::LeeFichero(d / "a.xls"), esperado);
}

TEST(Salida, SylkNoSePuedeCrear) {
  prueba::CarpetaTemporal d;
  Conexion con(CadenaConexion(d.Ruta()));
  Consulta q(con, "SELECT 1");
  try {
    EscribeSylk(q, d / "no/a.xls");
    ADD_FAILURE() << "sin error";
  } catch (const uf::ErrorSistema& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + d / "no/a.xls");
  }
}

TEST(Salida, Csv) {
  prueba::CarpetaTemporal d;
  Conexion con(CadenaConexion(d.Ruta()));
  struct Caso {
    const char* nombre;
    std::string sql;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {"textos, nulos y comillas", kSql,
       "Nombre,Importe,Nada,Texto;raro,Entero\r\n"
       "Jos\xC3\xA9,1234.5,,\"a;b\"\"c\",3\r\n"
       "\xE2\x82\xAC \xCE\xA9,-0.1,x,\"l\xC3\xADnea1\r\nl\xC3\xADnea2\",\r\n"},
      {"numeros en su forma exacta mas corta",
       "SELECT 0.1 + 0.2 AS a, 1e20 AS b, 9007199254740993 AS c, 100.0 AS d, -0.0 AS e, 'x,y' AS f, 1e6 AS "
       "g, "
       "1e21 AS h, 1e-7 AS i, 1.5e-8 AS j, -2500000.25 AS k",
       "a,b,c,d,e,f,g,h,i,j,k\r\n0.30000000000000004,100000000000000000000,9007199254740993,100,-0,\"x,y\","
       "1000000,1e+21,0.0000001,1.5e-08,-2500000.25\r\n"},
      {"un fichero que empieza por ID se entrecomilla", "SELECT 'ID' AS ID, 'ID' AS id2",
       "\"ID\",id2\r\nID,ID\r\n"},
      {"sin filas", "SELECT 1 AS uno WHERE 0", "uno\r\n"},
  };
  for (const auto& c : casos) {
    Consulta q(con, c.sql);
    std::ostringstream out;
    EscribeCsv(q, out);
    EXPECT_EQ(out.str(), c.esperado) << c.nombre;
  }
}

// The direct writer of the command line writes numbers from their digits as written: it must give
// the very bytes of the general way (and of the engine) for any field.
TEST(Salida, CsvDirectoIgualQueElGeneral) {
  prueba::CarpetaTemporal d;
  const std::vector<std::string> fijos = {"0",
                                          "-0",
                                          "+0,000",
                                          "007",
                                          "1234,50",
                                          "-1234,5",
                                          ",5",
                                          "5,",
                                          "0,00000001",
                                          "0,0000001",
                                          "0,000000123",
                                          "999999999999999",
                                          "9999999999999999",
                                          "1 234,56",
                                          "123456789012345678901",
                                          "1000000000000000000000",
                                          "12,3456789012345",
                                          "abc",
                                          "1.234,56",
                                          "5-",
                                          "--5",
                                          "",
                                          "   ",
                                          "0,10",
                                          "100",
                                          "5.853,77",
                                          "-1.000,00",
                                          "1.234.567,8",
                                          "1.234",
                                          "+ 12.345 ,5",
                                          "1.23",
                                          "0.123",
                                          "1.2345,6",
                                          "999.999.999.999.999,9",
                                          "1.234.567.890.123.456,78",
                                          "00000000",
                                          "00000001",
                                          "12345678",
                                          "000000000",
                                          "0000000000000000",
                                          "0000000000000010",
                                          "0123456789012345",
                                          "1234567890123456",
                                          "1234567890123a56",
                                          "12345678901234567",
                                          "0000000000000000012",
                                          "1",
                                          "0000000",
                                          "0000010",
                                          "1234567",
                                          "000001x",
                                          "7 7"};
  std::mt19937 azar(5);
  const char cifras[] = "0123456789 ,-+x.";
  std::string datos = "\r\n";
  std::vector<std::string> piezas = fijos;
  for (int i = 0; i < 20000; ++i) {
    std::string p;
    const int n = static_cast<int>(azar() % 14);
    for (int k = 0; k < n; ++k) p += cifras[azar() % (azar() % 4 == 0 ? 16 : 10)];
    piezas.push_back(p);
    // And amounts grouped in thousands, some of them spoilt.
    std::string g = std::to_string(azar() % 999 + 1);
    for (int k = static_cast<int>(azar() % 5); k > 0; --k)
      g += "." + std::to_string(1000 + azar() % 1000).substr(1);
    if (azar() % 2) g += "," + std::to_string(azar() % 100);
    if (azar() % 5 == 0) g.insert(azar() % g.size(), azar() % 2 ? "." : "0");
    piezas.push_back((azar() % 3 == 0 ? "-" : "") + g);
  }
  for (size_t i = 0; i < piezas.size(); ++i) {
    std::string a = piezas[i], b = i % 3 ? "Jos\x82, \"x\"" : "plain";
    a.resize(24, ' ');
    b.resize(12, ' ');
    datos += a + b + "\r\n";
  }
  const std::vector<std::string_view> lineas = FicheroN(d, datos, 24);
  LecturaDirecta tabla(LeeDefinicion(d.Ruta(), "N.txt"), lineas);
  std::ostringstream directo, general, motor;
  EscribeCsvDirecto(tabla, directo);
  EscribeCsv(tabla, general);
  Conexion con(CadenaConexion(d.Ruta()));
  Consulta q(con, "SELECT * FROM N#txt");
  EscribeCsv(q, motor);
  EXPECT_EQ(directo.str(), general.str());
  EXPECT_EQ(directo.str(), motor.str());
  EXPECT_NE(directo.str().find("\r\n1e-08,"), std::string::npos);
  EXPECT_NE(directo.str().find("\r\n-1000,"), std::string::npos);
  EXPECT_NE(directo.str().find("\r\n1234567.8,"), std::string::npos);
  EXPECT_NE(directo.str().find("\r\n0.0000001,"), std::string::npos);
}

// Batches and threads: a table many batches long, in batches of every size down to one line and on
// any number of threads, gives the bytes of the one-row-at-a-time writer.
TEST(Salida, CsvDirectoEnLotesYHilos) {
  prueba::CarpetaTemporal d;
  std::mt19937 azar(11);
  const char* const textos[] = {"Jos\x82", "a,b", "\"cita\"", "", "N\xA5O\xD1O", "plain", "  x  "};
  std::string datos = "\r\n";
  std::vector<std::string> filas;
  for (int i = 0; i < 30000; ++i) {
    std::string a = std::to_string(azar() % 100000) + "," + std::to_string(azar() % 100);
    if (azar() % 50 == 0) a = azar() % 2 ? "12.34" : "abc";  // not numbers: counted
    std::string b = textos[azar() % 7];
    a.resize(12, ' ');
    b.resize(10, ' ');
    // Lines of every length: some end before the second column, some run past it.
    std::string linea = a + b + std::string(azar() % 3, 'z');
    linea.resize(azar() % 8 == 0 ? azar() % 16 : linea.size());
    filas.push_back(linea);
  }
  std::vector<std::string_view> lineas(filas.begin(), filas.end());
  uf::EscribeFichero(d / "N.txt", datos);
  uf::EscribeFichero(d / "Schema.ini",
                     "[N.txt]\r\nFormat=FixedLength\r\nCharacterSet=OEM\r\n"
                     "Col1=\"Num\" Double Width 12\r\nCol2=\"Texto\" Char Width 10\r\n"
                     "Col3=\"Resto\" Char Width 3\r\n");
  LecturaDirecta tabla(LeeDefinicion(d.Ruta(), "N.txt"), lineas);
  std::ostringstream general;
  EscribeCsv(tabla, general);
  ASSERT_GT(general.str().size(), 400000u);
  ASSERT_GT(CuentaNoNumericos(tabla.Definicion(), lineas)[0], 100u);
  for (const RepartoCsv reparto : {RepartoCsv{1, 1}, RepartoCsv{2, 1}, RepartoCsv{3, 100},
                                   RepartoCsv{8, 4096}, RepartoCsv{2, 1 << 20}, RepartoCsv{}}) {
    std::ostringstream directo;
    const auto cuentas = EscribeCsvDirecto(tabla, directo, reparto);
    EXPECT_EQ(directo.str(), general.str()) << reparto.hilos << " threads, batches of " << reparto.bytesLote;
    EXPECT_EQ(cuentas, CuentaNoNumericos(tabla.Definicion(), lineas)) << reparto.hilos << " threads";
  }
  // The same rows read back from the file, in blocks far smaller than the table and breaks of
  // every kind: the same bytes.
  const char* const saltos[] = {"\r\n", "\n", "\r"};
  datos = "cabecera\r\n";
  for (size_t k = 0; k < filas.size(); ++k) datos += filas[k] + saltos[k % 3];
  uf::EscribeFichero(d / "N.txt", datos);
  for (const size_t bloque : {size_t{1}, size_t{7}, size_t{4096}, size_t{256} << 10}) {
    LecturaDirecta deFichero(LeeDefinicion(d.Ruta(), "N.txt"), true, bloque);
    for (const RepartoCsv reparto : {RepartoCsv{2, 1}, RepartoCsv{3, 5000}, RepartoCsv{},
                                     RepartoCsv{3, 5000, 32}, RepartoCsv{3, 5000, 16}}) {
      std::ostringstream directo;
      const auto cuentas = EscribeCsvDirecto(deFichero, directo, reparto);
      EXPECT_EQ(directo.str(), general.str())
          << "blocks of " << bloque << ", batches of " << reparto.bytesLote;
      EXPECT_EQ(cuentas, CuentaNoNumericos(tabla.Definicion(), lineas)) << "blocks of " << bloque;
    }
  }
}

// Read from the file in pieces that end after a line break: whatever breaks the file holds (lone CR
// only, LF CR, CR LF split between reads), lines many times longer than a batch and a block, a
// NUL that ends the text, a last line without a break. Each file, on any number of threads and in
// batches and blocks of every size, gives the bytes of the general writer over the same lines
// cut in memory by the shared rules.
TEST(Salida, CsvDirectoDeFicheroEnTrozos) {
  prueba::CarpetaTemporal d;
  uf::EscribeFichero(d / "Schema.ini",
                     "[T.txt]\r\nFormat=FixedLength\r\nCharacterSet=OEM\r\n"
                     "Col1=\"Num\" Double Width 6\r\nCol2=\"Texto\" Char Width 9\r\n");
  std::mt19937 azar(31);
  auto lineas = [&](int n, const char* const* saltos, size_t nSaltos) {
    const char* const textos[] = {"Jos\x82", "a,b", "\"c\"", "", "12", "x y"};
    std::string t;
    for (int i = 0; i < n; ++i) {
      std::string a = std::to_string(azar() % 10000);
      a.resize(6, ' ');
      t += a + textos[azar() % 6];
      if (azar() % 40 == 0) t += std::string(20000 + azar() % 5000, azar() % 2 ? 'w' : ' ');
      t += saltos[azar() % nSaltos];
    }
    return t;
  };
  const char* const crlf[] = {"\r\n"};
  const char* const cr[] = {"\r"};
  const char* const mezcla[] = {"\r\n", "\n", "\r", "\n\r", "\r\r\n"};
  const std::string conNul = lineas(800, mezcla, 5);
  const std::string casos[] = {
      "\r\n" + lineas(3000, crlf, 1),
      "cabecera\r" + lineas(3000, cr, 1),
      "cabecera\n" + lineas(3000, mezcla, 5) + "sin salto final",
      "\r\n" + conNul.substr(0, conNul.size() / 2) + std::string(1, '\0') + conNul.substr(conNul.size() / 2),
      "\r\n" + lineas(5, crlf, 1) + std::string(1, '\0') + std::string(300000, 'z'),
      std::string(70000, 'h') + "\r\n" + lineas(50, cr, 1),
      "solo la cabecera",
      "",
  };
  for (size_t caso = 0; caso < std::size(casos); ++caso) {
    uf::EscribeFichero(d / "T.txt", casos[caso]);
    std::vector<std::string_view> enMemoria;
    uf::LectorLineasBloques::DeTexto(casos[caso]).Recorre([&](std::string_view l) {
      enMemoria.push_back(l);
    });
    if (!enMemoria.empty()) enMemoria.erase(enMemoria.begin());
    LecturaDirecta tabla(LeeDefinicion(d.Ruta(), "T.txt"), enMemoria);
    std::ostringstream general;
    EscribeCsv(tabla, general);
    const auto cuentas = CuentaNoNumericos(tabla.Definicion(), enMemoria);
    for (const size_t bloque : {size_t{3}, size_t{4096}, size_t{256} << 10}) {
      LecturaDirecta deFichero(LeeDefinicion(d.Ruta(), "T.txt"), true, bloque);
      for (const RepartoCsv reparto : {RepartoCsv{1, 1}, RepartoCsv{2, 1000}, RepartoCsv{3, 20000},
                                       RepartoCsv{}, RepartoCsv{2, 1000, 32}, RepartoCsv{2, 1000, 16}}) {
        if (bloque == 3 && reparto.bytesLote > 1000) continue;  // a few reads of 3 bytes are enough
        std::ostringstream directo;
        EXPECT_EQ(EscribeCsvDirecto(deFichero, directo, reparto), cuentas) << "case " << caso;
        EXPECT_TRUE(directo.str() == general.str())
            << "case " << caso << ", blocks of " << bloque << ", " << reparto.hilos << " threads, batches of "
            << reparto.bytesLote;
      }
    }
  }
}

// Wide lines cut into columns of every width, at every offset from the byte-map words, with blanks,
// tabs, commas, quotes and accents anywhere in them: the direct writer's bytes are the general
// writer's, and both count the same values that are not numbers.
TEST(Salida, CsvDirectoLineasAnchas) {
  prueba::CarpetaTemporal d;
  std::mt19937 azar(23);
  // Besides the bytes that matter, their neighbours: bytes that share the low or the high half
  // of one of them.
  const char bytes[] = "  \t,\"aZ09.-\x82\xA5\xC4)*<\f\x02\x0b\x19\x89\x8A\x8D\xA0\xA2\xAC\xFF";
  const char cifras[] = "0123456789  ,.-";
  std::vector<int> anchos;
  for (int total = 0; total < 420;) {
    const int a = 1 + static_cast<int>(azar() % 70);
    anchos.push_back(a);
    total += a;
  }
  std::string seccion = "[A.txt]\r\nFormat=FixedLength\r\nCharacterSet=OEM\r\n";
  for (size_t k = 0; k < anchos.size(); ++k)
    seccion += "Col" + std::to_string(k + 1) + "=\"C" + std::to_string(k + 1) + "\" " +
               (k % 3 == 1 ? "Double" : "Char") + " Width " + std::to_string(anchos[k]) + "\r\n";
  uf::EscribeFichero(d / "A.txt", "\r\n");
  uf::EscribeFichero(d / "Schema.ini", seccion);
  std::vector<std::string> filas;
  for (int i = 0; i < 3000; ++i) {
    std::string l;
    const size_t largo = azar() % 440;
    const bool numeros = azar() % 2;
    while (l.size() < largo) {
      const int modo = static_cast<int>(azar() % 4);
      if (modo == 0)
        l += std::string(azar() % 80, ' ');  // long blank runs across words
      else if (modo == 1 && numeros)
        l += cifras[azar() % (sizeof cifras - 1)];
      else
        l += bytes[azar() % (sizeof bytes - 1)];
    }
    filas.push_back(l.substr(0, largo));
  }
  std::vector<std::string_view> lineas(filas.begin(), filas.end());
  LecturaDirecta tabla(LeeDefinicion(d.Ruta(), "A.txt"), lineas);
  std::ostringstream general, directo;
  EscribeCsv(tabla, general);
  const auto cuentas = EscribeCsvDirecto(tabla, directo, RepartoCsv{2, 4096});
  EXPECT_EQ(directo.str(), general.str());
  EXPECT_EQ(cuentas, CuentaNoNumericos(tabla.Definicion(), lineas));
  // The same rows read back from the file, with breaks of every kind, in pieces of one line up to
  // many lines: each line's end found as its maps are made, whatever its length, with the piece
  // ending anywhere in a block of sixteen bytes.
  const char* const saltos[] = {"\r\n", "\n", "\r"};
  std::string datos = "cabecera\r\n";
  for (size_t k = 0; k < filas.size(); ++k) datos += filas[k] + saltos[k % 3];
  uf::EscribeFichero(d / "A.txt", datos);
  ASSERT_GT(datos.size(), 600000u);
  for (const size_t bloque : {size_t{5}, size_t{4096}, size_t{256} << 10}) {
    LecturaDirecta deFichero(LeeDefinicion(d.Ruta(), "A.txt"), true, bloque);
    // The last two, with the bytes looked at 32 and 16 at a time even where more can be.
    for (const RepartoCsv reparto : {RepartoCsv{1, 1}, RepartoCsv{2, 3000}, RepartoCsv{},
                                     RepartoCsv{2, 3000, 32}, RepartoCsv{2, 3000, 16}}) {
      if (bloque == 5 && reparto.bytesLote > 1) continue;  // reads of 5 bytes once are enough
      std::ostringstream deTrozos;
      EXPECT_EQ(EscribeCsvDirecto(deFichero, deTrozos, reparto), cuentas) << "blocks of " << bloque;
      EXPECT_TRUE(deTrozos.str() == general.str())
          << "blocks of " << bloque << ", " << reparto.hilos << " threads, batches of " << reparto.bytesLote;
    }
  }
}

// Numeric columns of one to nine positions side by side, filled with digits (a few blanks, zeros and
// other bytes among them), on lines of every length: short whole numbers are read as a word of the
// line's bytes, so those that end the line, with the digits of the column before them in the
// same word, must still be read alone.
TEST(Salida, CsvDirectoCifrasJuntas) {
  prueba::CarpetaTemporal d;
  std::string seccion = "[C.txt]\r\nFormat=FixedLength\r\nCharacterSet=OEM\r\n";
  for (int k = 1; k <= 9; ++k)
    seccion += "Col" + std::to_string(k) + "=\"C" + std::to_string(k) + "\" Double Width " +
               std::to_string(k) + "\r\n";
  uf::EscribeFichero(d / "C.txt", "\r\n");
  uf::EscribeFichero(d / "Schema.ini", seccion);
  std::mt19937 azar(41);
  const char bytes[] = "0123456789000 x,";
  std::vector<std::string> filas;
  for (int i = 0; i < 20000; ++i) {
    std::string l(azar() % 50, ' ');
    for (char& c : l) c = bytes[azar() % (azar() % 8 == 0 ? 16 : 10)];
    filas.push_back(l);
  }
  std::vector<std::string_view> lineas(filas.begin(), filas.end());
  LecturaDirecta tabla(LeeDefinicion(d.Ruta(), "C.txt"), lineas);
  std::ostringstream general, directo;
  EscribeCsv(tabla, general);
  const auto cuentas = EscribeCsvDirecto(tabla, directo, RepartoCsv{2, 4096});
  EXPECT_TRUE(directo.str() == general.str());
  EXPECT_EQ(cuentas, CuentaNoNumericos(tabla.Definicion(), lineas));
}

// Where the system gives no second thread, the direct writer formats every block itself: the same
// bytes, over many times its block of lines.
TEST(Salida, CsvDirectoSinHilos) {
  prueba::CarpetaTemporal d;
  std::string datos = "\r\n";
  for (int i = 0; i < 100003; ++i) {
    std::string a = std::to_string(i % 977) + "," + std::to_string(i % 100),
                b = i % 5 ? "Jos\x82, \"x\"" : "plain";
    a.resize(12, ' ');
    b.resize(12, ' ');
    datos += a + b + "\r\n";
  }
  const std::vector<std::string_view> lineas = FicheroN(d, datos, 12);
  LecturaDirecta tabla(LeeDefinicion(d.Ruta(), "N.txt"), lineas);
  std::ostringstream conHilos, sinHilos, general;
  EscribeCsvDirecto(tabla, conHilos);
  const LanzaHilo antes = LanzadorDeHilos();
  LanzadorDeHilos() = [](std::function<void()>) -> std::future<void> {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  try {
    EscribeCsvDirecto(tabla, sinHilos);
  } catch (const std::system_error& e) {
    ADD_FAILURE() << e.what();
  }
  LanzadorDeHilos() = antes;
  EscribeCsv(tabla, general);
  EXPECT_TRUE(conHilos.str() == general.str());
  EXPECT_TRUE(sinHilos.str() == general.str());
}

// A row of a single empty or NULL field is a record of its own: '""', never an empty line that
// a CSV reader would skip; through the engine and straight from the lines alike.
TEST(Salida, FilaDeUnCampoVacio) {
  prueba::CarpetaTemporal d;
  const std::string datos = "\r\nA\r\n   \r\n\r\nB\r\n";
  uf::EscribeFichero(d / "U.txt", datos);
  uf::EscribeFichero(d / "Schema.ini", "[U.txt]\r\nFormat=FixedLength\r\nCol1=\"Letra\" Char Width 3\r\n");
  const std::string esperado = "Letra\r\nA\r\n\"\"\r\n\"\"\r\nB\r\n";
  const std::vector<std::string_view> lineas = {"A", "   ", "", "B"};
  LecturaDirecta tabla(LeeDefinicion(d.Ruta(), "U.txt"), lineas);
  std::ostringstream directo, general, motor, texto;
  EscribeCsvDirecto(tabla, directo);
  EscribeCsv(tabla, general);
  Conexion con(CadenaConexion(d.Ruta()));
  Consulta q(con, "SELECT * FROM U#txt");
  EscribeCsv(q, motor);
  EXPECT_EQ(directo.str(), esperado);
  EXPECT_EQ(general.str(), esperado);
  EXPECT_EQ(motor.str(), esperado);
  Consulta vacios(con, "SELECT '' AS \"\" UNION ALL SELECT NULL");
  EscribeCsv(vacios, texto);
  EXPECT_EQ(texto.str(), "\"\"\r\n\"\"\r\n\"\"\r\n");
  // Two fields are never an empty line: "," stays as it was.
  Consulta dos(con, "SELECT NULL AS a, NULL AS b");
  std::ostringstream par;
  EscribeCsv(dos, par);
  EXPECT_EQ(par.str(), "a,b\r\n,\r\n");
}

}  // namespace
}  // namespace conv
