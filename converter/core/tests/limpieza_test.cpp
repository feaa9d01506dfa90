/*
 * Tests the listing cleaner from raw bytes to cleaned file. LineasListado splits the bytes into
 * lines, LimpiaContenido drops page headers, rulings and filtered lines and finds column
 * boundaries and numeric flags, EscribeLimpio writes the kept lines, and LimpiaAFichero does the
 * same cleaning while streaming the file in blocks. Most tests walk a table of cases and tag each
 * failure with the case's name. The streaming tests use the file written by the in-memory load as
 * their reference, so the two paths must agree byte for byte.
 */
#include "converter/core/limpieza.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "converter/core/columnas.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/tests/prueba_util.h"

namespace conv {
namespace {

using V = std::vector<std::string>;

// The spooler's 8 bytes that every real listing starts with; the reader skips them.
const std::string kPrefijo = "\x1B@PRN001";

// Builds a listing as the spooler writes it: the 8-byte prefix, then each line followed by CRLF,
// so {a, b} gives 8 + 3 + 3 = 14 bytes.
std::string Listado(const V& lineas) {
  std::string s = kPrefijo;
  for (const auto& l : lineas) s += l + "\r\n";
  return s;
}

// The cleaned lines after the first, always empty, one.
V Datos(const ListadoLimpio& r) {
  EXPECT_FALSE(r.lineas.empty());
  EXPECT_TRUE(r.lineas.empty() || r.lineas[0].empty());
  // An empty result yields no lines instead of a range starting past the end, so a broken result
  // fails the expectations above rather than crashing the test.
  return r.lineas.empty() ? V{} : V(r.lineas.begin() + 1, r.lineas.end());
}

// The 8-byte skip applies only from 20 bytes on: 19 bytes are read whole, while 20 lose their
// first 8 even when those are plain text. CR, LF and CRLF each end a line, but LF followed by CR
// is two breaks with an empty line between. A NUL ends the text where it stands, so do, NUL, s
// keeps do and nothing after it; a NUL inside the skipped 8 bytes has no effect.
TEST(LineasListado, LecturaYCortes) {
  // Cases holding a NUL give the string its length, since a C string would stop at the NUL; each
  // PREFIJO! is exactly the 8 bytes that get skipped.
  const struct {
    const char* nombre;
    std::string datos;
    V esperado;
  } casos[] = {
      {"short file read from its first byte", "ab\r\ncd\r\n", V{"ab", "cd"}},
      {"19 bytes still whole", std::string(17, 'x') + "\r\n", V{std::string(17, 'x')}},
      {"20 bytes lose 8, even ordinary text", "12345678abcdefghij\r\n", V{"abcdefghij"}},
      {"LF", "PREFIJO!uno\ndos\ntres", V{"uno", "dos", "tres"}},
      {"CRLF", "PREFIJO!uno\r\ndos\r\ntres\r\n", V{"uno", "dos", "tres"}},
      {"lone CR", "PREFIJO!uno\rdos\rtres\r", V{"uno", "dos", "tres"}},
      {"LF CR is two breaks", "PREFIJO!uno\n\rdos xxxxxx", V{"uno", "", "dos xxxxxx"}},
      {"empty lines kept", "PREFIJO!uno\r\n\r\n\r\ndos", V{"uno", "", "", "dos"}},
      {"NUL ends the text", std::string("PREFIJO!uno\r\ndo\0s\r\ntres\r\n", 26), V{"uno", "do"}},
      {"NUL right after a break", std::string("PREFIJO!uno\r\n\0dos\r\ntres\r\n", 25), V{"uno"}},
      {"NUL after a lone CR", std::string("PREFIJO!uno\r\0\ndos\r\ntres\r\n", 25), V{"uno"}},
      {"NUL first", std::string("PREFIJO!\0uno\r\ndos\r\ntres\r\n", 24), V{}},
      {"NUL in the skipped prefix is skipped", std::string("PRE\0IJO!uno\r\ndos\r\ntres", 23),
       V{"uno", "dos", "tres"}},
      {"form feed and tab are ordinary", "PREFIJO!\funo\tdos\r\ntres....", V{"\funo\tdos", "tres...."}},
      {"empty content", "", V{}},
  };
  for (const auto& c : casos) {
    // The result is copied into a vector of strings so it compares directly with the expected
    // lines.
    const auto lineas = LineasListado(c.datos);
    EXPECT_EQ(V(lineas.begin(), lineas.end()), c.esperado) << c.nombre;
  }
}

// LineaCabecera is the line between the first two ruling lines, and every copy of it is dropped
// wherever it stands. A line holding Pag.- starts a page header that is dropped through the next
// ruling starting with a hyphen; a ruling that starts with blanks ends the header but is kept.
// With a single ruling line the title is empty and an empty line ends the header.
TEST(LimpiaContenido, FiltrosYCabeceraDePagina) {
  const std::string titulo = "Codigo  Nombre        Importe";
  const struct {
    const char* nombre;
    V listado;
    std::string cabecera;
    V esperado;
  } casos[] = {
      {"hyphen rulings, page header dropped up to the title copy",
       V{"EMPRESA DEMO                 Pag.-   1", "-----------------------------", titulo,
         "-----------------------------", "0001    ANA              12,50", "0002    LUIS            100,00",
         "\f", "EMPRESA DEMO                 Pag.-   2", "Listado de ventas", "-----------------------------",
         titulo, "-----------------------------", "0003    EVA                1,00"},
       titulo,
       V{"0001    ANA              12,50", "0002    LUIS            100,00",
         "0003    EVA                1,00"}},
      {"box-drawing rulings",
       V{"  Pag.-1", "\xC4\xC4\xC4\xC4\xC4\xC4", "COD NOMBRE", "\xC4\xC4\xC4\xC4\xC4\xC4", "1   P\x82REZ",
         "  Pag.-2", "otra cabecera", "\xC4\xC4\xC4\xC4\xC4\xC4", "COD NOMBRE", "\xC4\xC4\xC4\xC4\xC4\xC4",
         "2   N\xA4"
         "EZ"},
       "COD NOMBRE",
       V{"1   P\x82REZ",
         "2   N\xA4"
         "EZ"}},
      {"indented Pag.- drops lines up to the next ruling line",
       V{"-------", "TITULO", "-------", "dato 1", "        Pag.-  7", "cabecera suelta", "otra", "-------",
         "dato 2"},
       "TITULO", V{"dato 1", "dato 2"}},
      {"a ruling line not starting with a hyphen ends the header and stays",
       V{"-------", "TITULO", "-------", "dato 1", "Pag.- 2", "basura", "  -----", "dato 2"}, "TITULO",
       V{"dato 1", "  -----", "dato 2"}},
      {"Desde and Familia: lines dropped, Desde inside a line kept",
       V{"-------", "T", "-------", "  Desde 01/01 hasta 31/01", "Familia: 12", "\tFamilia: 13",
         "Ventas Desde enero", "Desdemona"},
       "T", V{"Ventas Desde enero"}},
      {"form feed lines dropped", V{"-------", "T", "-------", "\fdato", "dato"}, "T", V{"dato"}},
      {"blank-only line kept", V{"-------", "T", "-------", "uno", "     ", "dos"}, "T",
       V{"uno", "     ", "dos"}},
      {"one ruling line: empty title, an empty line ends the page header",
       V{"-------", "Pag.- 1", "cabecera", "sigue cabecera", "", "dato 1", "dato 2"}, "",
       V{"dato 1", "dato 2"}},
      {"no ruling line at all: every line judged alone", V{"uno", "", "-dos", "tres"}, "", V{"uno", "tres"}},
      {"every copy of the title line dropped, wherever it stands",
       V{"TITULO", "-------", "TITULO", "-------", "dato", "TITULO", "dato"}, "TITULO", V{"dato", "dato"}},
      {"lines shorter than 5 are no ruling lines", V{"  ---", "T", "xx---", "d", "xx--"}, "T",
       V{"  ---", "xx---", "d", "xx--"}},
  };
  for (const auto& c : casos) {
    // Only the cleaned file's name comes from the path; the content is the string, so nothing is
    // read from disk.
    const ListadoLimpio r = LimpiaContenido(Listado(c.listado), "/tmp/x.LST");
    // Other cases show more dropped lines: those whose first non-blank text is Desde (Desdemona
    // included) or Familia:, those starting with a form feed, and empty ones. Blank-only lines and
    // ruling-like lines shorter than 5 are kept.
    EXPECT_EQ(r.LineaCabecera, c.cabecera) << c.nombre;
    EXPECT_EQ(Datos(r), c.esperado) << c.nombre;
  }
}

// Boundaries fall at the end of each blank run shared by every data line, and positions past a
// line's end count as blank. In AB  123 and CD   45, positions 3 and 4 are blank in both, so a
// boundary sits at 4. The last boundary is 1500, or the longest line's length when that is
// greater. Numeric flags follow the first data line: a column blank there stays numeric even if a
// later line holds letters, and a thousands dot or a minus sign makes it text.
TEST(LimpiaContenido, Columnas) {
  // 1600 characters with no blank run past 1500 and leave a single column; justo puts a character
  // exactly at position 1500.
  const std::string largo = std::string(1600, 'x');
  const std::string justo = std::string(1499, ' ') + "z";
  const struct {
    const char* nombre;
    V datos;
    std::vector<int> limites;
    std::vector<bool> numericas;  // columns 1..n
  } casos[] = {
      {"AB/123 and CD/45", V{"AB  123", "CD   45"}, {0, 4, 1500}, {false, true}},
      {"1.234,56 is not numeric", V{"A 1.234,56"}, {0, 2, 1500}, {false, false}},
      {"1234,56 is numeric", V{"A 1234,56"}, {0, 2, 1500}, {false, true}},
      {"12 345 is numeric", V{"A 12 345", "B 123456"}, {0, 2, 1500}, {false, true}},
      {"-5 is not numeric", V{"A -5"}, {0, 2, 1500}, {false, false}},
      {"blank in the first data line stays numeric", V{"A    ", "B  xy"}, {0, 3, 1500}, {false, true}},
      {"left margin is a column of its own",
       V{"   AB  12", "   CD  34"},
       {0, 3, 7, 1500},
       {true, false, true}},
      {"blank-only lines change no flag",
       V{"AB 1", "                 x"},
       {0, 3, 17, 1500},
       {false, true, true}},
      {"a line reaching position 1500 keeps its last column", V{"a", justo}, {0, 1499, 1500}, {false, true}},
      {"lines longer than 1500 widen the range", V{"a  1", largo}, {0, 1600}, {false}},
  };
  for (const auto& c : casos) {
    // Ruling, title, ruling come first, so only the case's own lines are data.
    std::string texto = kPrefijo + "-------\r\nTITULO\r\n-------\r\n";
    for (const auto& d : c.datos) texto += d + "\r\n";
    const ListadoLimpio r = LimpiaContenido(texto, "x");
    EXPECT_EQ(r.LimiteColumna, c.limites) << c.nombre;
    // There is one flag per column plus an unused slot 0; asserted so the slice below never starts
    // past the end.
    ASSERT_EQ(r.Columnas() + 1, static_cast<int>(r.ColumnaNumerica.size())) << c.nombre;
    EXPECT_EQ(std::vector<bool>(r.ColumnaNumerica.begin() + 1, r.ColumnaNumerica.end()), c.numericas)
        << c.nombre;
  }
}

// With boundaries {0, 4, 1500}, column 1 starts at 1 and is 4 wide, and column 2 starts at 5 and
// is 1500 - 4 = 1496 wide.
TEST(LimpiaContenido, AnchosYTrozos) {
  const ListadoLimpio r = LimpiaContenido(Listado({"AB  123", "CD   45"}), "/d/VENTAS.LST");
  // The cleaned file is the listing's path with .txt appended.
  EXPECT_EQ(r.fichero, "/d/VENTAS.LST.txt");
  ASSERT_EQ(r.Columnas(), 2);
  EXPECT_EQ(r.Inicio(1), 1);
  EXPECT_EQ(r.Ancho(1), 4);
  EXPECT_EQ(r.Inicio(2), 5);
  EXPECT_EQ(r.Ancho(2), 1496);
  // lineas[2] is CD   45 because lineas[0] is the empty first line; column 1 takes positions 1 to
  // 4 and column 2 the rest. A line ending before a column's start gives an empty piece.
  EXPECT_EQ(TrozoColumna(r, r.lineas[2], 1), "CD  ");
  EXPECT_EQ(TrozoColumna(r, r.lineas[2], 2), " 45");
  EXPECT_EQ(TrozoColumna(r, "AB", 2), "");
}

// With no data line, whether from an empty file or one holding only the title block, there is one
// column up to 1500, flagged numeric, while slot 0 is false.
TEST(LimpiaContenido, SinDatosTodasNumericas) {
  for (const std::string& texto : {std::string(), kPrefijo + "-------\r\nA    B\r\n-------\r\n"}) {
    const ListadoLimpio r = LimpiaContenido(texto, "x");
    ASSERT_EQ(r.lineas.size(), 1u);
    EXPECT_EQ(r.LimiteColumna, (std::vector<int>{0, 1500}));
    EXPECT_EQ(r.ColumnaNumerica, (std::vector<bool>{false, true}));
  }
}

// The lines point into the result's own bytes, so the copy must still read them after r is
// destroyed at the end of the block.
TEST(LimpiaContenido, CopiaConservaLosDatos) {
  ListadoLimpio copia;
  {
    const ListadoLimpio r = LimpiaContenido(Listado({"primera linea", "segunda linea"}), "x");
    copia = r;
  }
  EXPECT_EQ(Datos(copia), (V{"primera linea", "segunda linea"}));
}

// The empty first line becomes a leading CRLF, each kept line ends in CRLF, and CP850 bytes pass
// through unchanged.
TEST(EscribeLimpio, CrlfTrasCadaLineaYBytesIntactos) {
  prueba::CarpetaTemporal dir;
  const std::string listado = dir / "MAYO.LIS";
  uf::EscribeFichero(listado, Listado({"-------", "T", "-------", "1 P\x82REZ",
                                       "2 \xA5"
                                       "O\xD1O",
                                       "Pag.- 2"}));
  // A longer old cleaned file checks that writing replaces it instead of leaving its tail behind.
  uf::EscribeFichero(listado + ".txt", "viejo contenido mucho mas largo que el nuevo");
  const ListadoLimpio r = LimpiaListado(listado);
  EscribeLimpio(r);
  EXPECT_EQ(uf::LeeFichero(dir / "MAYO.LIS.txt"), "\r\n1 P\x82REZ\r\n2 \xA5O\xD1O\r\n");
}

// Whatever breaks the listing uses, the cleaned file is a leading CRLF followed by the kept lines
// in order, each ending in CRLF.
TEST(EscribeLimpio, MismasLineasConCualquierCorte) {
  const struct {
    const char* nombre;
    std::string listado;
  } casos[] = {
      {"CRLF, dropped lines between kept ones", Listado({"-------", "T", "-------", "a 1", "b 2", "Pag.- 2",
                                                         "x", "-------", "T", "-------", "c 3", "d 4"})},
      {"LF only", kPrefijo + "-------\nT\n-------\na 1\nb 2\nPag.- 2\nx\n-------\nc 3\n"},
      {"lone CR", kPrefijo + "-------\rT\r-------\ra 1\rb 2\r"},
      {"last line without a break", kPrefijo + "-------\r\nT\r\n-------\r\na 1\r\nb 2"},
      {"mixed breaks", kPrefijo + "a 1\r\nb 2\nc 3\rd 4\n\re 5\r\n"},
      {"nothing kept", kPrefijo + "Pag.- 1\r\nx\r\n"},
  };
  for (const auto& c : casos) {
    prueba::CarpetaTemporal dir;
    const ListadoLimpio r = LimpiaContenido(c.listado, dir / "L.LST");
    EscribeLimpio(r);
    std::string esperado = "\r\n";
    for (const auto& l : Datos(r)) esperado += l + "\r\n";
    EXPECT_EQ(uf::LeeFichero(dir / "L.LST.txt"), esperado) << c.nombre;
  }
}

// Opening a folder and creating a file in a missing folder each throw uf::ErrorSistema with a
// message that names the path.
TEST(EscribeLimpio, Errores) {
  prueba::CarpetaTemporal dir;
  try {
    LimpiaListado(dir.Ruta());  // a folder cannot be read as a listing
    FAIL() << "no error";
  } catch (const uf::ErrorSistema& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir.Ruta());
  }
  const ListadoLimpio r = LimpiaContenido("x", dir / "no/existe.LST");
  try {
    EscribeLimpio(r);
    FAIL() << "no error";
  } catch (const uf::ErrorSistema& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir / "no/existe.LST.txt");
  }
}

