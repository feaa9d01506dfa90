// The icons installed for the desktop are the ones the windows paint.
#include <gtest/gtest.h>

#include <string>

#include "converter/gui/iconos.h"
#include "fantool/gui/iconos.h"
#include "shared/core/fichero.h"

namespace {

TEST(IconosInstalados, SonLosDeLasVentanas) {
  const struct {
    const char* fichero;
    const char* svg;
  } casos[] = {
      {"vistrel.svg", fan::SvgPrograma()},
      {"tabulor.svg", conv::SvgPrograma()},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(uf::LeeFichero(std::string(ONDRILO_ICONOS) + c.fichero), std::string(c.svg) + "\n")
        << c.fichero;
  }
}

}  // namespace
