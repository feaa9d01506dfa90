// Any bytes as a listing: reading, cleaning and column finding must not crash, and what they
// return must hold together (lines inside the listing's bytes, increasing column boundaries, every
// kept character inside a column, one numeric flag per column).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "converter/core/limpieza.h"

namespace {

void Comprueba(bool condicion) {
  if (!condicion) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tam) {
  const conv::ListadoLimpio r =
      conv::LimpiaContenido(std::string(reinterpret_cast<const char*>(datos), tam), "/nada/x.LST");
  const std::string_view bytes = r.contenido;
  Comprueba(!r.lineas.empty() && r.lineas[0].empty());
  size_t mas_larga = 0;
  for (size_t i = 1; i < r.lineas.size(); ++i) {
    const std::string_view l = r.lineas[i];
    Comprueba(!l.empty() && l.data() >= bytes.data() && l.data() + l.size() <= bytes.data() + bytes.size());
    Comprueba(l.find('\n') == std::string_view::npos && l.find('\r') == std::string_view::npos);
    if (l.size() > mas_larga) mas_larga = l.size();
  }
  const int n = r.Columnas();
  Comprueba(n >= 1 && r.LimiteColumna[0] == 0 && r.ColumnaNumerica.size() == static_cast<size_t>(n) + 1);
  for (int k = 1; k <= n; ++k) Comprueba(r.LimiteColumna[k] > r.LimiteColumna[k - 1]);
  Comprueba(r.LimiteColumna[n] >= 1500 && static_cast<size_t>(r.LimiteColumna[n]) >= mas_larga);
  if (r.lineas.size() >= 2) {
    for (int k = 1; k <= n; ++k) (void)conv::TrozoColumna(r, r.lineas[1], k);
  }
  return 0;
}
