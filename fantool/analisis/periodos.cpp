#include "fantool/analisis/periodos.h"

#include <bitset>

#include "fantool/core/campos.h"

namespace fan {

namespace {

// A pattern as a 12-bit number with January as its highest bit: numeric order is then the text
// order of the patterns, a blank sorting before "X".
constexpr int kMeses = 12;
uint32_t BitMes(int mes) { return 1u << (kMeses - mes); }

template <class Fuente>
std::string Periodos(const Fuente& fuente) {
  std::bitset<1u << kMeses> patrones;
  bool hayTrabajador = false;
  uint32_t actual = 0;
  fuente.Recorre([&](std::string_view linea, uint64_t) {
    const std::string_view s = Segmento(linea);
    if (s == "TRA") {
      if (hayTrabajador) patrones.set(actual);
      hayTrabajador = true;
      actual = 0;
    } else if (s == "DAT" && hayTrabajador) {
      const int32_t mes = LeeEntero(campo::kMesDatos.De(linea));
      if (mes >= 1 && mes <= kMeses) actual |= BitMes(mes);
    }
  });
  if (hayTrabajador) patrones.set(actual);
  std::string r;
  for (uint32_t p = 0; p < patrones.size(); ++p) {
    if (!patrones.test(p)) continue;
    for (int mes = 1; mes <= kMeses; ++mes) r += (p & BitMes(mes)) ? 'X' : ' ';
    r += "\r\n";
  }
  return r;
}

}  // namespace

std::string AnalizaPeriodos(const ListaFAN& lista) { return Periodos(FuenteLista(lista)); }

std::string AnalizaPeriodos(const FicheroFAN& fichero) { return Periodos(fichero); }

}  // namespace fan
