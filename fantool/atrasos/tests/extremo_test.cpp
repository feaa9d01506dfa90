// A realistic liquidation split from its file to both result files, compared byte for byte with
// the files that tests/datos/genera.py worked out on its own.

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "fantool/atrasos/atrasos.h"
#include "fantool/atrasos/tests/lineas_prueba.h"
#include "shared/core/fichero.h"
#include "shared/tests/prueba_util.h"

namespace fan {
namespace {

const std::string kDatos = ONDRILO_DATOS_ATRASOS "/";

TEST(AtrasosDeUnFichero, IgualQueLosEsperados) {
  ::prueba::CarpetaTemporal carpeta;
  const std::string entrada = carpeta / "LIQ00042.FAN";
  uf::EscribeFichero(entrada, uf::LeeFichero(kDatos + "LIQ00042.FAN"));

  const ResultadoAtrasos r = AtrasosPartidos(ListaFAN::DesdeFichero(entrada), entrada);
  ASSERT_EQ(r.estado, EstadoAtrasos::kDividido) << r.texto;
  EXPECT_EQ(r.fichero1, carpeta / "98Q00042.FAN");
  EXPECT_EQ(r.fichero2, carpeta / "99Q00042.FAN");
  EXPECT_EQ(uf::LeeFichero(r.fichero1), uf::LeeFichero(kDatos + "98Q00042.FAN"));
  EXPECT_EQ(uf::LeeFichero(r.fichero2), uf::LeeFichero(kDatos + "99Q00042.FAN"));
}

// Both result files of a split many times larger than the buffers on their way to disk, byte for
// byte as the same split kept in memory; and no line of them but the rewritten ones (EMP, TCT,
// EDT) is anything but a line of the input.
TEST(AtrasosDeUnFichero, GrandeIgualQueEnMemoria) {
  ::prueba::CarpetaTemporal carpeta;
  const std::vector<std::string> lineas = prueba::LiquidacionGrande(30000);
  const std::string entrada = carpeta / "GRANDE01.FAN";
  uf::EscribeFichero(entrada, UneLineas(lineas));
  const ListaFAN lista = ListaFAN::DesdeFichero(entrada);

  prueba::Memoria memoria[2];
  DivideAtrasos(lista, memoria[0], memoria[1]);
  const ResultadoAtrasos r = AtrasosPartidos(lista, entrada);
  ASSERT_EQ(r.estado, EstadoAtrasos::kDividido) << r.texto;

  const std::unordered_set<std::string> deEntrada(lineas.begin(), lineas.end());
  const std::string ficheros[2] = {r.fichero1, r.fichero2};
  for (int h = 0; h < 2; ++h) {
    std::string esperado;
    for (const std::string& l : memoria[h].lineas) esperado += l + "\r\n";
    ASSERT_GT(esperado.size(), 3u << 20) << "each half several megabytes";
    const std::string escrito = uf::LeeFichero(ficheros[h]);
    EXPECT_TRUE(escrito == esperado) << ficheros[h] << " differs from the split in memory";
    size_t ajenas = 0;
    for (const std::string_view l : ListaFAN::DesdeBytes(escrito)) {
      const std::string_view segmento = l.substr(0, 3);
      if (segmento != "EMP" && segmento != "TCT" && segmento != "EDT" &&
          !deEntrada.contains(std::string(l))) {
        if (++ajenas <= 3) ADD_FAILURE() << ficheros[h] << ": a line not in the input: " << l;
      }
    }
    EXPECT_EQ(ajenas, 0u) << ficheros[h];
  }
}

}  // namespace
}  // namespace fan
