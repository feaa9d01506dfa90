/*
 * Fixed-width fields of the report: RellenaDerecha trims then fills after, RellenaIzquierda fills
 * before untouched text, FormateaImporte left-fills a formatted amount.
 */
#include "fantool/comprobacion/relleno.h"

#include "shared/core/recorte.h"

namespace fan {

std::string RellenaDerecha(std::string_view texto, size_t ancho, char relleno) {
  std::string out(uf::Recorta(texto, uf::kControlYEspacio));
  if (out.size() < ancho) out.append(ancho - out.size(), relleno);
  return out;
}

std::string RellenaIzquierda(std::string_view texto, size_t ancho, char relleno) {
  std::string out;
  // Text already ancho long or longer gets no filling and is never cut.
  if (texto.size() < ancho) out.assign(ancho - texto.size(), relleno);
  out += texto;
  return out;
}

std::string FormateaImporte(double importe, size_t ancho, char relleno, uf::Separadores sep) {
  return RellenaIzquierda(uf::FormateaImporte(importe, sep), ancho, relleno);
}

}  // namespace fan
