// Any bytes as a FAN file: the check must either stop with its conversion error or give a report
// that holds together, and streaming the file block by block must cut the same lines and give the
// same report as the whole list.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fantool/comprobacion/comprobacion.h"
#include "shared/core/error.h"
#include "shared/core/lector_lineas_bloques.h"

namespace {

void Comprueba(bool condicion) {
  if (!condicion) std::abort();
}

// The report, or "!" and the error's text.
std::string Informe(const std::function<std::string()>& comprueba) {
  try {
    return comprueba();
  } catch (const uf::ErrorSistema& e) {
    return std::string("!") + e.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tam) {
  const std::string bytes(reinterpret_cast<const char*>(datos), tam);
  const fan::ListaFAN lista = fan::ListaFAN::DesdeBytes(bytes);
  fan::Comprobacion comprobacion({',', '.'});
  const std::string informe = Informe([&] { return comprobacion.CompruebaLiquidacion(lista); });
  if (informe[0] != '!') {
    Comprueba(informe.starts_with("**** PRESENTADO ****\r\n"));
    Comprueba(informe.ends_with("\r\n"));
    Comprueba(informe.find("**** CALCULADO ****\r\n") != std::string::npos);
  } else {
    Comprueba(informe.ends_with(" is not a valid integer value"));
  }

  // The same bytes through a file read in small blocks.
  const int fd = ::memfd_create("fan", 0);
  Comprueba(fd >= 0);
  Comprueba(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
  const std::string ruta = "/proc/self/fd/" + std::to_string(fd);
  const size_t bloque = tam == 0 ? 1 : 1 + datos[0] % 19;
  {
    std::vector<std::string> lineas;
    uf::LectorLineasBloques lector(ruta, bloque);
    lector.Recorre([&](std::string_view l) { lineas.emplace_back(l); });
    Comprueba(lineas.size() == lista.size());
    for (size_t i = 0; i < lineas.size(); ++i) Comprueba(lineas[i] == lista[i]);
  }
  {
    uf::LectorLineasBloques lector(ruta, bloque);
    fan::Comprobacion otra({',', '.'});
    Comprueba(Informe([&] { return otra.CompruebaLiquidacion([&](const auto& l) { lector.Recorre(l); }); }) ==
              informe);
  }
  ::close(fd);
  return 0;
}