// A listing of many pages with everything the filters look at, line breaks of every kind, CP850
// bytes and lines past 1500 positions: hundreds of times the small blocks it is read in.
std::string ListadoGrande() {
  // The fixed seed makes the listing the same on every run, so a failure reproduces.
  std::mt19937 azar(7);
  std::string s = kPrefijo;
  // CRLF takes three of the five slots, with LF and lone CR mixed in.
  const char* const saltos[] = {"\r\n", "\n", "\r", "\r\n", "\r\n"};
  auto salto = [&] { return std::string(saltos[azar() % 5]); };
  for (int pagina = 1; pagina <= 60; ++pagina) {
    s += "\fEMPRESA          Pag.- " + std::to_string(pagina) + salto();
    s += "  Desde 01/01 hasta 31/12" + salto() + "-------------------" + salto();
    s += "COD  NOMBRE       IMPORTE" + salto() + "\xC4\xC4\xC4\xC4\xC4\xC4\xC4" + salto();
    for (int i = 0; i < 40; ++i) {
      std::string l = std::to_string(azar() % 10000);
      // Padding to 5 and then to 18 characters keeps the number, the name and the amount in fixed
      // columns.
      l.resize(5, ' ');
      l += azar() % 2 ? "P\x82REZ, \"A\""
                      : "N\xA5"
                        "EZ";
      l.resize(18, ' ');
      l += std::to_string(azar() % 100000) + "," + std::to_string(azar() % 100);
      // About one line in 50 gets 1500 to 1699 blanks and then cola, so it reaches past position
      // 1500.
      if (azar() % 50 == 0) l += std::string(1500 + azar() % 200, ' ') + "cola";
      // About one line in 40 becomes a Familia: line, which cleaning drops, and about one in 40
      // becomes empty.
      if (azar() % 40 == 0) l = "Familia: " + l;
      if (azar() % 40 == 0) l = "";
      s += l + salto();
    }
  }
  return s;
}

