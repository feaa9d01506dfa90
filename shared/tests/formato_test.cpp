#include "shared/core/formato.h"

#include <gtest/gtest.h>

namespace uf {
namespace {

TEST(FormateaImporte, PatronConMiles) {
  const Separadores es{',', '.'};
  const Separadores en{'.', ','};
  const struct {
    double valor;
    Separadores sep;
    const char* esperado;
  } casos[] = {
      {0.0, es, "0,00"},
      {1000.0, es, "1.000,00"},
      {1234.5, es, "1.234,50"},
      {999.999, es, "1.000,00"},
      {-1234567.891, es, "-1.234.567,89"},
      {123456789012.34, es, "123.456.789.012,34"},
      {0.125, es, "0,13"},
      {2.675, es, "2,67"},
      {-0.004, es, "0,00"},
      {12.0, en, "12.00"},
      {1234567.5, en, "1,234,567.50"},
      {100.0, es, "100,00"},
      {100000.0, es, "100.000,00"},
  };
  for (const auto& c : casos) EXPECT_EQ(FormateaImporte(c.valor, c.sep), c.esperado) << c.valor;
}

TEST(FormateaImporte, SinSeparadorDeMiles) { EXPECT_EQ(FormateaImporte(1234.5, {',', '\0'}), "1234,50"); }

}  // namespace
}  // namespace uf
