#include "fantool/analisis/trabajadores.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "fantool/analisis/mensajes.h"
#include "fantool/analisis/tabla_claves.h"
#include "fantool/core/campos.h"
#include "shared/core/codigos.h"

namespace fan {

namespace {

std::string_view Identificador(std::string_view tra, TablaClaves::Buffer& b) {
  const std::string_view id = campo::kIdentificadorTrabajador.De(tra);
  return {b.c, static_cast<size_t>(CopiaPlegada(b.c, id) - b.c)};
}

template <class Fuente>
std::string Trabajadores(const Fuente& fuente) {
  TablaClaves identificadores;
  std::vector<uint64_t> posiciones;  // per distinct worker: where its first TRA line starts
  std::string relectura;
  uint64_t trabajadores = 0, duplicados = 0;
  int64_t total = 0;
  fuente.Recorre([&](std::string_view linea, uint64_t posicion) {
    const std::string_view s = Segmento(linea);
    if (s == "TRA") {
      TablaClaves::Buffer b;
      const auto r = identificadores.BuscaOInserta(
          Identificador(linea, b), static_cast<uint32_t>(posiciones.size()),
          [&](uint32_t otra, TablaClaves::Buffer& bo) {
            return Identificador(fuente.Relee(posiciones[otra], 33, relectura), bo);
          });
      if (r.nueva) {
        posiciones.push_back(posicion);
        ++trabajadores;
      } else {
        ++duplicados;
      }
    } else if (s == "TCT") {
      total = LeeEntero(campo::kNumeroTrabajadores.De(linea));
    }
  });
  if (trabajadores == 0) return kSinTrabajadores;
  std::string r = "\r\nEl fichero contiene " + std::to_string(trabajadores) + " trabajadores";
  const bool totalBien = static_cast<int64_t>(trabajadores) == total;
  if (!totalBien) r += "\r\nERROR !!!\r\nEl total indica " + std::to_string(total) + " trabajadores";
  if (duplicados > 0)
    r += "\r\nERROR !!!\r\nEl fichero contiene " + std::to_string(duplicados) + " segmentos TRA duplicados";
  if (totalBien && duplicados == 0) r += "\r\nEl fichero es correcto.\r\nNo hay trabajadores duplicados";
  return r;
}

}  // namespace

std::string CompruebaTrabajadores(const ListaFAN& lista) { return Trabajadores(FuenteLista(lista)); }

std::string CompruebaTrabajadores(const FicheroFAN& fichero) { return Trabajadores(fichero); }

}  // namespace fan
