#pragma once
// The second half of a check: the concepts and totals computed from the scan's running totals.
// Amounts in euros as doubles; every product rounded to cents and every sum of several amounts is
// formed in long double and stored as a double.
//
//   concept  base             cuota
//   CA01     SB0+SB1          R2(base * TipoContingenciasComunes / 100)
//   CA02     SB20+SB21        R2(23.6 * base / 100)
//   CA22     0                SD1+SD6+SD17
//   CA30     0                CuotaIT+CuotaIMS
//   CA31     0                CuotaIT
//   CA32     0                CuotaIMS
//   CA50     SB0+SB2          CuotaOtras
//   CA57     SB20+SB22        CuotaOtrasEmpresa
//   CA60     0                SD7+SD10+SD11+SD13+SD16+SD20+SD21+SD22+SD23+SD25+SD28
//
//   TT10 = R2(SB10 * TipoHorasExtraFuerzaMayor / 100) + CA01 + CA02 - CA22 + R2(SB11 * TipoOtrasHorasExtra /
//   100) TT20 = CA30 - SD3;  TT30 = CA50 + CA57 - CA60 - SD24;  TT91 = TT10 + TT20 + TT30
// (SB: SumaBases, SD: SumaDeducciones; a concept in a total stands for its cuota.)

#include "fantool/comprobacion/recorrido.h"

namespace fan {

struct Concepto {
  double base = 0;
  double cuota = 0;
};

struct Conceptos {
  Concepto CA01, CA02, CA22, CA30, CA31, CA32, CA50, CA57, CA60;
};

struct Totales {
  double TT10 = 0, TT20 = 0, TT30 = 0, TT91 = 0;
};

Conceptos CalculaConceptos(const TotalesRecorrido& t);
Totales CalculaTotales(const TotalesRecorrido& t, const Conceptos& c);

}  // namespace fan
