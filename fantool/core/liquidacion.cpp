#include "fantool/core/liquidacion.h"

#include "fantool/core/campos.h"

namespace fan {

namespace {

std::string CampoPrimerEMP(const ListaFAN& lista, size_t desde, size_t hasta) {
  for (std::string_view l : lista)
    if (Segmento(l) == "EMP") return std::string(Posiciones(l, desde, hasta));
  return {};
}

}  // namespace

std::string LeeTipoLiquidacion(const ListaFAN& lista) { return CampoPrimerEMP(lista, 62, 64); }

std::string LeeAnioLiquidacion(const ListaFAN& lista) { return CampoPrimerEMP(lista, 54, 57); }

}  // namespace fan
