#include "fantool/core/liquidacion.h"

#include "fantool/core/campos.h"

namespace fan {

namespace {

std::string CampoPrimerEMP(const ListaFAN& lista, const DefCampo& campo) {
  for (std::string_view l : lista)
    if (Segmento(l) == "EMP") return std::string(campo.De(l));
  return {};
}

}  // namespace

std::string LeeTipoLiquidacion(const ListaFAN& lista) {
  return CampoPrimerEMP(lista, campo::kTipoLiquidacion);
}

std::string LeeAnioLiquidacion(const ListaFAN& lista) {
  return CampoPrimerEMP(lista, campo::kAnioLiquidacion);
}

}  // namespace fan
