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

// The copy and the search in one: every byte copied (and none past them), the mark found where
// BuscaMarca finds it, on texts from empty to several turns of 64 long with the mark anywhere, near
// misses and marks that run past a turn's end; 64 and 32 positions a turn.
TEST(Busqueda, CopiaYBuscaMarcaIgualQueBuscaMarca) {
  std::mt19937 azar(13);
  const std::string letras = std::string("Pag.-PPaa\r\n x\0", 15);
  for (int vuelta = 0; vuelta < 20000; ++vuelta) {
    std::string texto(azar() % (vuelta % 10 == 0 ? 400 : 70), ' ');
    for (char& c : texto) c = letras[azar() % letras.size()];
    const std::string_view t = texto;
    for (const std::string_view aguja : {"Pag.-", "\r\n", "ag", "Pa"}) {
      for (const unsigned ancho : {64u, 32u}) {
        std::string copia(texto.size() + 40, '#');
        EXPECT_EQ(CopiaYBuscaMarca(t, aguja, copia.data() + 20, ancho), BuscaMarca(t, aguja, 0))
            << texto << " " << aguja << " " << ancho;
        EXPECT_EQ(copia, std::string(20, '#') + texto + std::string(20, '#')) << texto << " " << aguja;
      }
    }
  }
}

}  // namespace
}  // namespace conv
