#include "fantool/core/liquidacion.h"

#include "fantool/core/campos.h"

namespace fan {

namespace {

std::string CampoPrimerEMP(const ListaFAN& lista, const DefCampo& campo) {
  for (std::string_view l : lista)
    if (Segmento(l) == "EMP") return std::string(campo.De(l));
  return {};
}

std::string CampoPrimerEMP(const FicheroFAN& fichero, size_t desde, size_t hasta) {
  // The EMP line comes second or third: a block of a few lines, not a whole one, is read for it.
  uf::LectorLineasBloques lector = fichero.Lector(16 << 10);
  uf::LectorLineasBloques::Linea l;
  while (lector.Siguiente(l))
    if (Segmento(l.texto) == "EMP") return std::string(Posiciones(l.texto, desde, hasta));
  return {};
}

}  // namespace

std::string LeeTipoLiquidacion(const ListaFAN& lista) {
  return CampoPrimerEMP(lista, campo::kTipoLiquidacion);
}

std::string LeeAnioLiquidacion(const ListaFAN& lista) {
  return CampoPrimerEMP(lista, campo::kAnioLiquidacion);
}

std::string LeeTipoLiquidacion(const FicheroFAN& fichero) { return CampoPrimerEMP(fichero, 62, 64); }

std::string LeeAnioLiquidacion(const FicheroFAN& fichero) { return CampoPrimerEMP(fichero, 54, 57); }

}  // namespace fan
