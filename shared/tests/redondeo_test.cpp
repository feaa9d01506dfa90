/*
 * Checks the rounding helpers and CifrasDe. Redondea rounds a double to tipo decimal places, half
 * away from zero, on the value actually stored, and Redondea2 is its two-place form. CifrasDe must
 * give exactly the 18 significant digits and the decimal exponent that printf's "%.17e" writes,
 * which ComoPrintf extracts for comparison.
 */
#include "shared/core/redondeo.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shared/core/decimal.h"

namespace uf {
namespace {

// tipo is the number of decimal places: 0 gives whole numbers, 5 keeps five.
struct Caso {
  int tipo;
  double valor;
  double esperado;
};

TEST(Redondea, CasosConocidos) {
  // The tipo values tried outside 0 to 5 (6, 100 and -1) all give the same 0.13 as tipo 2. At four
  // places, 9.99995 carries to 10.
  const Caso casos[] = {
      {2, 0.125, 0.13},       {2, -0.125, -0.13},
      {0, 2.5, 3.0},          {0, -2.5, -3.0},
      {2, 2.675, 2.67},  // the double nearest 2.675 is 2.67499999999999982
      {2, 1.005, 1.0},   // 1.00499999999999989
      {2, 1.015, 1.01},  // 1.01499999999999990
      {2, 12.34, 12.34},      {0, 0.4, 0.0},
      {0, 0.5, 1.0},          {0, 99.5, 100.0},
      {1, 0.05, 0.1},         {3, 1.0005, 1.0},
      {5, 0.123455, 0.12345}, {4, 9.99995, 10.0},
      {2, 1e20, 1e20},        {0, 123456789012.5, 123456789013.0},
      {6, 0.125, 0.13},       {100, 0.125, 0.13},
      {-1, 0.125, 0.13},      {2, 0.0, 0.0},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Redondea(c.tipo, c.valor), c.esperado) << "tipo " << c.tipo << " valor " << c.valor;
  }
}

TEST(Redondea, CeroSinSigno) {
  for (double v : {-0.004, -0.0, -0.00499, -1e-300}) {
    const double r = Redondea2(v);
    EXPECT_EQ(r, 0.0) << v;
    // EXPECT_EQ cannot tell -0.0 from 0.0, so the sign bit is checked on its own.
    EXPECT_FALSE(std::signbit(r)) << v;
  }
}

TEST(Redondea, Redondea2EsTipo2) {
  // Adding 0.0017 again and again builds up binary error, so the roughly 58,800 values come out
  // irregular rather than exact multiples.
  for (double v = -50.0; v < 50.0; v += 0.0017) EXPECT_EQ(Redondea2(v), Redondea(2, v)) << v;
}

TEST(Redondea, NoFinitosVuelvenIgual) {
  EXPECT_TRUE(std::isinf(Redondea2(INFINITY)));
  EXPECT_TRUE(std::isnan(Redondea2(NAN)));
}

// The 18 digits and the exponent as printf's "%.17e" writes them.
std::string ComoPrintf(double valor) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17e", std::fabs(valor));
  std::string digitos;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digitos += *p;
  // For 2.675 printf writes 2.67499999999999982e+00, which gives "267499999999999982 e0". fabs
  // drops the sign, so CifrasDe must ignore it too. atoi reads the exponent after the 'e' together
  // with its sign, so "+00" becomes 0.
  return digitos + " e" + std::to_string(std::atoi(p + 1));
}

std::string Cifras(double valor) {
  const Cifras18 c = CifrasDe(valor);
  return std::string(c.digitos, sizeof c.digitos) + " e" + std::to_string(c.exponente);
}

// Every kind of double: the extremes, subnormals, amounts in cents, exact ties at the 19th digit
// (small odd multiples of powers of two, whose expansions end in 5) and random bit patterns.
TEST(CifrasDe, ComoPrintf) {
  std::vector<double> valores = {DBL_MAX,
                                 DBL_MIN,
                                 DBL_TRUE_MIN,
                                 5e-324,
                                 1.0,
                                 0.1,
                                 0.5,
                                 2.675,
                                 1.005,
                                 1e20,
                                 1e21,
                                 1e-5,
                                 9.5,
                                 99.995,
                                 0.125,
                                 123456789.125,
                                 1e300,
                                 1e-300,
                                 2e-308,
                                 9007199254740993.0,
                                 -0.3,
                                 -12345.67,
                                 4503599627370495.5};
  for (int k = -80; k <= 80; ++k)
    for (int m = 1; m < 4096; m += 2) valores.push_back(std::ldexp(static_cast<double>(m), k));
  for (int64_t c = -200000; c <= 200000; c += 7) valores.push_back(static_cast<double>(c) / 100.0);
  // A fixed-seed xorshift generator gives the same 200,000 bit patterns on every run. Those that
  // are infinite, NaN or zero are skipped.
  uint64_t x = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 200000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    double v;
    std::memcpy(&v, &x, sizeof v);
    if (std::isfinite(v) && v != 0) valores.push_back(v);
  }
  for (const double v : valores) ASSERT_EQ(Cifras(v), ComoPrintf(v)) << v;
}
}  // namespace
}  // namespace uf
