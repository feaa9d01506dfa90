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
