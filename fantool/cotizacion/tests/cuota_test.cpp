/*
 * Checks CalculaCuota against the rate table for each group and kind, its rounding of halves away
 * from zero, and the four-line message it shows through a scripted dialog sink.
 */
#include "fantool/cotizacion/cuota.h"

#include <gtest/gtest.h>

#include "shared/tests/dialogos_guion.h"

namespace fan {
namespace {

TEST(CalculaCuota, TiposYGrupos) {
  const struct {
    const char* nombre;
    int contrato, tipo;
    int64_t base, cuota;
  } casos[] = {
      {"temporary kind 1", 401, 1, 10000, 920},  {"temporary kind 2", 401, 2, 10000, 920},
      {"temporary kind 8", 401, 8, 10000, 920},  {"temporary kind 9", 401, 9, 10000, 750},
      {"402 kind 8", 402, 8, 10000, 920},        {"408 kind 1", 408, 1, 10000, 920},
      {"450 kind 9", 450, 9, 10000, 750},        {"421 kind 1", 421, 1, 10000, 90},
      {"421 kind 8", 421, 8, 10000, 90},         {"421 kind 9", 421, 9, 10000, 80},
      {"part-time kind 2", 501, 2, 10000, 1020}, {"502 kind 8", 502, 8, 10000, 1020},
      {"508 kind 9", 508, 9, 10000, 850},        {"550 kind 9", 550, 9, 10000, 850},
      {"no group kind 1", 100, 1, 10000, 795},   {"no group kind 8", 100, 8, 10000, 795},
      {"no group kind 9", 100, 9, 10000, 630},   {"kind 0 has no rate", 401, 0, 10000, 0},
      {"half goes up", 401, 9, 20, 2},           {"negative half goes down", 401, 9, -20, -2},
      {"debug example", 401, 8, 123456, 11358},
  };
  // Halves: 20 x 750 / 10000 = 1.5 gives 2, and -1.5 gives -2; the debug example is 123456 x 920 /
  // 10000 = 11357.952, giving 11358.
  for (const auto& c : casos) EXPECT_EQ(CalculaCuota(c.contrato, c.tipo, c.base), c.cuota) << c.nombre;
}

TEST(CalculaCuota, CajaDeDepuracion) {
  uf::DialogosGuion dialogos;
  // The expected text shows ',' as the decimal separator and '.' between thousands.
  const DepuracionCuota depuracion{&dialogos, {',', '.'}};
  EXPECT_EQ(CalculaCuota(401, 8, 123456, &depuracion), 11358);
  ASSERT_EQ(dialogos.mostradas.size(), 1u);
  EXPECT_EQ(dialogos.mostradas[0].tipo, "Aviso");
  EXPECT_EQ(dialogos.mostradas[0].texto, "401\r\n1.234,56\r\n9,20%\r\n113,58");

  const DepuracionCuota puntos{&dialogos, {'.', ','}};
  // -1234567890 x 80 / 10000 = -9876543.12, which rounds to -9876543.
  EXPECT_EQ(CalculaCuota(421, 9, -1234567890, &puntos), -9876543);
  EXPECT_EQ(dialogos.mostradas.back().texto, "421\r\n-12,345,678.90\r\n0.80%\r\n-98,765.43");

  const DepuracionCuota sinCaja{nullptr, {}};
  EXPECT_EQ(CalculaCuota(401, 8, 123456, &sinCaja), 11358);
  EXPECT_EQ(CalculaCuota(401, 8, 123456), 11358);
  // Neither a null sink nor a missing argument shows anything, so only the two messages above were
  // recorded.
  EXPECT_EQ(dialogos.mostradas.size(), 2u);
}

}  // namespace
}  // namespace fan
