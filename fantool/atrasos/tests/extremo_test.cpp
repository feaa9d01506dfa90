// A realistic liquidation split from its file to both result files, compared byte for byte with
// the files that tests/datos/genera.py worked out on its own.

#include <gtest/gtest.h>

#include <string>

#include "fantool/atrasos/atrasos.h"
#include "shared/core/fichero.h"
#include "shared/tests/prueba_util.h"

namespace fan {
namespace {

const std::string kDatos = ONDRILO_DATOS_ATRASOS "/";

TEST(AtrasosDeUnFichero, IgualQueLosEsperados) {
  prueba::CarpetaTemporal carpeta;
  const std::string entrada = carpeta / "LIQ00042.FAN";
  uf::EscribeFichero(entrada, uf::LeeFichero(kDatos + "LIQ00042.FAN"));

  const ResultadoAtrasos r = AtrasosPartidos(ListaFAN::DesdeFichero(entrada), entrada);
  ASSERT_EQ(r.estado, EstadoAtrasos::kDividido) << r.texto;
  EXPECT_EQ(r.fichero1, carpeta / "98Q00042.FAN");
  EXPECT_EQ(r.fichero2, carpeta / "99Q00042.FAN");
  EXPECT_EQ(uf::LeeFichero(r.fichero1), uf::LeeFichero(kDatos + "98Q00042.FAN"));
  EXPECT_EQ(uf::LeeFichero(r.fichero2), uf::LeeFichero(kDatos + "99Q00042.FAN"));
}

}  // namespace
}  // namespace fan
