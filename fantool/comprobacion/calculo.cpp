/*
 * Turns a finished scan's running totals into the check's concepts, then into its totals.
 * CalculaConceptos must run first, because CalculaTotales reads the concepts' cuotas as well as
 * the raw sums. The report in comprobacion.cpp and the comparison in diferencias.cpp both call
 * this pair, so any change here moves both outputs.
 */
#include "fantool/comprobacion/calculo.h"

#include "fantool/cotizacion/cuota.h"
#include "shared/core/redondeo.h"

namespace fan {

namespace {

using Extendido = long double;

// uf::Redondea2 takes a double, so the long double value is narrowed first and the rounding to
// cents sees the stored double.
double R2(Extendido valor) { return uf::Redondea2(static_cast<double>(valor)); }

// The employer's common-contingencies rate of concept CA02, in percent.
constexpr double kTipoContingenciasEmpresa = 23.6;

}  // namespace

Conceptos CalculaConceptos(const TotalesRecorrido& t) {
  const auto& SB = t.SumaBases;
  const auto& SD = t.SumaDeducciones;
  Conceptos c;
  c.CA01.base = static_cast<double>(Extendido(SB[0]) + SB[1]);
  // Only the product is rounded; the base is stored unrounded, as the sum of the two SB entries.
  c.CA01.cuota = R2(Extendido(c.CA01.base) * TipoContingenciasComunes / 100);
  c.CA02.base = static_cast<double>(Extendido(SB[20]) + SB[21]);
  // With a base of 1000.00 the cuota is R2(23600 / 100) = 236.00.
  c.CA02.cuota = R2(Extendido(kTipoContingenciasEmpresa) * c.CA02.base / 100);
  // The deduction sums stay unrounded: only products are rounded to cents.
  c.CA22.cuota = static_cast<double>(Extendido(SD[1]) + SD[6] + SD[17]);
  c.CA30.cuota = static_cast<double>(Extendido(t.CuotaIT) + t.CuotaIMS);
  c.CA31.cuota = t.CuotaIT;
  c.CA32.cuota = t.CuotaIMS;
  c.CA50.base = static_cast<double>(Extendido(SB[0]) + SB[2]);
  c.CA50.cuota = t.CuotaOtras;
  c.CA57.base = static_cast<double>(Extendido(SB[20]) + SB[22]);
  c.CA57.cuota = t.CuotaOtrasEmpresa;
  c.CA60.cuota = static_cast<double>(Extendido(SD[7]) + SD[10] + SD[11] + SD[13] + SD[16] + SD[20] + SD[21] +
                                     SD[22] + SD[23] + SD[25] + SD[28]);
  return c;
}

Totales CalculaTotales(const TotalesRecorrido& t, const Conceptos& c) {
  const auto& SB = t.SumaBases;
  const auto& SD = t.SumaDeducciones;
  Totales r;
  // Each overtime product is rounded to cents on its own. The three cuotas are added as already
  // rounded amounts, and the whole sum is not rounded again.
  r.TT10 = static_cast<double>(Extendido(R2(Extendido(SB[10]) * TipoHorasExtraFuerzaMayor / 100)) +
                               (Extendido(c.CA01.cuota) + c.CA02.cuota - c.CA22.cuota) +
                               R2(Extendido(SB[11]) * TipoOtrasHorasExtra / 100));
  r.TT20 = static_cast<double>(Extendido(c.CA30.cuota) - SD[3]);
  r.TT30 = static_cast<double>(Extendido(c.CA50.cuota) + c.CA57.cuota - c.CA60.cuota - SD[24]);
  r.TT91 = static_cast<double>(Extendido(r.TT10) + r.TT20 + r.TT30);
  return r;
}

}  // namespace fan