// The streaming load against the load in memory: same cleaned file, same title line, columns and
// types, whatever the block size, prefix and line breaks.
TEST(LimpiaAFichero, IgualQueEnMemoria) {
  // One case ends the 8 skipped bytes with a CR and puts its LF just after them, so the skip
  // splits the pair.
  const struct {
    const char* nombre;
    std::string listado;
  } casos[] = {
      {"large listing", ListadoGrande()},
      {"short file read from its first byte", "ab  1\r\ncd  2\r\n"},
      {"20 bytes lose 8", "12345678abcdefghij\r\n"},
      {"NUL in the skipped prefix", std::string("PRE\0IJO!uno 1\r\ndos 2\r\ntres", 26)},
      {"CR at the prefix's end, LF after it", "PREFIJO\r\nuno 1\r\ndos 2\r\n"},
      {"NUL ends the text", std::string("PREFIJO!uno 1\r\ndo\0s\r\ntres\r\n", 27)},
      {"nothing kept", kPrefijo + "Pag.- 1\r\nx\r\n"},
      {"no line break at the end", kPrefijo + "-------\r\nT\r\n-------\r\na 1\r\nb 2"},
      {"empty file", ""},
  };
  for (const auto& c : casos) {
    prueba::CarpetaTemporal dir;
    uf::EscribeFichero(dir / "M.LST", c.listado);
    const ListadoLimpio memoria = LimpiaListado(dir / "M.LST");
    EscribeLimpio(memoria);
    const std::string esperado = uf::LeeFichero(dir / "M.LST.txt");
    // Block sizes run from 1 byte to 256 KiB; the small ones split the prefix, CRLF pairs and NULs
    // across block edges.
    for (const size_t bloque :
         {size_t{1}, size_t{3}, size_t{7}, size_t{64}, size_t{4096}, size_t{256} << 10}) {
      // Removed so that a file left by the previous block size cannot make the comparison pass.
      std::filesystem::remove(dir / "M.LST.txt");
      const ListadoLimpio r = LimpiaAFichero(dir / "M.LST", {}, bloque);
      const std::string caso = std::string(c.nombre) + ", blocks of " + std::to_string(bloque);
      EXPECT_EQ(uf::LeeFichero(dir / "M.LST.txt"), esperado) << caso;
      EXPECT_EQ(r.fichero, dir / "M.LST.txt") << caso;
      // The streaming load writes its lines to the file and keeps none in memory.
      EXPECT_TRUE(r.lineas.empty()) << caso;
      EXPECT_EQ(r.LineaCabecera, memoria.LineaCabecera) << caso;
      EXPECT_EQ(r.LimiteColumna, memoria.LimiteColumna) << caso;
      EXPECT_EQ(r.ColumnaNumerica, memoria.ColumnaNumerica) << caso;
    }
  }
}

