#include "shared/core/redondeo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace uf {
namespace {

struct Caso {
  int tipo;
  double valor;
  double esperado;
};

TEST(Redondea, CasosConocidos) {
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
    EXPECT_FALSE(std::signbit(r)) << v;
  }
}

TEST(Redondea, Redondea2EsTipo2) {
  for (double v = -50.0; v < 50.0; v += 0.0017) EXPECT_EQ(Redondea2(v), Redondea(2, v)) << v;
}

TEST(Redondea, NoFinitosVuelvenIgual) {
  EXPECT_TRUE(std::isinf(Redondea2(INFINITY)));
  EXPECT_TRUE(std::isnan(Redondea2(NAN)));
}

}  // namespace
}  // namespace uf
