// A realistic liquidation split from its file to both result files, compared byte for byte with
// the files that tests/datos/genera.py worked out on its own.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_set>

#include "fantool/atrasos/atrasos.h"
#include "fantool/atrasos/tests/lineas_prueba.h"
#include "shared/core/error.h"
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

TEST(AtrasosDeUnFichero, LeidoSobreLaMarchaIgualQueLaLista) {
  ::prueba::CarpetaTemporal carpeta;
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
  ::prueba::CarpetaTemporal desdeFichero, desdeLista;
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

// The file read once, the half-year check and the split together, ends as the check followed by
// the split over the list: the check's error first wherever it stands, nothing for one half-year
// whatever the split would have said, and nothing left beside the input after an error.
TEST(AtrasosDeUnFichero, UnaPasadaTerminaComoLasDos) {
  using prueba::Dat, prueba::Edl, prueba::Emp, prueba::Tra;
  const struct {
    const char* nombre;
    std::vector<std::string> lineas;
  } casos[] = {
      {"dos semestres",
       {Emp(), Tra("T1"), Dat("03"), Edl("BA00", "0001000"), Dat("09"), Edl("BA00", "0002000")}},
      {"un semestre", {Emp(), Tra("T1"), Dat("03"), Edl("BA00", "0001000")}},
      {"error del reparto y un semestre", {Emp(), Tra("T1"), Dat("03"), Edl("BA00", "00x1000")}},
      {"error del reparto y dos semestres", {Emp(), Tra("T1"), Dat("03"), Edl("BA00", "00x1000"), Dat("09")}},
      {"mes malo tras un error del reparto",
       {Emp(), Tra("T1"), Dat("03"), Edl("BA00", "00x1000"), Dat("09"), Tra("T2"), Dat("1x")}},
      {"mes malo tras los dos semestres", {Emp(), Tra("T1"), Dat("03"), Dat("09"), Dat(" x")}},
      {"mes y contrato malos", {Emp(), Tra("T1"), Dat("09"), Dat("1x", "ABC")}},
      {"contrato malo en el primer semestre", {Emp(), Tra("T1"), Dat("03", "ABC"), Dat("09")}},
      {"contrato malo en el segundo semestre", {Emp(), Tra("T1"), Dat("03"), Dat("09", "ABC")}},
      {"contrato malo, un semestre", {Emp(), Tra("T1"), Dat("09", "ABC"), Dat("10")}},
      {"contrato malo antes del primer trabajador",
       {Emp(), Dat("09", "ABC"), Tra("T1"), Dat("03"), Dat("10")}},
  };
  for (const auto& c : casos) {
    std::string finales[2];
    for (int fichero = 0; fichero < 2; ++fichero) {
      ::prueba::CarpetaTemporal carpeta;
      const std::string entrada = carpeta / "LIQ00042.FAN";
      uf::EscribeFichero(entrada, UneLineas(c.lineas));
      std::string& final = finales[fichero];
      try {
        const ResultadoAtrasos r = fichero ? AtrasosPartidos(FicheroFAN(entrada))
                                           : AtrasosPartidos(ListaFAN::DesdeLineas(c.lineas), entrada);
        final = std::to_string(static_cast<int>(r.estado)) + " " + r.texto;
        for (const std::string& f : {r.fichero1, r.fichero2})
          if (!f.empty()) final += " " + uf::LeeFichero(f);
      } catch (const uf::ErrorSistema& e) {
        final = std::string("error ") + e.what();
      }
      for (const auto& f : std::filesystem::directory_iterator(carpeta.Ruta()))
        final += " " + f.path().filename().string();
    }
    EXPECT_EQ(finales[1], finales[0]) << c.nombre;
  }
}

// Workers of one line up to thousands of lines, some holding more bytes than the buffer on the way
// to the file: each result file holds, between its EMP and TCT lines, exactly each worker's TRA
// and AYN lines and that worker's lines of its half-year, in input order.
TEST(AtrasosDeUnFichero, TrabajadoresDeMuchasLineas) {
  using prueba::Ayn, prueba::Dat, prueba::Edl, prueba::Emp, prueba::Tct, prueba::Tra;
  std::vector<std::string> lineas = {Emp()};
  std::vector<std::string> esperadas[2];
  int importe = 0;
  for (const int pares : {1, 7, 6000, 2, 90, 11000, 3}) {
    const std::string tra = Tra("T" + std::to_string(pares)), ayn = Ayn();
    lineas.push_back(tra);
    lineas.push_back(ayn);
    for (auto& e : esperadas) e.insert(e.end(), {tra, ayn});
    for (int i = 0; i < pares; ++i) {
      for (int h = 0; h < 2; ++h) {
        char cifras[16];
        std::snprintf(cifras, sizeof cifras, "%07d", ++importe);
        const std::string dat = Dat(h == 0 ? "02" : "11") + cifras, edl = Edl("BA01", cifras) + "  FILA";
        lineas.insert(lineas.end(), {dat, edl});
        esperadas[h].insert(esperadas[h].end(), {dat, edl});
      }
    }
  }
  lineas.push_back(Tct());
  ::prueba::CarpetaTemporal carpeta;
  const std::string entrada = carpeta / "LARGOS01.FAN";
  uf::EscribeFichero(entrada, UneLineas(lineas));
  const ResultadoAtrasos r = AtrasosPartidos(FicheroFAN(entrada));
  ASSERT_EQ(r.estado, EstadoAtrasos::kDividido) << r.texto;
  const std::string ficheros[2] = {r.fichero1, r.fichero2};
  for (int h = 0; h < 2; ++h) {
    const std::string bytes = uf::LeeFichero(ficheros[h]);
    ASSERT_GT(bytes.size(), 1u << 20) << "a worker alone holds several times the buffer";
    const ListaFAN escritas = ListaFAN::DesdeBytes(bytes);
    ASSERT_EQ(escritas.size(), esperadas[h].size() + 2) << ficheros[h];
    EXPECT_EQ(escritas[0].substr(0, 3), "EMP");
    EXPECT_EQ(escritas[escritas.size() - 1], Tct("000007"));
    for (size_t i = 0; i < esperadas[h].size(); ++i)
      ASSERT_EQ(escritas[i + 1], esperadas[h][i]) << ficheros[h] << ", line " << i + 2;
  }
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

  // The command-line tool's way, the file read as it goes: the same two files.
  const ResultadoAtrasos f = AtrasosPartidos(FicheroFAN(entrada));
  ASSERT_EQ(f.estado, EstadoAtrasos::kDividido) << f.texto;
  for (int h = 0; h < 2; ++h) {
    std::string esperado;
    for (const std::string& l : memoria[h].lineas) esperado += l + "\r\n";
    EXPECT_TRUE(uf::LeeFichero(ficheros[h]) == esperado) << ficheros[h] << ", del fichero";
  }
}

}  // namespace
}  // namespace fan