// A cleaned file many times the block the kept lines gather in before they are written (1 MB, or
// the read block when larger), with lines longer than that block, kept or dropped by a page mark
// at their very end: the same file as the load in memory writes.
TEST(LimpiaAFichero, SalidaDeMuchosBloques) {
  const std::string grande = ListadoGrande();
  std::string listado = grande;
  for (int copia = 0; copia < 30; ++copia) {
    // Each copy is appended without its prefix, so only the first 8 bytes are skipped.
    listado += grande.substr(kPrefijo.size());
    // Over 1.5 MB of k: a kept line longer than the 1 MB output block.
    if (copia % 10 == 3) listado += std::string(1500000 + 97 * copia, 'k') + "\r\n";
    // A 1.2 MB line ending in Pag.-, so only its last bytes show that it is dropped.
    if (copia % 10 == 7) listado += std::string(1200000, 'd') + "Pag.-\r\n";
  }
  prueba::CarpetaTemporal dir;
  uf::EscribeFichero(dir / "M.LST", listado);
  const ListadoLimpio memoria = LimpiaListado(dir / "M.LST");
  EscribeLimpio(memoria);
  const std::string esperado = uf::LeeFichero(dir / "M.LST.txt");
  ASSERT_GT(esperado.size(), 6u << 20);
  // 3 MiB is above 1 MB, so with this size the output block follows the read block.
  for (const size_t bloque : {size_t{4096}, size_t{256} << 10, size_t{3} << 20}) {
    std::filesystem::remove(dir / "M.LST.txt");
    const ListadoLimpio r = LimpiaAFichero(dir / "M.LST", {}, bloque);
    // EXPECT_TRUE on == keeps gtest from printing two multi-megabyte files on failure.
    EXPECT_TRUE(uf::LeeFichero(dir / "M.LST.txt") == esperado) << "blocks of " << bloque;
    EXPECT_EQ(r.LimiteColumna, memoria.LimiteColumna) << "blocks of " << bloque;
  }
}

