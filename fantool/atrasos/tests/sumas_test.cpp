#include "fantool/atrasos/sumas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fantool/atrasos/tests/lineas_prueba.h"
#include "fantool/cotizacion/cuota.h"
#include "fantool/cotizacion/tarifa.h"
#include "shared/core/error.h"
#include "shared/tests/dialogos_guion.h"

namespace fan {
namespace {

using prueba::Dat;
using prueba::Edl;

TEST(SumasElementos, BasesYDeducciones) {
  SumasElementos s;
  s.Dat(Dat("03"), "01");
  s.Edl(Edl("BA01", "0012345"), 1);
  EXPECT_EQ(s.Base(1, 1), 12345);
  EXPECT_EQ(s.Base(1, 2), 0);
  EXPECT_EQ(s.CuotaIT(1) + s.CuotaIMS(1) + s.CuotaOtras(1), 0) << "BA01 is no premium base";

  s.Edl(Edl("BA20", "0000100"), 2);
  s.Edl(Edl("BA22", "0000200"), 2);
  EXPECT_EQ(s.Base(20, 2), 100);
  EXPECT_EQ(s.Base(22, 2), 200);
  EXPECT_EQ(s.CuotaIT(2) + s.CuotaIMS(2) + s.CuotaOtras(2), 0) << "BA20 and BA22 feed the bases only";

  s.Edl(Edl("CD17", "0000050"), 1);
  s.Edl(Edl("CD17", "-000010"), 1);
  EXPECT_EQ(s.Deduccion(17, 1), 40);
  EXPECT_EQ(s.Base(17, 1), 0);

  s.Edl(Edl("BA50", "0000007"), 1);
  EXPECT_EQ(s.Base(50, 1), 7);
}

TEST(SumasElementos, PrimasYCuotasDeBA00YBA02) {
  SumasElementos s;
  s.Dat(Dat("09", "401"), "01");
  s.Edl(Edl("BA00", "0123456"), 2);
  EXPECT_EQ(s.Base(0, 2), 123456);
  EXPECT_EQ(s.CuotaIT(2), TarifaPrimas("01", 1, 123456));
  EXPECT_EQ(s.CuotaIMS(2), TarifaPrimas("01", 2, 123456));
  EXPECT_EQ(s.CuotaOtras(2), CalculaCuota(401, 2, 123456));
  EXPECT_EQ(s.CuotaIT(2), 1852);   // 1851.84
  EXPECT_EQ(s.CuotaIMS(2), 1358);  // 1358.016
  EXPECT_EQ(s.CuotaOtras(2), 11358);

  // Each line is rounded on its own and then added: 3 x 0.5 cents gives 3 cents, not 2.
  SumasElementos t;
  t.Dat(Dat("02"), "01");  // rate 150
  for (int i = 0; i < 3; ++i) t.Edl(Edl("BA02", "0000100"), 1);
  EXPECT_EQ(t.CuotaIT(1), 6);
}

// The other contributions of each contract type and half-year are CalculaCuota's, whether or not
// each is shown as it is worked out, and before any DAT line too (type 0); types change back and
// forth from worker to worker.
TEST(SumasElementos, CuotasDeCadaContratoComoCalculaCuota) {
  const char* const tipos[] = {"100", "401", "402", "421", "501", "550", "189",
                               "100", "421", "999", "-01", "+40", "401", "-01"};
  uf::DialogosGuion dialogos;
  const DepuracionCuota depuracion{&dialogos, {',', '.'}};
  SumasElementos sin, con;
  con.PonDepuracion(&depuracion);
  int64_t esperado[2] = {0, 0};
  for (int h = 1; h <= 2; ++h) {
    for (SumasElementos* s : {&sin, &con}) s->Edl(Edl("BA00", "0054321"), h);
    esperado[h - 1] += CalculaCuota(0, h, 54321);
  }
  int64_t base = 1000;
  for (const char* tipo : tipos) {
    for (int h = 1; h <= 2; ++h) {
      base = base * 7 % 9999991;
      char importe[16];
      std::snprintf(importe, sizeof importe, "%07lld", static_cast<long long>(base));
      for (SumasElementos* s : {&sin, &con}) {
        s->Dat(Dat(h == 1 ? "03" : "09", tipo), "01");
        s->Edl(Edl(h == 1 ? "BA00" : "BA02", importe), h);
      }
      esperado[h - 1] += CalculaCuota(std::stoi(tipo), h, base);
    }
  }
  for (int h = 1; h <= 2; ++h) {
    EXPECT_EQ(sin.CuotaOtras(h), esperado[h - 1]) << h;
    EXPECT_EQ(con.CuotaOtras(h), esperado[h - 1]) << h;
  }
  EXPECT_EQ(dialogos.mostradas.size(), 2 * std::size(tipos) + 2) << "each contribution shown once";
}

TEST(SumasElementos, CodigoDePrimaYContrato) {
  SumasElementos s;
  s.Dat(Dat("01", "100", " "), "0113");
  EXPECT_EQ(s.CodigoPrima(), "0113") << "a blank occupation takes the company code";
  s.Dat(Dat("01", "502", "a"), "0113");
  EXPECT_EQ(s.CodigoPrima(), "a");
  EXPECT_EQ(s.TipoContrato(), 502);
  s.Dat(Dat("01", "421", " "), "");
  EXPECT_EQ(s.CodigoPrima(), "") << "no RZS line read";
  EXPECT_EQ(s.TipoContrato(), 421);

  // Two DAT lines with different contract types: the EDL lines after the second use the second.
  SumasElementos t;
  t.Dat(Dat("01", "401"), "99");
  t.Dat(Dat("01", "421"), "99");
  t.Edl(Edl("BA02", "0010000"), 1);
  EXPECT_EQ(t.CuotaOtras(1), 90);
}

// Amounts with no place in the tables are left out, and nothing is written outside them.
TEST(SumasElementos, ImportesSinSitio) {
  const struct {
    const char* nombre;
    std::vector<std::string> edl;
    int semestre;
  } casos[] = {
      {"element 51", {Edl("BA51", "0001000")}, 1},
      {"element 99", {Edl("CD99", "0001000")}, 2},
      {"negative element", {Edl("BA-1", "0001000")}, 1},
      {"no half-year yet", {Edl("BA00", "0001000")}, 0},
      {"no half-year, deduction", {Edl("CD01", "0001000")}, 0},
      {"other class before any BA or CD", {Edl("XX01", "0001000")}, 1},
  };
  for (const auto& c : casos) {
    SumasElementos s;
    s.Dat(Dat("01"), "01");
    for (const auto& l : c.edl) s.Edl(l, c.semestre);
    for (int h = 1; h <= 2; ++h) {
      for (int n = 0; n <= SumasElementos::kMaxElemento; ++n) {
        EXPECT_EQ(s.Base(n, h), 0) << c.nombre << " n=" << n;
        EXPECT_EQ(s.Deduccion(n, h), 0) << c.nombre << " n=" << n;
      }
      EXPECT_EQ(s.CuotaIT(h) + s.CuotaIMS(h) + s.CuotaOtras(h), 0) << c.nombre;
    }
  }

  // Once a class is known, a line of another class is added under it.
  SumasElementos s;
  s.Edl(Edl("CD03", "0000010"), 1);
  s.Edl(Edl("XX03", "0000005"), 1);
  EXPECT_EQ(s.Deduccion(3, 1), 15);
}

TEST(SumasElementos, NuevaEmpresaLoPoneTodoACero) {
  SumasElementos s;
  s.Dat(Dat("01"), "01");
  s.Edl(Edl("BA00", "0010000"), 1);
  s.Edl(Edl("CD01", "0000100"), 2);
  s.NuevaEmpresa();
  EXPECT_EQ(s.Base(0, 1), 0);
  EXPECT_EQ(s.Deduccion(1, 2), 0);
  EXPECT_EQ(s.CuotaIT(1) + s.CuotaIMS(1) + s.CuotaOtras(1), 0);
  EXPECT_EQ(s.CodigoPrima(), "01") << "the worker's codes stay";
}

TEST(SumasElementos, CamposQueDebenSerNumeros) {
  const struct {
    const char* nombre;
    std::string linea;
    bool dat;
    int semestre;
    const char* error;
  } casos[] = {
      {"contract type", Dat("01", "4X1"), true, 1, "'4X1' is not a valid integer value"},
      {"element number", Edl("BAXX", "0000001"), false, 1, "'XX' is not a valid integer value"},
      {"amount", Edl("BA01", "00001 1"), false, 1, "'00001 1' is not a valid integer value"},
      {"amount missing", "EDLBA01", false, 1, "'' is not a valid integer value"},
      {"read even without a half-year", Edl("BA01", "ABC"), false, 0,
       "'ABC    ' is not a valid integer value"},
  };
  for (const auto& c : casos) {
    SumasElementos s;
    try {
      if (c.dat)
        s.Dat(c.linea, "01");
      else
        s.Edl(c.linea, c.semestre);
      ADD_FAILURE() << c.nombre << ": no error";
    } catch (const uf::ErrorSistema& e) {
      EXPECT_STREQ(e.what(), c.error) << c.nombre;
    }
  }
}

// Lines long enough for every field are read where their bytes stand, shorter ones piece by piece:
// the same codes, numbers and amounts give the same sums and the same errors either way, whatever
// the line carries after its amount.
TEST(SumasElementos, LineaLargaComoCorta) {
  const char* codigos[] = {"BA00", "BA02", "BA01", "BA20", "BA50", "CD01", "CD17", "XX03", "BA 1",
                           "BA+1", "BA-1", "BA1 ", "ba00", "BA0 ", "CA00", "BAXX", "BA  "};
  const char* importes[] = {"0012345", "-000010", "0000000", "9999999", "  12345", "00001 1"};
  auto Resultado = [](const std::vector<std::string>& lineas, int semestre) {
    SumasElementos s;
    s.Dat(Dat("03", "401", "a"), "01");
    std::string r;
    try {
      for (const std::string& l : lineas) s.Edl(l, semestre);
    } catch (const uf::ErrorSistema& e) {
      r = e.what();
    }
    for (int h = 1; h <= 2; ++h) {
      for (int n = 0; n <= SumasElementos::kMaxElemento; ++n)
        r += " " + std::to_string(s.Base(n, h)) + "/" + std::to_string(s.Deduccion(n, h));
      r += " " + std::to_string(s.CuotaIT(h)) + "/" + std::to_string(s.CuotaIMS(h)) + "/" +
           std::to_string(s.CuotaOtras(h));
    }
    return r;
  };
  for (const char* codigo : codigos) {
    for (const char* importe : importes) {
      for (int semestre = 0; semestre <= 2; ++semestre) {
        // A class first, then the line, so that a line of no class of its own has one to go under.
        const std::string corta = Edl(codigo, importe);
        ASSERT_EQ(corta.size(), 17u);
        for (const char* resto : {"0", "0000000000000000000000000000000000", "X  \xFF"}) {
          const std::vector<std::string> cortas = {Edl("CD05", "0000003"), corta, corta};
          const std::vector<std::string> largas = {Edl("CD05", "0000003") + resto, corta + resto,
                                                   corta + resto};
          EXPECT_EQ(Resultado(largas, semestre), Resultado(cortas, semestre))
              << codigo << " " << importe << " half-year " << semestre << " followed by \"" << resto << "\"";
        }
      }
    }
  }
}

}  // namespace
}  // namespace fan
