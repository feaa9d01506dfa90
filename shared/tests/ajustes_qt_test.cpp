// The settings path the windows get: beside the executable in a writable build folder, else in the
// user's configuration folder (the test run by a user who may not write in the build folder).
#include "shared/qt/ajustes_qt.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>

#include "shared/core/ajustes.h"
#include "shared/core/fichero.h"
#include "shared/tests/prueba_util.h"

namespace {

TEST(RutaAjustes, SegunSePuedaEscribirJuntoAlEjecutable) {
  prueba::CarpetaTemporal config;
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config / "config"));
  int argc = 1;
  char nombre[] = "ajustes_qt_test";
  char* argv[] = {nombre, nullptr};
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("ondrilo-prueba"));
  const std::string ruta = uf::RutaAjustes("Prueba.ini");
  if (uf::CarpetaEscribible(uf::CarpetaEjecutable())) {
    EXPECT_EQ(ruta, uf::CarpetaEjecutable() + "Prueba.ini");
    EXPECT_FALSE(std::filesystem::exists(config / "config"));
  } else {
    EXPECT_EQ(ruta, config / "config/ondrilo-prueba/Prueba.ini");
    EXPECT_TRUE(std::filesystem::is_directory(config / "config/ondrilo-prueba"));
  }
}

}  // namespace
