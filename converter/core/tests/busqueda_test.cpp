#include "converter/core/busqueda.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace conv {
namespace {

// Against the standard library's search on many random texts made of few letters, so that
// near misses, chunk edges and finds in the last bytes all occur.
TEST(Busqueda, IgualQueLaBibliotecaEstandar) {
  std::mt19937 azar(7);
  const std::string letras = std::string("Pag.-\r\n x\0", 10);
  for (int vuelta = 0; vuelta < 3000; ++vuelta) {
    std::string texto(azar() % 80, ' ');
    for (char& c : texto) c = letras[azar() % letras.size()];
    const std::string_view t = texto;
    const size_t desde = texto.empty() ? 0 : azar() % (texto.size() + 2);
    const auto esperado = [&](size_t p) { return p == std::string_view::npos ? texto.size() : p; };
    for (const std::string_view aguja : {"Pag.-", "\r\n", "ag"}) {
      const size_t marca = desde > t.size() ? std::string_view::npos : t.find(aguja, desde);
      EXPECT_EQ(BuscaMarca(t, aguja, desde), esperado(marca)) << texto << " desde " << desde << " " << aguja;
    }
  }
}

}  // namespace
}  // namespace conv
