#pragma once
// Analyze DAT and Level workers over a file with their memory limits spelt out, for tests that
// want the keys sent to temporary files early or their hashes to meet all the time. The results
// never depend on them.

#include <cstdint>
#include <functional>
#include <string>

#include "fantool/analisis/analiza_dat.h"
#include "fantool/core/fichero_fan.h"

namespace fan {

struct LimitesAnalisis {
  // Distinct keys held in memory (some 25 bytes each); past it the keys of the rest of the file
  // go, with those held, to temporary files split by hash, read back one at a time.
  size_t clavesEnMemoria = size_t(1) << 19;
  // Most temporary files (each one holds about clavesEnMemoria / 2 keys of the estimated total).
  size_t maxParticiones = 256;
  // ANDed with every key's hash: a tiny mask makes unequal keys meet all the time.
  uint32_t mascaraHash = UINT32_MAX;
};

void AnalizaDATConRegistros(const FicheroFAN& fichero,
                            const std::function<void(const ResultadoDAT&)>& cuentas,
                            const std::function<void(const std::string&)>& muestra,
                            const LimitesAnalisis& limites);
std::string CompruebaTrabajadores(const FicheroFAN& fichero, const LimitesAnalisis& limites);

}  // namespace fan
