// Trimming: each set of blanks in use, on what it must take away and what it must leave.
#include "shared/core/recorte.h"

#include <gtest/gtest.h>

#include <string>

namespace uf {
namespace {

struct Caso {
  const char* nombre;
  const Blancos* blancos;
  std::string texto, ambos, izquierda, derecha;
};

TEST(Recorta, ConjuntosEnUso) {
  const std::string nul("\0", 1);
  const Caso casos[] = {
      // FAN fields: spaces only; a tab or a control byte is data.
      {"espacio", &kEspacio, "  A B  ", "A B", "A B  ", "  A B"},
      {"espacio: tab", &kEspacio, "\t A \t", "\t A \t", "\t A \t", "\t A \t"},
      {"espacio: todo blanco", &kEspacio, "   ", "", "", ""},
      {"espacio: vacio", &kEspacio, "", "", "", ""},
      // Ini lines and text-driver fields: spaces and tabs; line breaks stay.
      {"espacio y tab", &kEspacioYTabulador, " \tclave = v\t ", "clave = v", "clave = v\t ", " \tclave = v"},
      {"espacio y tab: CR", &kEspacioYTabulador, "\r v \r", "\r v \r", "\r v \r", "\r v \r"},
      // Connection-string parts: also CR and LF, not other control bytes.
      {"fin de linea", &kEspacioYFinDeLinea, "\r\n\t x \n", "x", "x \n", "\r\n\t x"},
      {"fin de linea: otros controles", &kEspacioYFinDeLinea, "\v x \f", "\v x \f", "\v x \f", "\v x \f"},
      // Listings and the check's fields: every byte up to the space, NUL included; 0x7F and
      // bytes above 127 (0xA0, a no-break space in Windows-1252; 0xFF) are data.
      {"control y espacio", &kControlYEspacio, "\x01\x1F x\v" + nul, "x", "x\v" + nul, "\x01\x1F x"},
      {"control y espacio: DEL y altos", &kControlYEspacio, "\x7F\xA0 x \xFF", "\x7F\xA0 x \xFF",
       "\x7F\xA0 x \xFF", "\x7F\xA0 x \xFF"},
      {"control y espacio: todo blanco", &kControlYEspacio, nul + "\t\r\n ", "", "", ""},
      // A statement's end: semicolons too, but an inner one stays.
      {"fin de sentencia", &kFinDeSentencia, " SELECT 1; -- a;\r\n;; \n", "SELECT 1; -- a",
       "SELECT 1; -- a;\r\n;; \n", " SELECT 1; -- a"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Recorta(c.texto, *c.blancos), c.ambos) << c.nombre;
    EXPECT_EQ(RecortaIzquierda(c.texto, *c.blancos), c.izquierda) << c.nombre;
    EXPECT_EQ(RecortaDerecha(c.texto, *c.blancos), c.derecha) << c.nombre;
  }
}

// Every byte value against each named set: the sets hold exactly the bytes their callers trimmed.
TEST(Recorta, PertenenciaDeCadaByte) {
  for (int u = 0; u < 256; ++u) {
    const char c = static_cast<char>(u);
    EXPECT_EQ(kEspacio.Tiene(c), u == ' ') << u;
    EXPECT_EQ(kEspacioYTabulador.Tiene(c), u == ' ' || u == '\t') << u;
    EXPECT_EQ(kEspacioYFinDeLinea.Tiene(c), u == ' ' || u == '\t' || u == '\r' || u == '\n') << u;
    EXPECT_EQ(kControlYEspacio.Tiene(c), u <= 32) << u;
    EXPECT_EQ(Blancos(". ").Tiene(c), u == '.' || u == ' ') << u;
    EXPECT_EQ(kFinDeSentencia.Tiene(c), u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == ';' || u == 0)
        << u;
  }
}

}  // namespace
}  // namespace uf
