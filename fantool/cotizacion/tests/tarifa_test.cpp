#include "fantool/cotizacion/tarifa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fantool/cotizacion/redondeo_centimos.h"
#include "shared/core/redondeo.h"

namespace fan {
namespace {

TEST(TablaTarifa, CompletaOrdenadaYSinRepetidos) {
  const auto tabla = TablaTarifaPrimas();
  ASSERT_EQ(tabla.size(), 163u);
  std::set<std::string_view> letras;
  for (size_t i = 0; i < tabla.size(); ++i) {
    const auto& e = tabla[i];
    if (i > 0) {
      EXPECT_LT(tabla[i - 1].clave, e.clave) << e.clave;  // binary search relies on it
    }
    if (e.clave.size() == 1) {
      letras.insert(e.clave);
    } else {
      EXPECT_TRUE(e.clave.size() >= 2 && e.clave.size() <= 4) << e.clave;
      EXPECT_EQ(e.clave.find_first_not_of("0123456789"), std::string_view::npos) << e.clave;
    }
    EXPECT_GT(e.it, 0) << e.clave;
    EXPECT_GT(e.ims, 0) << e.clave;
  }
  EXPECT_EQ(letras, (std::set<std::string_view>{"a", "b", "d", "e", "f", "g", "h", "u", "v", "w", "x", "y"}));
}

TEST(TablaTarifa, EntradasSueltas) {
  // Taken from every column of the printed table, first and last rows included.
  const struct {
    const char* clave;
    int it, ims;
  } casos[] = {
      {"01", 150, 110},   {"0113", 115, 110}, {"0129", 225, 290}, {"014", 180, 150},  {"0322", 305, 320},
      {"0811", 345, 370}, {"101", 200, 190},  {"1391", 80, 70},   {"1624", 210, 200}, {"237", 275, 335},
      {"25", 200, 185},   {"26", 150, 110},   {"3091", 160, 120}, {"321", 100, 85},   {"3313", 150, 110},
      {"411", 85, 80},    {"452", 245, 200},  {"4638", 160, 140}, {"4674", 180, 155}, {"494", 200, 170},
      {"5221", 100, 110}, {"6391", 75, 50},   {"64", 65, 35},     {"65", 65, 35},     {"742", 50, 40},
      {"781", 95, 100},   {"8220", 70, 70},   {"8292", 180, 150}, {"842", 140, 220},  {"9104", 175, 120},
      {"9524", 200, 185}, {"9602", 65, 45},   {"99", 160, 150},   {"a", 65, 35},      {"h", 140, 220},
      {"u", 285, 335},    {"w", 165, 170},    {"y", 345, 370},
  };
  for (const auto& c : casos) {
    const auto e = BuscaTarifa(c.clave);
    ASSERT_TRUE(e) << c.clave;
    EXPECT_EQ(e->it, c.it) << c.clave;
    EXPECT_EQ(e->ims, c.ims) << c.clave;
  }
}

TEST(TarifaPrimas, Calculo) {
  const struct {
    const char* nombre;
    std::string codigo;
    int tipo;
    int64_t base, prima;
  } casos[] = {
      {"01 IT", "01", 1, 10000, 150},
      {"01 IMS", "01", 2, 10000, 110},
      {"0113 has its own rates", "0113", 1, 10000, 115},
      {"0113 IMS", "0113", 2, 10000, 110},
      {"0111 is no key", "0111", 1, 10000, 0},
      {"0111 IMS", "0111", 2, 10000, 0},
      {"a prefix of a key is no key", "011", 1, 10000, 0},
      {"one digit", "1", 2, 10000, 0},
      {"trailing blank", "01 ", 1, 10000, 0},
      {"empty code", "", 1, 10000, 0},
      {"upper-case letter", "A", 2, 10000, 0},
      {"letter a IMS", "a", 2, 12345, 43},
      {"half goes up", "01", 1, 100, 2},
      {"negative half goes down", "01", 1, -100, -2},
      {"base 0", "y", 1, 0, 0},
      {"base 0 IMS", "d", 2, 0, 0},
      {"another kind", "01", 3, 10000, 0},
      {"large base", "0811", 2, 9999999999LL, 370000000},
  };
  for (const auto& c : casos) EXPECT_EQ(TarifaPrimas(c.codigo, c.tipo, c.base), c.prima) << c.nombre;
}

// Remembered entries answer as the table: every key and codes not in it, one byte or longer, each
// asked for several times in an order that mixes them as workers and companies do.
TEST(TarifasRecordadas, ComoBuscaTarifa) {
  std::vector<std::string> codigos;
  for (const EntradaTarifa& e : TablaTarifaPrimas()) codigos.emplace_back(e.clave);
  for (const char* otro : {"", " ", "A", "z", "\xF1", "0", "99", "0113 ", "01134"})
    codigos.emplace_back(otro);
  for (int b = 0; b < 256; ++b) codigos.emplace_back(1, static_cast<char>(b));
  std::mt19937 azar(11);
  TarifasRecordadas recordadas;
  for (int i = 0; i < 20000; ++i) {
    const std::string& c = codigos[azar() % codigos.size()];
    const std::optional<EntradaTarifa> esperada = BuscaTarifa(c);
    const std::optional<EntradaTarifa>& recordada = recordadas.Busca(c);
    ASSERT_EQ(recordada.has_value(), esperada.has_value()) << "'" << c << "'";
    if (esperada) {
      ASSERT_EQ(recordada->clave, esperada->clave);
      ASSERT_EQ(recordada->it, esperada->it);
      ASSERT_EQ(recordada->ims, esperada->ims);
    }
  }
}

// The whole-number shortcut must give what rounding the quotient as a double gives.
TEST(AplicaTipo, IgualQueRedondearElCociente) {
  std::mt19937_64 azar(20081231);
  std::uniform_int_distribution<int64_t> bases(-99'999'999'999LL, 99'999'999'999LL);
  std::uniform_int_distribution<int> tipos(0, 1100);
  auto compara = [](int64_t base, int tipo) {
    const auto esperado = static_cast<int64_t>(uf::Redondea(0, static_cast<double>(base * tipo) / 10000.0));
    EXPECT_EQ(AplicaTipo(base, tipo), esperado) << base << " x " << tipo;
  };
  for (int i = 0; i < 100000; ++i) compara(bases(azar), tipos(azar));
  for (int64_t base : {1LL, 2LL, 3LL, 20LL, 100LL, 5000LL, 15000LL, 99'999'999'950LL})
    for (int tipo : {1, 5, 50, 150, 750, 1020}) {
      compara(base, tipo);
      compara(-base, tipo);
    }
}

// The shortcut for a product in cents as a double must give what Redondea(0, ...) gives: on
// products of amounts and rates read as the totals read them, on values a few steps of the double
// either side of a half and of the 0.001 margin, and on values too large for the shortcut.
TEST(RedondeaCentimos, IgualQueRedondea) {
  auto compara = [](double valor) {
    ASSERT_EQ(RedondeaCentimos(valor), static_cast<int64_t>(uf::Redondea(0, valor)))
        << std::hexfloat << valor;
  };
  std::mt19937_64 azar(20111231);
  std::uniform_int_distribution<int64_t> bases(-99'999'999'999LL, 99'999'999'999LL);
  std::uniform_int_distribution<int> enteros(0, 99), decimales(0, 99'999);
  for (int i = 0; i < 200000; ++i) {
    const double tipo = static_cast<double>((enteros(azar) + decimales(azar) / 100000.0L) / 100.0L);
    compara(static_cast<double>(bases(azar)) * tipo);
  }
  for (const double entero : {0.0, 1.0, 2.0, 37.0, 12345.0, 4503599627370495.0 / 8, 99'999'999'999.0}) {
    for (const double resto : {0.5, 0.499, 0.501, 0.4989, 0.5011, 0.25, 0.0, 0.999}) {
      double v = entero + resto;
      for (int paso = 0; paso < 8; ++paso) v = std::nextafter(v, 0.0);
      for (int paso = 0; paso < 16; ++paso, v = std::nextafter(v, 1e300)) {
        compara(v);
        compara(-v);
      }
    }
  }
  for (const double grande : {1e15 - 0.5, 1e15, 1e15 + 1, 5e17 + 0.5, 8.9e18})
    for (const double v : {grande, -grande}) compara(v);
}

}  // namespace
}  // namespace fan
