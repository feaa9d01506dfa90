#pragma once
// Hand-made FAN lines for the split's tests: each field put at its 1-based position over blanks.

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fantool/atrasos/divide.h"

namespace fan::prueba {

inline std::string Linea(std::string_view segmento,
                         std::initializer_list<std::pair<size_t, std::string_view>> campos,
                         size_t largo = 0) {
  std::string l(segmento);
  for (const auto& [pos, texto] : campos) {
    if (l.size() < pos - 1 + texto.size()) l.resize(pos - 1 + texto.size(), ' ');
    l.replace(pos - 1, texto.size(), texto);
  }
  if (l.size() < largo) l.resize(largo, ' ');
  return l;
}

// EMP with year at 54-57, period at 58-61 and type at 62-64.
inline std::string Emp(std::string_view anio = "2011", std::string_view periodo = "0112",
                       std::string_view tipo = "L03") {
  return Linea("EMP", {{4, "280123456789012"}, {54, anio}, {58, periodo}, {62, tipo}}, 80);
}
inline std::string Rzs(std::string_view cnae) {
  return Linea("RZS", {{4, "EMPRESA DE PRUEBA"}, {61, cnae}}, 80);
}
inline std::string Tra(std::string_view clave) { return Linea("TRA", {{4, clave}, {20, clave}}, 60); }
inline std::string Ayn() { return Linea("AYN", {}, 20); }
// DAT with month at 7-8, contract type at 36-38 and occupation letter at 45.
inline std::string Dat(std::string_view mes, std::string_view contrato = "100",
                       std::string_view ocupacion = " ") {
  return Linea("DAT", {{4, "001"}, {7, mes}, {36, contrato}, {45, ocupacion}}, 70);
}
// EDL with element code at 4-7 and amount at 11-17.
inline std::string Edl(std::string_view codigo, std::string_view importe) {
  return Linea("EDL", {{4, codigo}, {11, importe}}, 17);
}
inline std::string Tct(std::string_view numero = "000000") { return Linea("TCT", {{9, numero}}, 20); }
// EDT with total code at 4-7, rate field at 22-30 and recognisable filler in the number fields.
inline std::string Edt(std::string_view codigo, std::string_view tipo = "         ") {
  return Linea("EDT", {{4, codigo}, {11, "99999999999"}, {22, tipo}, {31, "88888888888"}, {42, "FIN"}});
}

// A liquidation far larger than any buffer on its way to a file: companies of 500 workers, each
// worker with a DAT line and two EDL lines in each half-year, then the worker count and the
// company totals, between an ETI and an ETF line. The worker's key at position 50 of its DAT and
// at 20 of its EDL lines makes every line but EMP, RZS, AYN, TCT and EDT unique.
inline std::vector<std::string> LiquidacionGrande(int trabajadores, std::string_view anio = "2011") {
  auto totales = [](std::vector<std::string>& l) {
    l.push_back(Tct());
    for (const char* codigo : {"BA01", "BA02", "CD01"}) l.push_back(Edt(codigo));
    l.push_back(Edt("CA01", "T02360000"));
  };
  std::vector<std::string> l = {Linea("ETI", {{4, "ENVIO DE PRUEBA"}}, 40)};
  for (int t = 0; t < trabajadores; ++t) {
    if (t % 500 == 0) {
      if (t) totales(l);
      l.push_back(Emp(anio, "0112"));
      l.push_back(Rzs("01"));
    }
    char clave[16], mes[2][4], importe[2][8];
    std::snprintf(clave, sizeof clave, "%010d", t);
    std::snprintf(mes[0], sizeof mes[0], "%02d", 1 + t % 6);
    std::snprintf(mes[1], sizeof mes[1], "%02d", 7 + t / 6 % 6);
    std::snprintf(importe[0], sizeof importe[0], "%07d", t * 37 % 100000);
    std::snprintf(importe[1], sizeof importe[1], "%07d", t * 91 % 100000);
    l.push_back(Tra(clave));
    l.push_back(Ayn());
    for (int h = 0; h < 2; ++h) {
      l.push_back(Linea("DAT", {{4, "001"}, {7, mes[h]}, {36, "100"}, {50, clave}}, 70));
      l.push_back(Linea("EDL", {{4, "BA01"}, {11, importe[h]}, {20, clave}}));
      l.push_back(Linea("EDL", {{4, "BA02"}, {11, importe[1 - h]}, {20, clave}}));
    }
  }
  totales(l);
  l.push_back(Linea("ETF", {{4, "FIN"}}, 20));
  return l;
}

// An output kept in memory.
struct Memoria : SalidaFAN {
  std::vector<std::string> lineas;
  void Linea(std::string_view l) override { lineas.emplace_back(l); }
};

}  // namespace fan::prueba
