#include "shared/core/fichero.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shared/core/error.h"
#include "shared/tests/prueba_util.h"

namespace uf {
namespace {

TEST(Fichero, EscribeYLee) {
  prueba::CarpetaTemporal dir;
  EscribeFichero(dir / "a.txt", std::string("x\0y", 3));
  EXPECT_EQ(LeeFichero(dir / "a.txt"), std::string("x\0y", 3));
  EXPECT_TRUE(ExisteFichero(dir / "a.txt"));
  EXPECT_FALSE(ExisteFichero(dir.Ruta()));  // a folder is not a file
}

TEST(Fichero, EscritorSinConfirmarNoDejaNada) {
  prueba::CarpetaTemporal dir;
  EscribeFichero(dir / "a.txt", "viejo");
  {
    EscritorAtomico e(dir / "a.txt");
    e.Escribe("nuevo a medias");
  }
  EXPECT_EQ(LeeFichero(dir / "a.txt"), "viejo");
  size_t n = 0;
  for ([[maybe_unused]] auto& f : std::filesystem::directory_iterator(dir.Ruta())) ++n;
  EXPECT_EQ(n, 1u);
}

// Two writers alive at once, fed alternately in pieces from one byte to several times the
// writer's buffer: each file holds exactly its own bytes.
TEST(EscritorAtomico, DosALaVezMuchasVecesSuBuffer) {
  prueba::CarpetaTemporal dir;
  const size_t piezas[] = {1, 3, 100, 4095, 65535, 65536, 65537, 262144, 300001, 7};
  std::string esperado[2];
  {
    EscritorAtomico a(dir / "a.txt"), b(dir / "b.txt");
    EscritorAtomico* escritores[2] = {&a, &b};
    size_t n = 0;
    while (esperado[1].size() < 40 * kBufferEscritor) {
      for (int e = 0; e < 2; ++e) {
        const size_t largo = piezas[(n + 3 * e) % std::size(piezas)];
        std::string pieza;
        for (size_t i = 0; i < largo; ++i) pieza += static_cast<char>('a' + 13 * e + (n + i) % 13);
        escritores[e]->Escribe(pieza);
        esperado[e] += pieza;
      }
      ++n;
    }
    a.Confirma();
    b.Confirma();
  }
  EXPECT_TRUE(LeeFichero(dir / "a.txt") == esperado[0]);
  EXPECT_TRUE(LeeFichero(dir / "b.txt") == esperado[1]);
}

TEST(Fichero, Errores) {
  try {
    EscribeFichero("/no/existe/a.FAN", "x");
    FAIL();
  } catch (const ErrorSistema& e) {
    EXPECT_STREQ(e.what(), "Cannot create file /no/existe/a.FAN");
  }
  EXPECT_THROW(LeeFichero("/no/existe/a.FAN"), ErrorSistema);
}

TEST(Fichero, Carpetas) {
  EXPECT_EQ(CarpetaDe("/a/b/c.FAN"), "/a/b/");
  EXPECT_EQ(CarpetaDe("c.FAN"), "");
  EXPECT_EQ(CarpetaDe("/a/b/"), "/a/b/");
}

}  // namespace
}  // namespace uf
