/*
 * Checks that LectorLineas, which reads a file in blocks of a chosen size and hands each line to a
 * callback, cuts lines exactly as ListaFAN::DesdeBytes does for the same bytes. The cases cover
 * CR, LF, CRLF, NUL bytes, long lines and high bytes, and each is read at several block sizes. A
 * file that cannot be opened must throw as the reader is constructed.
 */
#include "fantool/comprobacion/lector_lineas.h"

#include <gtest/gtest.h>

#include "fantool/core/lineas.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/tests/prueba_util.h"

namespace fan {
namespace {

// Each line handed to the callback is copied into a vector, so the result can be compared as
// strings.
std::vector<std::string> Lee(const std::string& ruta, size_t bloque) {
  std::vector<std::string> lineas;
  LectorLineas lector(ruta, bloque);
  lector.Recorre([&](std::string_view l) { lineas.emplace_back(l); });
  return lineas;
}

TEST(LectorLineas, CortaComoLaLista) {
  const std::string larga(40, 'x');
  const struct {
    const char* nombre;
    std::string bytes;
  } casos[] = {
      {"vacio", ""},
      {"sin salto final", "abc"},
      {"CRLF", "ab\r\ncd\r\n"},
      {"LF", "ab\ncd\n"},
      {"CR", "ab\rcd\r"},
      {"LF y CR son dos saltos", "ab\n\rcd"},
      {"lineas vacias", "\r\n\r\n\n\r"},
      {"NUL en medio de una linea", std::string("ab\r\ncd\0ef\r\ngh", 13)},
      {"NUL al principio de una linea", std::string("ab\r\n\0cd", 7)},
      {"lineas largas", larga + "\r\n" + larga + larga + "\r" + larga + "\n" + larga},
      {"bytes altos", "Cotizaci\xF3n\r\n\x80\xFF\r\n"},
  };
  prueba::CarpetaTemporal carpeta;
  for (const auto& c : casos) {
    // Every case writes to the same path, replacing the previous case's bytes.
    const std::string ruta = carpeta / "f.fan";
    uf::EscribeFichero(ruta, c.bytes);
    // The expected lines come from the list reader on the same bytes, so both readers must agree
    // byte for byte.
    const ListaFAN lista = ListaFAN::DesdeBytes(c.bytes);
    const std::vector<std::string> esperado(lista.begin(), lista.end());
    // Small blocks put every break, CRLF pairs included, across a block boundary somewhere.
    for (size_t bloque : {1, 2, 3, 5, 16, 1 << 20})
      EXPECT_EQ(Lee(ruta, bloque), esperado) << c.nombre << " " << bloque;
  }
}

TEST(LectorLineas, FicheroQueNoSeAbre) {
  prueba::CarpetaTemporal carpeta;
  try {
    // The constructor itself throws, and its message carries the full path.
    LectorLineas lector(carpeta / "NO.FAN");
    ADD_FAILURE() << "no error";
  } catch (const uf::ErrorSistema& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + carpeta / "NO.FAN");
  }
}

}  // namespace
}  // namespace fan
