// Any bytes as a listing: reading, cleaning and column finding must not crash, and what they
// return must hold together (lines inside the listing's bytes, increasing column boundaries, every
// kept character inside a column, one numeric flag per column). Cleaned straight to a file, read
// in blocks of a few bytes, the listing gives the cleaned file and columns of the load in memory.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "converter/core/limpieza.h"
#include "shared/core/fichero.h"

namespace {

void Comprueba(bool condicion) {
  if (!condicion) std::abort();
}

const std::string& Carpeta() {
  static const std::string c = [] {
    char plantilla[] = "/tmp/conv-limpieza-fuzz-XXXXXX";
    return std::string(::mkdtemp(plantilla)) + "/";
  }();
  return c;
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
  const std::string listado = Carpeta() + "x.LST";
  uf::EscribeFichero(listado, std::string(reinterpret_cast<const char*>(datos), tam));
  conv::ListadoLimpio enMemoria = conv::LimpiaListado(listado);
  conv::EscribeLimpio(enMemoria);
  const std::string esperado = uf::LeeFichero(enMemoria.fichero);
  for (const size_t bloque : {size_t{1}, size_t{7}, size_t{4096}}) {
    const conv::ListadoLimpio f = conv::LimpiaAFichero(listado, {}, bloque);
    Comprueba(uf::LeeFichero(f.fichero) == esperado);
    Comprueba(f.LineaCabecera == enMemoria.LineaCabecera && f.LimiteColumna == enMemoria.LimiteColumna &&
              f.ColumnaNumerica == enMemoria.ColumnaNumerica);
  }
  return 0;
}
