#pragma once
// Decimal rounding as the liquidation programs have always done it: the value is written with
// 18 significant decimal digits, cut after the last decimal the kind code asks for, rounded half
// away from zero on that digit string, and read back. A result that is zero carries no sign.

namespace uf {

// Kind code 0..5 selects 0..5 decimals; any other code (negative ones included) means 2.
double Redondea(int tipo, double valor);

// Same as Redondea(2, valor).
double Redondea2(double valor);

}  // namespace uf
