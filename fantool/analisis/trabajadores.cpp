#include "fantool/analisis/trabajadores.h"

#include <algorithm>
#include <cstdint>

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

}  // namespace

std::string CompruebaTrabajadores(const ListaFAN& lista) {
  TablaClaves identificadores(lista.size() / 16);
  uint64_t trabajadores = 0, duplicados = 0;
  int64_t total = 0;
  for (uint32_t i = 0; i < lista.size(); ++i) {
    const std::string_view s = Segmento(lista[i]);
    if (s == "TRA") {
      TablaClaves::Buffer b;
      const auto r = identificadores.BuscaOInserta(
          Identificador(lista[i], b), i,
          [&](uint32_t otra, TablaClaves::Buffer& bo) { return Identificador(lista[otra], bo); });
      if (r.nueva)
        ++trabajadores;
      else
        ++duplicados;
    } else if (s == "TCT") {
      total = LeeEntero(campo::kNumeroTrabajadores.De(lista[i]));
    }
  }
  if (trabajadores == 0) return kSinTrabajadores;
  std::string r = "\r\nEl fichero contiene " + std::to_string(trabajadores) + " trabajadores";
  const bool totalBien = static_cast<int64_t>(trabajadores) == total;
  if (!totalBien) r += "\r\nERROR !!!\r\nEl total indica " + std::to_string(total) + " trabajadores";
  if (duplicados > 0)
    r += "\r\nERROR !!!\r\nEl fichero contiene " + std::to_string(duplicados) + " segmentos TRA duplicados";
  if (totalBien && duplicados == 0) r += "\r\nEl fichero es correcto.\r\nNo hay trabajadores duplicados";
  return r;
}

}  // namespace fan
