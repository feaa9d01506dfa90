#pragma once
// The decimal digit string behind rounding and number formatting: a double written with 18
// significant digits and cut at a fixed number of decimals, halves going away from zero.

#include <string>

namespace uf {

struct Decimal {
  bool negativo = false;  // never set for a value that cut to zero
  std::string digitos;    // at least decimales + 1 digits; the last "decimales" are the fraction
  int decimales = 0;
};

// "valor" must be finite.
Decimal ADecimal(double valor, int decimales);

}  // namespace uf
