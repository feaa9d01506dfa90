#pragma once
// FAN lines for the analyses' tests (the fields the analyses read, over blanks), and the search
// for records to sum as a list.

#include <string>
#include <vector>

#include "fantool/analisis/analiza_dat.h"
#include "fantool/core/campos.h"
#include "fantool/core/lineas.h"
#include "fantool/tests/lineas_fan.h"

namespace prueba {

inline std::string Emp(const std::string& clave, const std::string& tipo = "L03",
                       const std::string& anio = "2008") {
  using namespace fan::campo;
  return LineaFAN("EMP")
      .Con(kClaveEmpresa, clave)
      .Con(kAnioLiquidacion, anio)
      .Con(kMesDesde, "01")
      .Con(kMesHasta, "12")
      .Con(kTipoLiquidacion, tipo);
}

inline std::string Tra(const std::string& clave, const std::string& identificador) {
  using namespace fan::campo;
  return LineaFAN("TRA")
      .Con(kClaveTrabajador, clave)
      .Con(kIdentificadorTrabajador, identificador)
      .En(40, "X");
}

// A DAT line for month "mes" (two characters) with "resto" from position 22 on.
inline std::string Dat(const std::string& mes, const std::string& resto = "CONTENIDO",
                       const std::string& p18a21 = "    ") {
  using namespace fan::campo;
  return LineaFAN("DAT")
      .En(4, "001")
      .Con(kMesDatos, mes)
      .En(9, "ABCDEFGHI")
      .En(18, p18a21)
      .Con(kDatComparado2, resto);
}

inline std::string Tct(const std::string& numero) {
  return LineaFAN("TCT").En(4, "00000").Con(fan::campo::kNumeroTrabajadores, numero);
}

// The texts of the search for records to sum, in order.
inline std::vector<std::string> RegistrosASumar(const fan::ListaFAN& lista) {
  std::vector<std::string> textos;
  fan::BuscaRegistrosASumar(lista, [&](const std::string& t) { textos.push_back(t); });
  return textos;
}

inline fan::ListaFAN Lista(const std::vector<std::string>& lineas) {
  return fan::ListaFAN::DesdeLineas(lineas);
}

}  // namespace prueba
