#pragma once
// FAN lines made for tests: the segment code, then texts laid over blanks at the positions the
// field table (fantool/core/campos.h) gives, so that no test keeps positions of its own for a
// field an operation reads. What no operation reads (names, filler, the segments the split only
// copies) goes at a position written in the test.
//
//   std::string l = prueba::LineaFAN("TRA").Con(campo::kClaveTrabajador, "T1").Largo(60);

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fantool/core/campos.h"

namespace prueba {

class LineaFAN {
 public:
  explicit LineaFAN(std::string_view segmento) : linea_(segmento) {}

  // "texto" from the field's first position on. A text shorter than the field leaves the rest as
  // it was; a longer one runs on past the field's end (long and odd lines are what some tests
  // want). A field of another segment is a mistake in the test and throws.
  LineaFAN& Con(const fan::DefCampo& campo, std::string_view texto) {
    bool delSegmento = false;
    for (const fan::DefCampo& c : fan::CamposDe(fan::Segmento(linea_)))
      delSegmento = delSegmento || (c.nombre == campo.nombre && c.desde == campo.desde);
    if (!delSegmento)
      throw std::logic_error(std::string(campo.nombre) + " is no field of " +
                             std::string(fan::Segmento(linea_)));
    return En(campo.desde, texto);
  }

  // "texto" from 1-based position "desde" on, blanks filling any gap before it.
  LineaFAN& En(size_t desde, std::string_view texto) {
    if (linea_.size() < desde - 1 + texto.size()) linea_.resize(desde - 1 + texto.size(), ' ');
    linea_.replace(desde - 1, texto.size(), texto);
    return *this;
  }

  // Blanks at the end up to "largo" characters; a longer line stays as it is.
  LineaFAN& Largo(size_t largo) {
    if (linea_.size() < largo) linea_.resize(largo, ' ');
    return *this;
  }

  operator std::string() const { return linea_; }
  const std::string& Texto() const { return linea_; }

 private:
  std::string linea_;
};

}  // namespace prueba

namespace fan {

// The bytes of a FAN file of these lines: every line followed by CRLF, the last one too.
inline std::string UneLineas(const std::vector<std::string>& lineas) {
  std::string out;
  for (const auto& l : lineas) {
    out += l;
    out += "\r\n";
  }
  return out;
}

}  // namespace fan
