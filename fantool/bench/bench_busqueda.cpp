// Times the window's searches over a FAN file held in memory: text ignoring case, and the segment
// filter. Run by hand on a file from fan-genera:
//
//   fan-bench-busqueda FICHERO [TEXTO...]
//
// Prints, per search, the best of five runs in milliseconds and the number of lines found.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fantool/core/busqueda.h"
#include "shared/core/error.h"

namespace {

double MejorDeCinco(const std::function<size_t()>& f, size_t& encontradas) {
  double mejor = 1e300;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    encontradas = f();
    const auto t1 = std::chrono::steady_clock::now();
    mejor = std::min(mejor, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return mejor;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: fan-bench-busqueda FICHERO [TEXTO...]\n");
    return 2;
  }
  try {
    const auto t0 = std::chrono::steady_clock::now();
    const fan::ListaFAN lista = fan::ListaFAN::DesdeFichero(argv[1]);
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("carga: %zu lineas en %.0f ms\n", lista.size(),
                std::chrono::duration<double, std::milli>(t1 - t0).count());
    std::vector<std::string> textos(argv + 2, argv + argc);
    if (textos.empty()) textos = {"EDLBA02", "mart\xCDn", "no esta en el fichero", "0"};
    for (const std::string& t : textos) {
      size_t n = 0;
      const double ms = MejorDeCinco([&] { return fan::BuscaEnLineas(lista, t).size(); }, n);
      std::printf("buscar %-24s %8.1f ms  %zu lineas\n", ("\"" + t + "\"").c_str(), ms, n);
    }
    size_t n = 0;
    const double ms = MejorDeCinco([&] { return fan::LineasDeSegmentos(lista, {"EDT", "TCT"}).size(); }, n);
    std::printf("filtro EDT TCT                  %8.1f ms  %zu lineas\n", ms, n);
  } catch (const uf::ErrorSistema& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
