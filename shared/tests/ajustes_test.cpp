/*
 * Checks how the settings folder is chosen. CarpetaAjustes picks the executable's folder or the
 * user's, adding a missing slash. AjustesJuntoAlEjecutable allows the executable's folder only if
 * it exists, is writable and matches no install folder, however that folder is spelled.
 * CarpetaEscribible reports a read-only folder.
 */
#include "shared/core/ajustes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/tests/prueba_util.h"

namespace uf {
namespace {

TEST(Ajustes, CarpetaSegunLaDecision) {
  const struct {
    const char* nombre;
    bool junto;
    std::string usuario, esperada;
  } casos[] = {
      {"writable executable folder", true, "/home/ana/.config/vistrel/", "/opt/nominas/"},
      {"installed program", false, "/home/ana/.config/vistrel/", "/home/ana/.config/vistrel/"},
      {"user folder without its slash", false, "/home/ana/.config/vistrel", "/home/ana/.config/vistrel/"},
      {"no home folder at all", false, "", "/opt/nominas/"},
  };
  for (const auto& c : casos) {
    // With an empty user folder, the executable's folder is expected even when junto is false.
    EXPECT_EQ(CarpetaAjustes("/opt/nominas/", c.junto, c.usuario), c.esperada) << c.nombre;
  }
}

TEST(Ajustes, JuntoAlEjecutableSiSePuedeEscribirYNoEsDeInstalacion) {
  prueba::CarpetaTemporal dir;
  // Ruta() ends in a slash. Dropping it, or adding "/./", checks that install folders are compared
  // as paths, not as text.
  const std::string sinBarra = dir.Ruta().substr(0, dir.Ruta().size() - 1);
  const struct {
    const char* nombre;
    std::vector<std::string> instalacion;
    bool junto;
  } casos[] = {
      {"a build folder", {"/usr/local/bin", "/usr/bin"}, true},
      {"no install folders known", {}, true},
      {"the install folder itself", {"/usr/local/bin", dir.Ruta()}, false},
      {"the install folder written without its slash", {sinBarra}, false},
      {"the install folder written loosely", {sinBarra + "/./"}, false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(AjustesJuntoAlEjecutable(dir.Ruta(), c.instalacion), c.junto) << c.nombre;
  }
  EXPECT_FALSE(AjustesJuntoAlEjecutable(dir / "no-existe/", {})) << "a folder that is not there";
}

TEST(Ajustes, CarpetaSinPermisoDeEscritura) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write in any folder";
  prueba::CarpetaTemporal dir;
  ::mkdir((dir / "bin").c_str(), 0555);
  // With mode 0555, bin can be read but not written, so it is refused while its writable parent is
  // accepted.
  EXPECT_FALSE(CarpetaEscribible(dir / "bin/"));
  EXPECT_FALSE(AjustesJuntoAlEjecutable(dir / "bin/", {}));
  EXPECT_TRUE(CarpetaEscribible(dir.Ruta()));
  ::chmod((dir / "bin").c_str(), 0755);
}

}  // namespace
}  // namespace uf
