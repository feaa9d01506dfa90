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

// The 18 significant digits of a finite, nonzero |valor| correctly rounded (ties to even), as
// printf's "%.17e" writes them, and the decimal exponent of the first: 0.25 is "250000000000000000"
// and -1. Written without the printf family, which is several times slower.
struct Cifras18 {
  char digitos[18];
  int exponente = 0;
};
Cifras18 CifrasDe(double valor);

}  // namespace uf