// Hand-set columns judged on the lines as they stream: the same columns and types as when the
// load keeps its lines, whatever the block size.
TEST(LimpiaAFichero, ColumnasFijadasIgualQueEnMemoria) {
  // FijaColumnas on the in-memory load is the reference. The streaming run feeds each line to
  // ColumnasFijas::Ve and applies the columns through the hook.
  const struct {
    const char* nombre;
    std::string listado;
    std::vector<int> ultimas;
    std::string tipos;
  } casos[] = {
      {"text past the last position only in a few long lines", ListadoGrande(), {5, 18, 30}, ""},
      {"text past the last position in every line", ListadoGrande(), {5, 10}, "CD"},
      {"nothing past the last position", ListadoGrande(), {5, 18, 4000}, "cdc"},
      {"types from the first line that is not a ruling",
       Listado({"   ====   ", " __ -- ", "ab  1,5", "cd  x", "ef  2  cola"}),
       {2, 5},
       ""},
      {"only rulings: every column numeric", Listado({"  ====", "  ----"}), {3}, ""},
      {"no data line", Listado({"Pag.- 1"}), {3, 9}, ""},
  };
  for (const auto& c : casos) {
    prueba::CarpetaTemporal dir;
    uf::EscribeFichero(dir / "M.LST", c.listado);
    ListadoLimpio memoria = LimpiaListado(dir / "M.LST");
    FijaColumnas(memoria, c.ultimas, c.tipos);
    for (const size_t bloque : {size_t{1}, size_t{7}, size_t{4096}, size_t{256} << 10}) {
      // A new ColumnasFijas for each run, since Ve sees every line of that run.
      ColumnasFijas fijas(c.ultimas, c.tipos);
      const ListadoLimpio r = LimpiaAFichero(
          dir / "M.LST", [&](ListadoLimpio& l) { fijas.AplicaA(l); }, bloque,
          [&](std::string_view linea) { fijas.Ve(linea); });
      const std::string caso = std::string(c.nombre) + ", blocks of " + std::to_string(bloque);
      EXPECT_EQ(r.LimiteColumna, memoria.LimiteColumna) << caso;
      EXPECT_EQ(r.ColumnaNumerica, memoria.ColumnaNumerica) << caso;
    }
  }
}

TEST(LimpiaAFichero, Errores) {
  prueba::CarpetaTemporal dir;
  // A folder and a missing file both fail to open with the same message.
  for (const std::string& ruta : {dir.Ruta(), dir / "no_existe.LST"}) {
    try {
      LimpiaAFichero(ruta);
      FAIL() << "no error for " << ruta;
    } catch (const uf::ErrorSistema& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file " + ruta);
    }
  }
  uf::EscribeFichero(dir / "L.LST", Listado({"a 1", "b 2"}));
  uf::EscribeFichero(dir / "L.LST.txt", "anterior");
  // What the hook throws leaves the previous cleaned file as it was, and no temporary.
  EXPECT_THROW(LimpiaAFichero(dir / "L.LST", [](ListadoLimpio&) { throw std::invalid_argument("no"); }),
               std::invalid_argument);
  EXPECT_EQ(uf::LeeFichero(dir / "L.LST.txt"), "anterior");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Ruta()), {}), 2);
}

}  // namespace
}  // namespace conv
