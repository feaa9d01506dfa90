/*
 * Sorts a contract type into one of four groups, picks a rate in hundredths of a percent from a
 * table built once, and applies it to a base in cents through AplicaTipo. Kinds 1 and 2 share
 * fixed rates, kind 8 adds FOGASA, the group's unemployment rate and vocational training, and kind
 * 9 uses its own percentages. When a debug sink is given, CalculaCuota shows its inputs and result
 * before returning.
 */
#include "fantool/cotizacion/cuota.h"

#include <cmath>
#include <string>

#include "fantool/cotizacion/redondeo_centimos.h"
#include "shared/core/dialogos.h"
#include "shared/core/redondeo.h"

namespace fan {
namespace {

// A percentage brought to two decimals and expressed in hundredths of a percent (9.2 -> 920).
int Centesimas(double porcentaje) {
  // Rounding to two decimals first turns a sum of constants such as 0.2 + 8.3 + 0.7 into 9.2
  // before scaling; llround then takes the nearest whole number instead of truncating.
  return static_cast<int>(std::llround(uf::Redondea2(porcentaje) * 100.0));
}

double Desempleo(GrupoContrato g) {
  switch (g) {
    case GrupoContrato::kEventual:
      return TipoDesempleoEventuales;
    case GrupoContrato::kEventualParcial:
      return TipoDesempleoEventualesParcial;
    case GrupoContrato::kFijo:
      return TipoDesempleoFijos;
    // 421 has no unemployment rate, so its kind 8 is 0.2 + 0 + 0.7 = 0.9, that is 90.
    case GrupoContrato::k421:
      break;
  }
  return 0.0;
}

}  // namespace

GrupoContrato GrupoDe(int tipoContrato) {
  switch (tipoContrato) {
    case 401:
    case 402:
    case 408:
    case 450:
      return GrupoContrato::kEventual;
    case 421:
      return GrupoContrato::k421;
    case 501:
    case 502:
    case 508:
    case 550:
      return GrupoContrato::kEventualParcial;
    default:
      return GrupoContrato::kFijo;
  }
}

namespace {

// Must follow the enum's order: TipoCuota indexes every column by the group's integer value.
constexpr GrupoContrato kGrupos[] = {GrupoContrato::kEventual, GrupoContrato::k421,
                                     GrupoContrato::kEventualParcial, GrupoContrato::kFijo};

struct Tipos {
  int general[4];  // kinds 1 and 2, by group
  int clase8[4];
  int clase9[4];
};

// Kind 8 follows the rate constants and kind 9 its own percentages, both brought to whole
// hundredths once, not at every call.
const Tipos& TablaTipos() {
  // Built on the first call and kept for the rest of the run.
  static const Tipos t = [] {
    Tipos r{{920, 90, 1020, 795}, {}, {}};
    const double clase9[4] = {7.5, 0.8, 8.5, 6.3};
    for (int i = 0; i < 4; ++i) {
      // Permanent: 0.2 + 7.05 + 0.7 = 7.95, giving 795; temporary: 0.2 + 8.3 + 0.7 = 9.2, giving
      // 920.
      r.clase8[i] = Centesimas(TipoFogasa + Desempleo(kGrupos[i]) + TipoFormacionProfesional);
      r.clase9[i] = Centesimas(clase9[i]);
    }
    return r;
  }();
  return t;
}

}  // namespace

int TipoCuota(int tipoContrato, int tipo) {
  const int g = static_cast<int>(GrupoDe(tipoContrato));
  const Tipos& t = TablaTipos();
  switch (tipo) {
    case 1:
    case 2:
      return t.general[g];
    case 8:
      return t.clase8[g];
    case 9:
      return t.clase9[g];
    // An unknown kind gives rate 0, so CalculaCuota returns 0 for any base.
    default:
      return 0;
  }
}

int64_t CalculaCuota(int tipoContrato, int tipo, int64_t base, const DepuracionCuota* depuracion) {
  const int tipoCuota = TipoCuota(tipoContrato, tipo);
  const int64_t cuota = AplicaTipo(base, tipoCuota);
  if (depuracion && depuracion->dialogos) {
    const uf::Separadores& sep = depuracion->separadores;
    depuracion->dialogos->Aviso(std::to_string(tipoContrato) + "\r\n" +
                                uf::FormateaImporte(uf::Redondea2(base / 100.0), sep) + "\r\n" +
                                uf::FormateaImporte(uf::Redondea2(tipoCuota / 100.0), sep) + "%\r\n" +
                                uf::FormateaImporte(uf::Redondea2(cuota / 100.0), sep));
  }
  return cuota;
}

}  // namespace fan
