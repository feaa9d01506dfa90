// libFuzzer target: any bytes as a FAN file through the reader and the three analyses. Errors
// the analyses raise on purpose (a field that is not a whole number) are fine; a crash, a leak,
// undefined behaviour or a disagreement between the one-pass and two-pass Analyze DAT are not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fantool/analisis/analiza_dat.h"
#include "fantool/analisis/periodos.h"
#include "fantool/analisis/trabajadores.h"
#include "fantool/core/lineas.h"
#include "fantool/core/liquidacion.h"
#include "shared/core/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  const fan::ListaFAN lista = fan::ListaFAN::DesdeBytes(std::string(reinterpret_cast<const char*>(datos), n));
  for (std::string_view l : lista)
    if (l.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) std::abort();

  const fan::ResultadoDAT resultado = fan::AnalizaDAT(lista);
  std::vector<std::string> esperadas = {fan::InformeDAT(resultado)};
  if (resultado.ConDuplicados()) {
    fan::BuscaRegistrosASumar(lista, [&](const std::string& t) { esperadas.push_back(t); });
  }
  std::vector<std::string> juntas;
  const auto anota = [&](const std::string& t) { juntas.push_back(t); };
  fan::AnalizaDATConRegistros(
      lista, [&](const fan::ResultadoDAT& r) { anota(fan::InformeDAT(r)); }, anota);
  if (juntas != esperadas) std::abort();

  try {
    fan::CompruebaTrabajadores(lista);
  } catch (const uf::ErrorSistema&) {
  }
  try {
    fan::AnalizaPeriodos(lista);
  } catch (const uf::ErrorSistema&) {
  }
  fan::LeeTipoLiquidacion(lista);
  fan::LeeAnioLiquidacion(lista);
  return 0;
}
