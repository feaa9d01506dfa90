#pragma once
// base x rate / 10000 brought to whole cents, halves away from zero, as Redondea(0, ...) does it on
// the quotient taken as a double.

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "shared/core/redondeo.h"

namespace fan {

// "tipo" in hundredths of a percent. The quotient has at most four decimals, so it is never closer
// to a half than 0.0001 unless it is one, and halves are exact in binary: while the quotient stays
// well inside a double's precision, whole-number arithmetic gives exactly what rounding the double
// gives, without formatting it. Larger products go the slow way.
inline int64_t AplicaTipo(int64_t base, int tipo) {
  const int64_t producto = base * tipo;
  constexpr int64_t kLimite = 1'000'000'000'000'000;  // 10^15: quotient below 10^11
  if (producto > kLimite || producto < -kLimite)
    return static_cast<int64_t>(uf::Redondea(0, static_cast<double>(producto) / 10000.0));
  const int64_t magnitud = (std::llabs(producto) + 5000) / 10000;
  return producto < 0 ? -magnitud : magnitud;
}

// Redondea(0, valor) for a product already in cents as a double. Redondea rounds the value's 18
// significant digits; below 10^15 they are within 0.0005 of the double itself, so unless its
// fraction lies within 0.001 of a half, rounding the double straight away gives the same whole
// number. Values near a half, and larger ones, go the slow way.
inline int64_t RedondeaCentimos(double valor) {
  const double magnitud = std::fabs(valor);
  if (magnitud < 1e15) {
    const double fraccion = magnitud - std::floor(magnitud);
    if (std::fabs(fraccion - 0.5) > 0.001) return static_cast<int64_t>(std::round(valor));
  }
  return static_cast<int64_t>(uf::Redondea(0, valor));
}

}  // namespace fan
