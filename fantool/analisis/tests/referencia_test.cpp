// Analyze DAT against a plain transcription of its rules (sorted set of folded keys, linear search
// of the accepted records), on many small random files and a few long ones; Level workers against
// a sorted set of folded identifiers.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>

#include "fantool/analisis/analiza_dat.h"
#include "fantool/analisis/limites_analisis.h"
#include "fantool/analisis/mensajes.h"
#include "fantool/analisis/tests/lineas_prueba.h"
#include "fantool/analisis/trabajadores.h"
#include "fantool/core/campos.h"
#include "fantool/core/fichero_fan.h"
#include "shared/core/codigos.h"
#include "shared/tests/prueba_util.h"

namespace fan {
namespace {

using prueba::RegistrosASumar;

std::string P(std::string_view l, size_t d, size_t h) { return std::string(Posiciones(l, d, h)); }

std::string InformeReferencia(const std::vector<std::string>& lineas) {
  std::set<std::string> claves;
  std::string emp(15, ' '), tra(12, ' ');
  int empresas = 0, trabajadores = 0, segmentos = 0, duplicados = 0;
  for (const auto& l : lineas) {
    const std::string s = P(l, 1, 3);
    if (s == "EMP") emp = P(l, 4, 18), ++empresas;
    if (s == "TRA") tra = P(l, 4, 15), ++trabajadores;
    if (s == "DAT") {
      ++segmentos;
      if (!claves.insert(uf::MinusculasCp1252(emp + tra + P(l, 1, 17) + P(l, 22, 69))).second) ++duplicados;
    }
  }
  if (trabajadores == 0) return kSinTrabajadores;
  std::string r = "\r\nEl fichero contiene: \r\n" + std::to_string(empresas) + " empresas\r\n" +
                  std::to_string(trabajadores) + " trabajadores\r\n" + std::to_string(segmentos) +
                  " segmentos DAT";
  if (duplicados)
    return r + "\r\nERROR !!!\r\nEl fichero contiene " + std::to_string(duplicados) +
           " segmentos DAT duplicados";
  return r + "\r\nEl fichero FAN es correcto.\r\nNo hay segmentos DAT duplicados";
}

std::vector<std::string> SumasReferencia(const std::vector<std::string>& lineas) {
  std::set<std::string> claves;
  std::string emp, tra;
  std::vector<std::string> aceptadas, cajas;
  size_t marca = 0;
  for (const auto& l : lineas) {
    const std::string s = P(l, 1, 3);
    if (s == "EMP")
      emp = P(l, 4, 18);
    else if (s == "TRA")
      tra = P(l, 4, 15);
    if (s == "DAT") {
      if (claves.insert(uf::MinusculasCp1252(emp + tra + P(l, 1, 17) + P(l, 22, 69))).second) {
        aceptadas.push_back(l.substr(0, 70));
        continue;
      }
      for (size_t j = marca; j < aceptadas.size(); ++j)
        if (P(aceptadas[j], 1, 17) + P(aceptadas[j], 22, 69) == P(l, 1, 17) + P(l, 22, 69))
          cajas.push_back("Estos son los registros a sumar:\r\n" + l + "\r\n" + aceptadas[j]);
    } else if (s == "AYN") {
      marca = aceptadas.size();
    }
  }
  return cajas;
}

// "fichero": also through a file read as it goes (the command-line tool's path), with the default
// limits and with each of "limites" (keys sent to temporary files early, hashes that meet).
void Compara(const std::vector<std::string>& lineas, const std::string& nombre, bool fichero = true,
             const std::vector<LimitesAnalisis>& limites = {}) {
  const ListaFAN lista = ListaFAN::DesdeLineas(lineas);
  const std::string informe = InformeReferencia(lineas);
  const std::vector<std::string> sumas = SumasReferencia(lineas);
  ASSERT_EQ(InformeDAT(AnalizaDAT(lista)), informe) << nombre;
  ASSERT_EQ(RegistrosASumar(lista), sumas) << nombre;
  std::vector<std::string> juntas;
  const auto junta = [&](const std::string& t) { juntas.push_back(t); };
  AnalizaDATConRegistros(
      lista, [&](const ResultadoDAT& r) { junta(InformeDAT(r)); }, junta);
  std::vector<std::string> esperadas = {informe};
  if (informe.find("ERROR") != std::string::npos)
    esperadas.insert(esperadas.end(), sumas.begin(), sumas.end());
  ASSERT_EQ(juntas, esperadas) << nombre;
  if (!fichero) return;

  // The same read from a file as it goes, with CR LF and LF breaks mixed.
  static prueba::CarpetaTemporal carpeta;
  const std::string ruta = carpeta / "REF.FAN";
  std::string bytes;
  for (size_t i = 0; i < lineas.size(); ++i) bytes += lineas[i] + (i % 3 ? "\r\n" : "\n");
  std::ofstream(ruta, std::ios::binary) << bytes;
  std::vector<std::string> delFichero;
  const auto anota = [&](const std::string& t) { delFichero.push_back(t); };
  AnalizaDATConRegistros(
      FicheroFAN(ruta), [&](const ResultadoDAT& r) { anota(InformeDAT(r)); }, anota);
  ASSERT_EQ(delFichero, esperadas) << nombre << ", del fichero";
  for (const LimitesAnalisis& l : limites) {
    delFichero.clear();
    AnalizaDATConRegistros(
        FicheroFAN(ruta), [&](const ResultadoDAT& r) { anota(InformeDAT(r)); }, anota, l);
    ASSERT_EQ(delFichero, esperadas) << nombre << ", del fichero con " << l.clavesEnMemoria
                                     << " claves en memoria, " << l.maxParticiones << " particiones, hash & "
                                     << l.mascaraHash;
  }
}

// Limits under which the keys go to temporary files almost at once and unequal keys share
// their hash all the time: every meeting is settled by reading the lines again.
LimitesAnalisis Limites(size_t claves, size_t particiones, uint32_t mascara) {
  LimitesAnalisis l;
  l.clavesEnMemoria = claves;
  l.maxParticiones = particiones;
  l.mascaraHash = mascara;
  return l;
}

// Lines from a small alphabet so that keys meet often: upper and lower case, accented letters,
// short lines, blank keys, DAT lines before any EMP or TRA line.
std::string LineaAlAzar(std::mt19937& azar) {
  auto uno = [&](std::initializer_list<const char*> v) { return std::string(v.begin()[azar() % v.size()]); };
  std::string l;
  switch (azar() % 8) {
    case 0:
      l = "EMP" + uno({"E1", "e1", "E2", "               ", "\xC9", "\xE9"});
      break;
    case 1:
      l = "TRA" + uno({"T1", "t1", "T2", "", "            "});
      break;
    case 2:
      l = "AYN";
      break;
    case 3:
      l = uno({"XXX", "dat", "ED", ""});
      break;
    default:
      l = "DAT001" + uno({"01", "02"}) + uno({"abc", "ABC", "\xF1", "\xD1"}) + std::string(6, ' ') +
          uno({"0000", "1111"}) + uno({"x", "X", "", "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"});
      if (azar() % 5 == 0) l.resize(azar() % l.size());
      if (azar() % 3 == 0) l += std::string(azar() % 20, 'q');
  }
  return l;
}

TEST(AnalizaDATReferencia, FicherosPequenosAlAzar) {
  std::mt19937 azar(20260101);
  for (int caso = 0; caso < 3000; ++caso) {
    std::vector<std::string> lineas(azar() % 40);
    for (auto& l : lineas) l = LineaAlAzar(azar);
    Compara(lineas, "caso " + std::to_string(caso), caso % 5 == 0,
            {Limites(2, 4, 3), Limites(1000, 4, 1), Limites(1, 2, UINT32_MAX)});
    if (HasFatalFailure()) return;
  }
}

// The keys go to temporary files at every point of a worker's block: the boxes of the duplicates
// that follow are searched again from the block's AYN line, with the records accepted before.
TEST(AnalizaDATReferencia, DesbordaEnCadaPunto) {
  const std::vector<std::string> lineas = {"EMPE1",
                                           "TRAT1",
                                           "AYN",
                                           "DAT0010100000000000000a",
                                           "DAT0010100000000000000b",
                                           "DAT0010100000000000000a",
                                           "DAT0010100000000000000c",
                                           "DAT0010100000000000000b",
                                           "AYN",
                                           "DAT0010100000000000000a",
                                           "DAT0010100000000000000a",
                                           "TRAT2",
                                           "AYN",
                                           "DAT0010100000000000000a",
                                           "DAT0010100000000000000A"};
  std::vector<LimitesAnalisis> limites;
  for (size_t claves = 1; claves <= 6; ++claves) limites.push_back(Limites(claves, 2, UINT32_MAX));
  limites.push_back(Limites(1, 4, 0));
  Compara(lineas, "desborda", true, limites);
}

// Long runs without AYN lines: the search then looks through many accepted records.
TEST(AnalizaDATReferencia, BloquesLargosSinAYN) {
  std::mt19937 azar(7);
  for (int caso = 0; caso < 6; ++caso) {
    std::vector<std::string> lineas = {"EMPE1", "TRAT1"};
    for (int i = 0; i < 1500; ++i) {
      if (azar() % 50 == 0) lineas.push_back("TRAT" + std::to_string(azar() % 4));
      if (caso % 2 && azar() % 400 == 0) lineas.push_back("AYN");
      lineas.push_back("DAT001" + std::to_string(azar() % 12) + std::string(13, ' ') +
                       std::to_string(azar() % 300));
    }
    Compara(lineas, "largo " + std::to_string(caso), true, {Limites(100, 8, 0xFF)});
  }
}

// A file of many read blocks (about 8 MB), with duplicates across companies and workers that
// come back later in the file.
TEST(AnalizaDATReferencia, FicheroDeMuchosBloques) {
  std::mt19937 azar(11);
  std::vector<std::string> lineas;
  for (int i = 0; i < 100000; ++i) {
    if (azar() % 200 == 0) lineas.push_back("EMPE" + std::to_string(azar() % 30));
    if (azar() % 20 == 0) lineas.push_back("TRAT" + std::to_string(azar() % 500));
    if (azar() % 10 == 0) lineas.push_back("AYN");
    lineas.push_back("DAT001" + std::to_string(azar() % 12) + std::string(13, ' ') +
                     std::to_string(azar() % 40) + std::string(40, 'v'));
  }
  // Over the files: some hundreds of KB each, many times their write buffer; with too few files
  // for the limit, each one holds more keys than it should and is settled all the same.
  Compara(lineas, "grande", true,
          {Limites(5000, 8, UINT32_MAX), Limites(5000, 2, UINT32_MAX), Limites(20000, 64, 0xFFF)});
}

// Level workers by its rules: distinct identifiers (positions 20-33, folded), repeated TRA lines
// and the last TCT count.
std::string TrabajadoresReferencia(const std::vector<std::string>& lineas) {
  std::set<std::string> ids;
  uint64_t tra = 0;
  int64_t total = 0;
  for (const auto& l : lineas) {
    const std::string s = P(l, 1, 3);
    if (s == "TRA") ++tra, ids.insert(uf::MinusculasCp1252(P(l, 20, 33)));
    if (s == "TCT") total = std::stoll(P(l, 9, 14));
  }
  if (ids.empty()) return kSinTrabajadores;
  const uint64_t duplicados = tra - ids.size();
  std::string r = "\r\nEl fichero contiene " + std::to_string(ids.size()) + " trabajadores";
  if (static_cast<int64_t>(ids.size()) != total)
    r += "\r\nERROR !!!\r\nEl total indica " + std::to_string(total) + " trabajadores";
  if (duplicados)
    r += "\r\nERROR !!!\r\nEl fichero contiene " + std::to_string(duplicados) + " segmentos TRA duplicados";
  if (static_cast<int64_t>(ids.size()) == total && !duplicados)
    r += "\r\nEl fichero es correcto.\r\nNo hay trabajadores duplicados";
  return r;
}

// Identifiers sent to temporary files at once or never, with hashes that always or never meet,
// too few files for the estimate and a file of many read blocks: the report is the reference's,
// over the list and over the file alike.
TEST(TrabajadoresReferencia, ConLimitesDeMemoria) {
  std::mt19937 azar(31);
  prueba::CarpetaTemporal carpeta;
  const std::string ruta = carpeta / "TRA.FAN";
  for (const int tamano : {0, 1, 2, 7, 40, 300, 120000}) {
    for (int vuelta = 0; vuelta < (tamano > 1000 ? 1 : 40); ++vuelta) {
      std::vector<std::string> lineas;
      const int distintos = 1 + static_cast<int>(azar() % (tamano / 2 + 2));
      for (int i = 0; i < tamano; ++i) {
        const unsigned r = azar() % 10;
        if (r == 0)
          lineas.push_back(prueba::Tct(Ceros(azar() % 50, 6)));
        else if (r < 4)
          lineas.push_back(prueba::Dat("01", std::string(40, 'd')));
        else  // identifiers in both cases, accented letters included, some shorter than the field
          lineas.push_back(prueba::Tra("T", std::string(azar() % 2 ? "Id" : "iD") +
                                                (azar() % 2 ? "\xD1" : "\xF1") +
                                                std::to_string(azar() % distintos)));
      }
      const std::string esperado = TrabajadoresReferencia(lineas);
      const std::string nombre = std::to_string(tamano) + " lineas, vuelta " + std::to_string(vuelta);
      ASSERT_EQ(CompruebaTrabajadores(prueba::Lista(lineas)), esperado) << nombre;
      std::string bytes;
      for (const auto& l : lineas) bytes += l + "\r\n";
      std::ofstream(ruta, std::ios::binary | std::ios::trunc) << bytes;
      const FicheroFAN f(ruta);
      ASSERT_EQ(CompruebaTrabajadores(f), esperado) << nombre;
      // Hashes that meet all the time cost a reading per meeting: only on the small files.
      const std::vector<LimitesAnalisis> limites =
          tamano > 1000
              ? std::vector<LimitesAnalisis>{Limites(5000, 2, UINT32_MAX), Limites(20000, 64, 0xFFFF)}
              : std::vector<LimitesAnalisis>{Limites(1, 2, UINT32_MAX), Limites(3, 4, 0), Limites(2, 256, 1),
                                             Limites(40, 8, 0xF)};
      for (const LimitesAnalisis& l : limites)
        ASSERT_EQ(CompruebaTrabajadores(f, l), esperado)
            << nombre << ", " << l.clavesEnMemoria << " en memoria, " << l.maxParticiones
            << " particiones, hash & " << l.mascaraHash;
    }
  }
}

}  // namespace
}  // namespace fan
