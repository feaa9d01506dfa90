#pragma once
// The other contributions of a worker (unemployment, the wage guarantee fund FOGASA and vocational
// training) and the rate constants of the liquidation, in percent.

#include <cstdint>

#include "shared/core/formato.h"

namespace uf {
class Dialogos;
}

namespace fan {

inline constexpr double TipoContingenciasComunes = 28.3;
inline constexpr double TipoHorasExtraFuerzaMayor = 14.0;
inline constexpr double TipoOtrasHorasExtra = 28.3;
inline constexpr double TipoDesempleoFijos = 7.05;
inline constexpr double TipoDesempleoEventuales = 8.3;
inline constexpr double TipoDesempleoEventualesParcial = 9.3;
inline constexpr double TipoFogasa = 0.2;
inline constexpr double TipoFormacionProfesional = 0.7;

// Contract-type groups: temporary 401, 402, 408, 450; 421 alone; temporary part-time 501, 502,
// 508, 550; permanent, every other number.
enum class GrupoContrato { kEventual, k421, kEventualParcial, kFijo };
GrupoContrato GrupoDe(int tipoContrato);

// Rate in hundredths of a percent for a contract type and rate kind:
//   kind      temporary  421  part-time  permanent
//   1, 2, 8   920        90   1020       795         (kind 8 built from the constants above)
//   9         750        80   850        630
// Any other kind has no rate: 0.
int TipoCuota(int tipoContrato, int tipo);

// When "dialogos" is given (the window's Debug box is ticked), every computed contribution is shown
// with Aviso in four lines: contract type, base in euros, rate in percent followed by "%", result in
// euros, amounts with the separators passed in.
struct DepuracionCuota {
  uf::Dialogos* dialogos = nullptr;
  uf::Separadores separadores;
};

// base x rate / 10000 in whole cents, halves away from zero.
int64_t CalculaCuota(int tipoContrato, int tipo, int64_t base, const DepuracionCuota* depuracion = nullptr);

}  // namespace fan
