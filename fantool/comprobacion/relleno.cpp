#include "fantool/comprobacion/relleno.h"

namespace fan {

namespace {
bool EsBlanco(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

std::string_view RecortaBlancos(std::string_view texto) {
  size_t a = 0, b = texto.size();
  while (a < b && EsBlanco(texto[a])) ++a;
  while (b > a && EsBlanco(texto[b - 1])) --b;
  return texto.substr(a, b - a);
}

std::string RellenaDerecha(std::string_view texto, size_t ancho, char relleno) {
  std::string out(RecortaBlancos(texto));
  if (out.size() < ancho) out.append(ancho - out.size(), relleno);
  return out;
}

std::string RellenaIzquierda(std::string_view texto, size_t ancho, char relleno) {
  std::string out;
  if (texto.size() < ancho) out.assign(ancho - texto.size(), relleno);
  out += texto;
  return out;
}

std::string FormateaImporte(double importe, size_t ancho, char relleno, uf::Separadores sep) {
  return RellenaIzquierda(uf::FormateaImporte(importe, sep), ancho, relleno);
}

}  // namespace fan
