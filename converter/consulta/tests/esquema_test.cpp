#include "converter/consulta/esquema.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/tests/prueba_util.h"

namespace conv {
namespace {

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
  try {
    EscribeEsquema(Listado(d / "A.txt", "", {0, 3}, {false, true}));
    ADD_FAILURE() << "sin error";
  } catch (const uf::ErrorSistema& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + d / "Schema.ini");
  }
}

}  // namespace
}  // namespace conv
