#pragma once
// FAN lines for the split's tests: the fields the split reads, over blanks, at fixed lengths.

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fantool/atrasos/divide.h"
#include "fantool/core/campos.h"
#include "fantool/tests/lineas_fan.h"

namespace fan::prueba {

using ::prueba::LineaFAN;

// EMP with year at 54-57, period (from and to months) at 58-61 and type at 62-64.
inline std::string Emp(std::string_view anio = "2011", std::string_view periodo = "0112",
                       std::string_view tipo = "L03") {
  using namespace campo;
  return LineaFAN("EMP")
      .Con(kClaveEmpresa, "280123456789012")
      .Con(kAnioLiquidacion, anio)
      .Con(kMesDesde, periodo)
      .Con(kTipoLiquidacion, tipo)
      .Largo(80);
}
inline std::string Rzs(std::string_view cnae) {
  return LineaFAN("RZS").En(4, "EMPRESA DE PRUEBA").Con(campo::kCodigoCnae, cnae).Largo(80);
}
inline std::string Tra(std::string_view clave) {
  return LineaFAN("TRA")
      .Con(campo::kClaveTrabajador, clave)
      .Con(campo::kIdentificadorTrabajador, clave)
      .Largo(60);
}
inline std::string Ayn() { return LineaFAN("AYN").Largo(20); }
// DAT with month at 7-8, contract type at 36-38 and occupation letter at 45.
inline std::string Dat(std::string_view mes, std::string_view contrato = "100",
                       std::string_view ocupacion = " ") {
  using namespace campo;
  return LineaFAN("DAT")
      .En(4, "001")
      .Con(kMesDatos, mes)
      .Con(kTipoContrato, contrato)
      .Con(kCodigoOcupacion, ocupacion)
      .Largo(70);
}
// EDL with element code at 4-7 and amount at 11-17.
inline std::string Edl(std::string_view codigo, std::string_view importe) {
  return LineaFAN("EDL")
      .Con(campo::kEdlCodigoElemento, codigo)
      .Con(campo::kImporteElemento, importe)
      .Largo(17);
}
inline std::string Tct(std::string_view numero = "000000") {
  return LineaFAN("TCT").Con(campo::kNumeroTrabajadores, numero).Largo(20);
}
// EDT with total code at 4-7, rate field at 22-30 and recognisable filler in the number fields.
inline std::string Edt(std::string_view codigo, std::string_view tipo = "         ") {
  using namespace campo;
  return LineaFAN("EDT")
      .Con(kEdtCodigoElemento, codigo)
      .Con(kBaseTotal, "99999999999")
      .Con(kClaseTipo, tipo)
      .Con(kCuotaTotal, "88888888888")
      .En(42, "FIN");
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
  std::vector<std::string> l = {LineaFAN("ETI").En(4, "ENVIO DE PRUEBA").Largo(40)};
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
      l.push_back(LineaFAN("DAT")
                      .En(4, "001")
                      .Con(campo::kMesDatos, mes[h])
                      .Con(campo::kTipoContrato, "100")
                      .En(50, clave)
                      .Largo(70));
      l.push_back(LineaFAN("EDL")
                      .Con(campo::kEdlCodigoElemento, "BA01")
                      .Con(campo::kImporteElemento, importe[h])
                      .En(20, clave));
      l.push_back(LineaFAN("EDL")
                      .Con(campo::kEdlCodigoElemento, "BA02")
                      .Con(campo::kImporteElemento, importe[1 - h])
                      .En(20, clave));
    }
  }
  totales(l);
  l.push_back(LineaFAN("ETF").En(4, "FIN").Largo(20));
  return l;
}

// An output kept in memory.
struct Memoria : SalidaFAN {
  std::vector<std::string> lineas;
  void Linea(std::string_view l) override { lineas.emplace_back(l); }
};

}  // namespace fan::prueba
