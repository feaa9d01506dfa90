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

TEST(AtrasosDeUnFichero, LeidoSobreLaMarchaIgualQueLaLista) {
  prueba::CarpetaTemporal carpeta;
  const std::string entrada = carpeta / "LIQ00042.FAN";
  uf::EscribeFichero(entrada, uf::LeeFichero(kDatos + "LIQ00042.FAN"));
  const ResultadoAtrasos r = AtrasosPartidos(FicheroFAN(entrada));
  ASSERT_EQ(r.estado, EstadoAtrasos::kDividido) << r.texto;
  EXPECT_EQ(r.fichero1, carpeta / "98Q00042.FAN");
  EXPECT_EQ(uf::LeeFichero(r.fichero1), uf::LeeFichero(kDatos + "98Q00042.FAN"));
  EXPECT_EQ(uf::LeeFichero(r.fichero2), uf::LeeFichero(kDatos + "99Q00042.FAN"));
}

// The sample's companies repeated into a file of many read blocks (about 5 MB, LF breaks): read
// as it goes, the split writes what it writes from the whole list.
TEST(AtrasosDeUnFichero, MuchosBloquesIgualQueLaLista) {
  const ListaFAN muestra = ListaFAN::DesdeBytes(uf::LeeFichero(kDatos + "LIQ00042.FAN"));
  std::string cuerpo, bytes = std::string(muestra[0]) + "\n";
  for (size_t i = 1; i + 1 < muestra.size(); ++i) cuerpo += std::string(muestra[i]) + "\n";
  for (int i = 0; i < 800; ++i) bytes += cuerpo;
  bytes += std::string(muestra[muestra.size() - 1]) + "\n";
  prueba::CarpetaTemporal desdeFichero, desdeLista;
  uf::EscribeFichero(desdeFichero / "LIQ00042.FAN", bytes);
  uf::EscribeFichero(desdeLista / "LIQ00042.FAN", bytes);
  const ResultadoAtrasos f = AtrasosPartidos(FicheroFAN(desdeFichero / "LIQ00042.FAN"));
  const ResultadoAtrasos l = AtrasosPartidos(ListaFAN::DesdeBytes(bytes), desdeLista / "LIQ00042.FAN");
  ASSERT_EQ(f.estado, EstadoAtrasos::kDividido) << f.texto;
  ASSERT_EQ(l.estado, EstadoAtrasos::kDividido) << l.texto;
  for (const auto& [a, b] : {std::pair{f.fichero1, l.fichero1}, std::pair{f.fichero2, l.fichero2}}) {
    const std::string enFichero = uf::LeeFichero(a), enLista = uf::LeeFichero(b);
    EXPECT_GT(enFichero.size(), 1000000u);
    EXPECT_TRUE(enFichero == enLista) << a;
  }
}

}  // namespace
}  // namespace fan
