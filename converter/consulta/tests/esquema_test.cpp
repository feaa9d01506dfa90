/*
 * Tests for writing a cleaned listing's section into Schema.ini and for reading it back. They
 * cover how column names come from the header line, the exact text of a new section, replacing
 * only the listing's own section, and locking so that loads running at once keep every section.
 * They also check that DefinicionDeListado, built from the ListadoLimpio alone, matches what
 * LeeDefinicion reads from the written file. The Listado helper builds that ListadoLimpio.
 */
#include "converter/consulta/esquema.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <thread>

#include "converter/consulta/consulta.h"
#include "converter/consulta/driver.h"
#include "converter/consulta/tabla_texto.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/core/ini.h"
#include "shared/tests/prueba_util.h"

namespace conv {
namespace {

// limites starts at 0, and column k ends at limites[k], so {0, 8, 20} gives widths 8 and 12.
// numericas is indexed by column number, with entry 0 unused.
ListadoLimpio Listado(const std::string& fichero, std::string cabecera, std::vector<int> limites,
                      std::vector<bool> numericas) {
  ListadoLimpio r;
  r.fichero = fichero;
  r.LineaCabecera = std::move(cabecera);
  r.LimiteColumna = std::move(limites);
  r.ColumnaNumerica = std::move(numericas);
  return r;
}

TEST(Esquema, NombresDeColumna) {
  struct Caso {
    const char* nombre;
    std::string cabecera;
    int k;
    std::string esperado;
  };
  // Column k takes the header text over its span, trimmed. "Codigo  " gives Codigo, and "Nombre
  // " gives Nombre. A blank span, or a header that stops before the column, gives "Campo" and the
  // column number. A leading tab and a form feed are trimmed, and other bytes are kept as they
  // are.
  const std::vector<int> limites = {0, 8, 20, 30};
  const std::vector<Caso> casos = {
      {"titulo recortado", "Codigo  Nombre      Importe   ", 1, "Codigo"},
      {"titulo en medio", "Codigo  Nombre      Importe   ", 2, "Nombre"},
      {"tramo en blanco", "Codigo              Importe   ", 2, "Campo2"},
      {"cabecera corta", "Codigo", 3, "Campo3"},
      {"sin cabecera", "", 1, "Campo1"},
      {"controles y acentos tal cual",
       "\tC\xA2"
       "d.\x0C    x",
       1,
       "C\xA2"
       "d."},
  };
  for (const auto& c : casos) {
    const auto r = Listado("/d/X.txt", c.cabecera, limites, {false, false, true, true});
    EXPECT_EQ(NombreColumna(r, c.k), c.esperado) << c.nombre;
  }
}

TEST(Esquema, SeccionNueva) {
  prueba::CarpetaTemporal d;
  // With no Schema.ini in the folder, the section is created with these fixed keys in this order.
  // The names are quoted, the numeric flag picks Double over Char, and the widths are 8 and 12.
  // The header's blank second span is named Campo2.
  const auto r = Listado(d / "MAYO.LIS.txt", "Codigo      ", {0, 8, 20}, {false, false, true});
  EscribeEsquema(r);
  EXPECT_EQ(uf::LeeFichero(d / "Schema.ini"),
            "[MAYO.LIS.txt]\r\n"
            "Format=FixedLength\r\n"
            "MaxScanRows=0\r\n"
            "DateTimeFormat=DD/MM/YY\r\n"
            "CharacterSet=OEM\r\n"
            "Col1=\"Codigo\" Char Width 8\r\n"
            "Col2=\"Campo2\" Double Width 12\r\n");
}

TEST(Esquema, ReescribeSoloSuSeccion) {
  prueba::CarpetaTemporal d;
  const std::string otras_antes =
      "; comentario\r\n[OTRO.LIS.txt]\r\nFormat=FixedLength\r\nCol1 = \"A\"  Char Width 3\r\n\r\n";
  const std::string otras_despues = "[ZETA.txt]\r\nCol1=\"Z\" Double Width 9\r\n";
  uf::EscribeFichero(d / "Schema.ini",
                     otras_antes +
                         "[mayo.lis.txt]\r\nFormat=FixedLength\r\nCol1=\"Viejo\" Char Width 2\r\n"
                         "Col2=\"V2\" Char Width 2\r\nCol3=\"V3\" Char Width 2\r\n" +
                         otras_despues);
  // Loaded twice, with fewer columns the second time: one section, the second load's keys only.
  EscribeEsquema(Listado(d / "MAYO.LIS.txt", "", {0, 4, 9, 1500}, {false, true, true, false}));
  // The section is matched without regard to letter case, so [mayo.lis.txt] is replaced, moved to
  // the end, and named as the file is. Every other line is kept, including the comment and the
  // spaced key. Col3 from the first load is gone, and Col2's width is 1500 - 6 = 1494.
  EscribeEsquema(Listado(d / "MAYO.LIS.txt", "Nombre", {0, 6, 1500}, {false, false, true}));
  EXPECT_EQ(uf::LeeFichero(d / "Schema.ini"), otras_antes + otras_despues +
                                                  "[MAYO.LIS.txt]\r\n"
                                                  "Format=FixedLength\r\n"
                                                  "MaxScanRows=0\r\n"
                                                  "DateTimeFormat=DD/MM/YY\r\n"
                                                  "CharacterSet=OEM\r\n"
                                                  "Col1=\"Nombre\" Char Width 6\r\n"
                                                  "Col2=\"Campo2\" Double Width 1494\r\n");
}

TEST(Esquema, NoSePuedeEscribir) {
  prueba::CarpetaTemporal d;
  ::mkdir((d / "Schema.ini").c_str(), 0755);  // in the way even for root
  // A folder named Schema.ini makes the write fail; the exception must name the path, and
  // ADD_FAILURE marks a call that returns normally.
  try {
    EscribeEsquema(Listado(d / "A.txt", "", {0, 3}, {false, true}));
    ADD_FAILURE() << "sin error";
  } catch (const uf::ErrorSistema& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + d / "Schema.ini");
  }
}

// Loads in one folder at once keep each other's sections: the read-modify-write of "Schema.ini"
// is locked. Many sections make each rewrite long enough for the loads to overlap.
TEST(Esquema, CargasALaVezEnUnaCarpeta) {
  prueba::CarpetaTemporal dir;
  std::string previas;
  for (int i = 0; i < 1000; ++i)
    previas += "[P" + std::to_string(i) + ".txt]\r\nFormat=FixedLength\r\nCol1=\"C\" Char Width 4\r\n";
  // 1000 sections written beforehand make each rewrite long.
  uf::EscribeFichero(dir / "Schema.ini", previas);
  // Four threads load 15 distinct files each into the same folder; afterwards every one of the 60
  // sections must be there, and P999 must still be present.
  constexpr int kHilos = 4, kPorHilo = 15;
  std::vector<std::thread> hilos;
  for (int h = 0; h < kHilos; ++h) {
    hilos.emplace_back([&, h] {
      for (int i = 0; i < kPorHilo; ++i)
        EscribeEsquema(Listado(dir / ("L" + std::to_string(h) + "_" + std::to_string(i) + ".txt"), "A",
                               {0, 4}, {false, false}));
    });
  }
  for (auto& t : hilos) t.join();
  const uf::ArchivoIni ini(dir / "Schema.ini");
  int perdidas = 0;
  for (int h = 0; h < kHilos; ++h)
    for (int i = 0; i < kPorHilo; ++i)
      perdidas += !ini.ExisteSeccion("L" + std::to_string(h) + "_" + std::to_string(i) + ".txt");
  EXPECT_EQ(perdidas, 0);
  EXPECT_TRUE(ini.ExisteSeccion("P999.txt"));
}

// A listing of tens of thousands of columns, and one column wider than any fixed cap: the section
// the writer writes is the one the reader reads back, column for column.
// The load describes the cleaned file from its own result: exactly what the section it writes
// gives back to the driver, for titles and names of every kind.
TEST(Esquema, DefinicionDelListadoComoLaSeccion) {
  struct Caso {
    const char* nombre;
    std::string cabecera;
    std::vector<std::string> nombres;  // set by hand, entry 0 unused
  };
  // The cases are header names, an empty header, OEM bytes and quotes, titles that look like a
  // type, and hand-set names (some blank or padded) in NombresColumna.
  const std::vector<Caso> casos = {
      {"titulos", "Codigo  Nombre      Importe   ", {}},
      {"sin cabecera", "", {}},
      {"acentos CP850 y comillas",
       "C\xA2"
       "d\"x\"  A\xA5O \"\"  Imp\"orte",
       {}},
      {"titulo que parece un tipo", "Char Width 9Double  x", {}},
      {"nombres a mano", "Codigo  Nombre      Importe   ", {"", "Clave", "", "Total \x82 neto"}},
      {"nombre a mano con blancos", "", {"", "  dentro  ", "\tx\t", ""}},
  };
  prueba::CarpetaTemporal d;
  for (const auto& c : casos) {
    auto r = Listado(d / "ABRIL.LST.txt", c.cabecera, {0, 8, 20, 30}, {false, false, true, true});
    r.NombresColumna = c.nombres;
    EscribeEsquema(r);
    // The section is written, then read back by file name and compared with the definition built
    // from r alone: the path, pagina, and each column's name, numeric flag, start and width.
    const DefinicionTabla leida = LeeDefinicion(d.Ruta(), "ABRIL.LST.txt"), hecha = DefinicionDeListado(r);
    EXPECT_EQ(hecha.ruta, leida.ruta) << c.nombre;
    EXPECT_EQ(hecha.pagina, leida.pagina) << c.nombre;
    ASSERT_EQ(hecha.columnas.size(), leida.columnas.size()) << c.nombre;
    for (size_t k = 0; k < leida.columnas.size(); ++k) {
      EXPECT_EQ(hecha.columnas[k].nombre, leida.columnas[k].nombre) << c.nombre << ", columna " << k + 1;
      EXPECT_EQ(hecha.columnas[k].numerica, leida.columnas[k].numerica) << c.nombre << ", columna " << k + 1;
      EXPECT_EQ(hecha.columnas[k].desde, leida.columnas[k].desde) << c.nombre << ", columna " << k + 1;
      EXPECT_EQ(hecha.columnas[k].ancho, leida.columnas[k].ancho) << c.nombre << ", columna " << k + 1;
    }
  }
}

TEST(Esquema, ListadoAnchoIdaYVuelta) {
  prueba::CarpetaTemporal dir;
  for (const int columnas : {50000, 1}) {
    std::vector<int> limites = {0};
    std::vector<bool> numericas = {false};
    std::string cabecera;
    for (int k = 1; k <= columnas; ++k) {
      // 50000 columns of width 4, then a single column 3,000,000 characters wide.
      limites.push_back(columnas == 1 ? 3'000'000 : 4 * k);
      numericas.push_back(k % 3 == 0);
      // Every fifth title is blank and falls back to a Campo name. The others are "C" plus k %
      // 1000, padded to four characters, so titles repeat every thousand columns.
      cabecera +=
          k % 5 == 0 ? "    "
                     : "C" + std::to_string(k % 1000) + std::string(3 - std::to_string(k % 1000).size(), ' ');
    }
    const auto r = Listado(dir / "ANCHO.LST.txt", cabecera, limites, numericas);
    EscribeEsquema(r);
    const DefinicionTabla d = LeeDefinicion(dir.Ruta(), "ANCHO.LST.txt");
    ASSERT_EQ(d.columnas.size(), static_cast<size_t>(columnas));
    const auto nombres = NombresCampos(d);
    for (int k = 1; k <= columnas; ++k) {
      const ColumnaTexto& c = d.columnas[static_cast<size_t>(k - 1)];
      ASSERT_EQ(c.nombre, NombreColumna(r, k)) << k;
      ASSERT_EQ(c.numerica, r.Numerica(k)) << k;
      // desde is zero-based, so it is Inicio(k) - 1; ancho is Ancho(k).
      ASSERT_EQ(c.desde, static_cast<size_t>(r.Inicio(k) - 1)) << k;
      ASSERT_EQ(c.ancho, static_cast<size_t>(r.Ancho(k))) << k;
    }
    // Repeated titles (C1 comes back every thousand columns) still give distinct field names.
    EXPECT_EQ(std::set<std::string>(nombres.begin(), nombres.end()).size(), nombres.size());
    // Only the 50000-column table is compiled. The error must name the file and its column count,
    // and it comes when the Consulta is built, before any row is read.
    if (columnas > 2000) {
      // More columns than the engine's tables can have: said plainly, naming the file.
      uf::EscribeFichero(dir / "ANCHO.LST.txt", "\r\nx\r\n");
      Conexion con(ParametrosConexion{dir.Ruta()});
      try {
        Consulta q(con, "SELECT count(*) FROM [ANCHO.LST.txt]");
        ADD_FAILURE() << "sin error";
      } catch (const uf::ErrorSistema& e) {
        EXPECT_TRUE(
            std::string(e.what()).starts_with("El fichero " + dir / "ANCHO.LST.txt tiene 50000 columnas"))
            << e.what();
      }
    }
  }
}

}  // namespace
}  // namespace conv
