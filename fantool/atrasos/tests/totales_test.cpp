/*
 * Tests of the company totals: each test feeds DAT and EDL lines into a SumasElementos, then hands
 * EDT lines in order to a TotalesEmpresa that reads those sums. Calcula says whether a line is
 * written at all and works out its amounts, and Escribe puts them into one copy per half-year: the
 * base in the field at 11 and the amount in the field at 31, both 11 wide. Totals computed from
 * earlier lines are kept for later CA and TT lines. NuevaEmpresa clears those kept totals but
 * keeps the current rate. EscribeImporte's sign, width and overflow rules are tested on their own.
 */
#include "fantool/atrasos/totales.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "fantool/atrasos/tests/lineas_prueba.h"
#include "fantool/core/campos.h"
#include "shared/core/error.h"

namespace fan {
namespace {

using prueba::Dat;
using prueba::Edl;
using prueba::Edt;

// Sums fed through EDL lines of each half-year, then EDT lines handed over in order.
class Empresa {
 public:
  // sumas_ is declared before totales_, so it is built before it is handed over. The tests change
  // sumas_ after construction and expect totales_ to see the changes.
  Empresa() : totales_(sumas_) {}
  // Feeds one EDL line into half-year h. It returns the same object so that calls can be chained.
  Empresa& Elemento(int h, const std::string& codigo, const std::string& importe) {
    sumas_.Edl(Edl(codigo, importe), h);
    return *this;
  }
  Empresa& Trabajador(const std::string& ocupacion, const std::string& contrato) {
    // The company code is empty, so a blank occupation leaves the worker with no premium code.
    sumas_.Dat(Dat("01", contrato, ocupacion), "");
    return *this;
  }
  // The two copies of an EDT line; empty strings when it reaches neither output. A line that holds
  // both fields gets the same copies written in place.
  std::pair<std::string, std::string> Total(const std::string& linea) {
    TotalesEmpresa::Importes importes;
    // A line that reaches neither output gives a pair of empty strings.
    if (!totales_.Calcula(linea, importes)) return {};
    std::string copias[2] = {linea, linea};
    // Index 0 is half-year 1 and index 1 is half-year 2. Each copy starts from the untouched line.
    for (int h = 0; h < 2; ++h) {
      TotalesEmpresa::Escribe(importes, h, copias[h]);
      // Lines at least kLargoCompleto long are also written through the char* overload, which must
      // give the same bytes as the string overload.
      if (linea.size() >= TotalesEmpresa::kLargoCompleto) {
        std::string enSitio = linea;
        TotalesEmpresa::Escribe(importes, h, enSitio.data());
        EXPECT_EQ(enSitio, copias[h]) << "written in place";
      }
    }
    return {copias[0], copias[1]};
  }
  std::pair<std::string, std::string> Base(const std::string& linea) {
    auto [a, b] = Total(linea);
    return {std::string(Campo(a, 11, 11)), std::string(Campo(b, 11, 11))};
  }
  std::pair<std::string, std::string> Cuota(const std::string& linea) {
    auto [a, b] = Total(linea);
    return {std::string(Campo(a, 31, 11)), std::string(Campo(b, 31, 11))};
  }
  SumasElementos sumas_;
  TotalesEmpresa totales_;
};

using Par = std::pair<std::string, std::string>;

// Element n gets (n+1)×1000 in half-year 1 and twice that in half-year 2. For example, BA21 gets
// 22000 and 44000.
TEST(TotalesEmpresa, BasesPorCodigo) {
  Empresa e;
  for (int h = 1; h <= 2; ++h) {
    const int f = h;  // half-year 2 has twice the amounts
    for (const char* c :
         {"BA00", "BA01", "BA02", "BA09", "BA10", "BA11", "BA20", "BA21", "BA22", "BA41", "BA42"}) {
      // The number comes from the two digits after the class: "BA21" gives 21.
      const int n = (c[2] - '0') * 10 + (c[3] - '0');
      e.Elemento(h, c, Ceros((n + 1) * 1000 * f, 7));
    }
  }
  const struct {
    const char* codigo;
    int64_t base1;
  } casos[] = {
      {"BA01", 1000 + 2000},
      {"BA02", 1000 + 3000},
      {"BA09", 10000},
      {"BA10", 11000},
      {"BA11", 12000},
      {"BA21", 21000 + 22000},
      {"BA22", 21000 + 23000},
      {"BA41", 43000},  // element 42, not 41
      {"BA05", 0},      // not a BA total: no base of its own
  };
  // A BA total writes only its base; the amount field keeps Edt's 88888888888 filler.
  for (const auto& c : casos) {
    const auto [a, b] = e.Base(Edt(c.codigo));
    EXPECT_EQ(a, Ceros(c.base1, 11)) << c.codigo;
    EXPECT_EQ(b, Ceros(2 * c.base1, 11)) << c.codigo;
    const auto [ca, cb] = e.Cuota(Edt(c.codigo));
    EXPECT_EQ(ca, "88888888888") << c.codigo << ": the amount of a BA line stays";
  }

  Empresa f;
  // BA01 adds BA00 and BA01 of the same half-year: 1000000 + 250000 = 1250000.
  f.Elemento(1, "BA00", "1000000").Elemento(1, "BA01", "0250000");
  EXPECT_EQ(f.Base(Edt("BA01")).first, "00001250000");
  Empresa g;
  g.Elemento(1, "BA20", "0000100").Elemento(1, "BA21", "0000010");
  g.Elemento(2, "BA20", "0000200").Elemento(2, "BA21", "0000020");
  EXPECT_EQ(g.Base(Edt("BA21")), Par("00000000110", "00000000220"));
}

// Each CD total writes its own deduction into the amount field of each half-year and leaves the
// base filler alone. CD05 is fed, but it is not a total, so it writes zero.
TEST(TotalesEmpresa, Deducciones) {
  Empresa e;
  for (int n : {1, 3, 5, 6, 7, 9, 10, 11, 13, 16, 17, 20, 21}) {
    e.Elemento(1, "CD" + Ceros(n, 2), Ceros(n * 10, 7));
    e.Elemento(2, "CD" + Ceros(n, 2), Ceros(n * 100, 7));
  }
  for (int n : {1, 3, 6, 7, 9, 10, 11, 13, 16, 17, 20, 21}) {
    const std::string codigo = "CD" + Ceros(n, 2);
    EXPECT_EQ(e.Cuota(Edt(codigo)), Par(Ceros(n * 10, 11), Ceros(n * 100, 11))) << codigo;
    EXPECT_EQ(e.Base(Edt(codigo)), Par("99999999999", "99999999999")) << codigo << ": base untouched";
  }
  EXPECT_EQ(e.Cuota(Edt("CD05")), Par("00000000000", "00000000000")) << "CD05 is not a total";
}

// The rate field at 22, 9 wide, starts with a marker. "T02360000" gives 0.236, so 1000000 gives
// 236000. "F" reads only the last five digits: "00500" gives 0.005. Any other marker keeps the
// rate read before it, and with no earlier rate the amount is zero.
TEST(TotalesEmpresa, TipoDeLasLineasCA) {
  const struct {
    const char* nombre;
    std::vector<std::string> lineas;  // the last one is checked
    int64_t base1, cuota1, cuota2;
  } casos[] = {
      {"percentage", {Edt("BA01"), Edt("CA01", "T02360000")}, 1000000, 236000, 472000},
      {"factor", {Edt("BA01"), Edt("CA01", "F   00500")}, 1000000, 5000, 10000},
      {"factor ignores 23-25", {Edt("BA01"), Edt("CA01", "FXXX00500")}, 1000000, 5000, 10000},
      {"other marker keeps the last rate",
       {Edt("BA01"), Edt("CA02", "T01000000"), Edt("CA01", "X02360000")},
       1000000,
       100000,
       200000},
      {"no rate yet", {Edt("BA01"), Edt("CA01", " 02360000")}, 1000000, 0, 0},
      {"before its BA line", {Edt("CA01", "T02360000")}, 0, 0, 0},
  };
  for (const auto& c : casos) {
    Empresa e;
    e.Elemento(1, "BA00", "1000000").Elemento(2, "BA00", "2000000");
    // Every line but the last is handed over first, so that the totals and the rate it needs are
    // stored.
    for (size_t i = 0; i + 1 < c.lineas.size(); ++i) e.Total(c.lineas[i]);
    const auto [a, b] = e.Total(c.lineas.back());
    // The CA01 base is the stored BA01 total, here BA00 alone: 1000000, or 0 when no BA01 line
    // came before.
    EXPECT_EQ(Campo(a, 11, 11), Ceros(c.base1, 11)) << c.nombre;
    EXPECT_EQ(Campo(a, 31, 11), Ceros(c.cuota1, 11)) << c.nombre;
    EXPECT_EQ(Campo(b, 31, 11), Ceros(c.cuota2, 11)) << c.nombre;
    EXPECT_EQ(Campo(a, 22, 9), Campo(c.lineas.back(), 22, 9)) << c.nombre << ": rate written as read";
  }

  Empresa e;
  e.Elemento(1, "BA00", "0000003");
  e.Total(Edt("BA01"));
  // A base of 3 at a rate of 0.5 gives 1.5, which is written as 2.
  EXPECT_EQ(e.Cuota(Edt("CA01", "T05000000")).first, "00000000002") << "half a cent goes up";
  EXPECT_DOUBLE_EQ(e.totales_.TipoActual(), 0.5);
  e.Total(Edt("CA01", "F   00500"));
  EXPECT_DOUBLE_EQ(e.totales_.TipoActual(), 0.005);
  e.totales_.NuevaEmpresa();
  EXPECT_DOUBLE_EQ(e.totales_.TipoActual(), 0.005) << "the rate outlives the company";
}

// A whole company's totals: every CA and TT formula on one set of sums.
TEST(TotalesEmpresa, CotizacionesYTotales) {
  Empresa e;
  e.Trabajador("a", "401");  // premium rates 65 and 35, other contributions 920
  e.Elemento(1, "BA00", "0100000").Elemento(1, "BA01", "0010000").Elemento(1, "BA02", "0020000");
  e.Elemento(1, "BA20", "0001000").Elemento(1, "BA21", "0000500").Elemento(1, "BA22", "0000300");
  e.Elemento(1, "CD01", "0000100").Elemento(1, "CD03", "0005000").Elemento(1, "CD06", "0000200");
  e.Elemento(1, "CD07", "0000010").Elemento(1, "CD17", "0000300").Elemento(1, "CD21", "0000020");
  e.Trabajador(" ", "100");  // company code "" has no premium; 795 for other contributions
  e.Elemento(2, "BA00", "0200000");

  // These totals are stored first, because the CA and TT lines below read them.
  for (const char* c : {"BA01", "BA02", "BA21", "BA22", "CD01", "CD03", "CD06", "CD07", "CD17", "CD21"})
    e.Total(Edt(c));
  const struct {
    const char* codigo;
    const char* tipo;
    int64_t base1, cuota1, base2, cuota2;
  } casos[] = {
      // 110000 x 0.236 = 25960; 200000 x 0.236 = 47200
      {"CA01", "T02360000", 110000, 25960, 200000, 47200},
      // BA21 = 1500 x 0.236 = 354
      {"CA02", "T02360000", 1500, 354, 0, 0},
      {"CA22", "         ", 0, 100 + 200 + 300, 0, 0},
      // BA00 + BA02 = 120000: IT 65 -> 780, IMS 35 -> 420
      {"CA30", "         ", 0, 780 + 420, 0, 0},
      {"CA31", "         ", 0, 780, 0, 0},
      {"CA32", "         ", 0, 420, 0, 0},
      // BA02 = 120000 (half 1), 200000 (half 2); other contributions 11040 and 15900
      {"CA50", "T00000000", 120000, 11040, 200000, 15900},
      // BA22 = 1300 x 0.0155 = 20.15 -> 20
      {"CA57", "T00155000", 1300, 20, 0, 0},
      {"CA60", "         ", 0, 10 + 20, 0, 0},
      {"CA99", "         ", 0, 0, 0, 0},
      // 25960 + 354 - 600; 47200
      {"TT10", nullptr, 0, 25714, 0, 47200},
      // 1200 - 5000 = -3800, written without its sign
      {"TT20", nullptr, 0, 3800, 0, 0},
      // 11040 + 20 - 30; 15900
      {"TT30", nullptr, 0, 11030, 0, 15900},
      // 25714 - 3800 + 11030: the TT20 total keeps its sign
      {"TT91", nullptr, 0, 32944, 0, 63100},
      {"TT92", nullptr, 0, 32944, 0, 63100},
      {"TT50", nullptr, 0, 0, 0, 0},
  };
  for (const auto& c : casos) {
    const auto [a, b] = e.Total(c.tipo ? Edt(c.codigo, c.tipo) : Edt(c.codigo));
    const bool tt = c.codigo[0] == 'T';
    // TT lines write no base, so their base field keeps the Edt filler. Every line keeps its
    // length and its closing "FIN".
    EXPECT_EQ(Campo(a, 11, 11), tt ? "99999999999" : Ceros(c.base1, 11)) << c.codigo;
    EXPECT_EQ(Campo(b, 11, 11), tt ? "99999999999" : Ceros(c.base2, 11)) << c.codigo;
    EXPECT_EQ(Campo(a, 31, 11), Ceros(c.cuota1, 11)) << c.codigo;
    EXPECT_EQ(Campo(b, 31, 11), Ceros(c.cuota2, 11)) << c.codigo;
    EXPECT_EQ(Campo(a, 42, 3), "FIN") << c.codigo;
    EXPECT_EQ(a.size(), Edt(c.codigo).size()) << c.codigo;
  }

  // After a new company every stored total reads zero.
  e.totales_.NuevaEmpresa();
  e.sumas_.NuevaEmpresa();
  EXPECT_EQ(e.Cuota(Edt("TT91")), Par("00000000000", "00000000000"));
}

// Company after company, every total a later line reads is stored anew and then set back: after
// each new company the lines that read stored totals read zero, whatever the companies before held.
TEST(TotalesEmpresa, CadaEmpresaEmpiezaDeCero) {
  Empresa e;
  const char* guardan[] = {"BA01", "BA02", "BA21", "BA22", "CD01", "CD03", "CD06", "CD07",
                           "CD09", "CD10", "CD11", "CD13", "CD16", "CD17", "CD20", "CD21",
                           "CA22", "CA30", "CA60", "TT10", "TT20", "TT30"};
  const char* leen[] = {"CA01", "CA02", "CA22", "CA50", "CA57", "CA60", "TT10", "TT20", "TT30", "TT91"};
  // Each company fills a different half-year from the one before (1 + empresa % 2). Totals left
  // over from the previous company would therefore show in the half-year that the new one leaves
  // empty.
  for (int empresa = 0; empresa < 5; ++empresa) {
    e.totales_.NuevaEmpresa();
    e.sumas_.NuevaEmpresa();
    // Before any sums or stored totals, every line that reads stored totals must give zero in both
    // half-years.
    for (const char* codigo : leen)
      EXPECT_EQ(e.Cuota(Edt(codigo, "T10000000")), Par("00000000000", "00000000000"))
          << codigo << ", company " << empresa;
    // Sums of this company, then every total stored from them.
    e.sumas_.Dat(Dat("03"), "01");
    for (const char* elemento : {"BA00", "BA01", "BA02", "BA20", "BA21", "BA22"})
      e.sumas_.Edl(Edl(elemento, "0001000"), 1 + empresa % 2);
    for (const char* elemento :
         {"CD01", "CD03", "CD06", "CD07", "CD09", "CD10", "CD11", "CD13", "CD16", "CD17", "CD20", "CD21"})
      e.sumas_.Edl(Edl(elemento, "0000007"), 1 + empresa % 2);
    for (const char* codigo : guardan)
      e.Cuota(std::string_view(codigo).starts_with("CA") ? Edt(codigo, "T10000000") : Edt(codigo));
    // A non-zero TT91 shows that the totals really were stored, so the zero checks at the start of
    // the next company mean something.
    EXPECT_NE(e.Cuota(Edt("TT91")), Par("00000000000", "00000000000")) << "company " << empresa;
  }
}

TEST(TotalesEmpresa, LineasQueNoSeEscriben) {
  Empresa e;
  // An unknown class and a line too short for its fields are both left out of both outputs. The
  // element number, however, is always read and must be numeric.
  EXPECT_EQ(e.Total(Edt("XX01")), Par()) << "unknown class";
  EXPECT_EQ(e.Total("EDTXX01"), Par()) << "short line";
  EXPECT_THROW(e.Total(Edt("XXAB")), uf::ErrorSistema) << "positions 6-7 must be a number in any line";
  EXPECT_THROW(e.Total("EDT"), uf::ErrorSistema);
}

TEST(TotalesEmpresa, Negativos) {
  Empresa e;
  // Negative sums go through unchanged: a base of -1234 in half-year 1 and a deduction of -50 in
  // half-year 2.
  e.Elemento(1, "BA00", "-001234").Elemento(2, "CD01", "-000050");
  e.Total(Edt("CD01"));
  EXPECT_EQ(e.Base(Edt("BA01")).first, "-0000001234");
  EXPECT_EQ(e.Cuota(Edt("CD01")).second, "-0000000050");
  const auto [a, b] = e.Total(Edt("CA01", "T01000000"));
  EXPECT_EQ(Campo(a, 11, 11), "-0000001234");
  // -1234 at a rate of 0.1 is -123.4, which is written as -123.
  EXPECT_EQ(Campo(a, 31, 11), "-0000000123");  // -123.4
  EXPECT_EQ(Campo(a, 42, 3), "FIN") << "no other field moves";
  EXPECT_EQ(Campo(b, 31, 11), "00000000000");
  // CA22 includes CD01, so in half-year 2 it carries the -50.
  EXPECT_EQ(Campo(e.Total(Edt("CA22")).second, 31, 11), "-0000000050");
}

TEST(EscribeImporte, LimitesDelCampo) {
  // A positive value takes all 11 places. A negative one takes a '-' and 10 digits, so the limits
  // are 99999999999 and -9999999999.
  const struct {
    int64_t valor;
    const char* texto;  // nullptr: does not fit
  } casos[] = {
      {0, "00000000000"},   {99'999'999'999, "99999999999"}, {100'000'000'000, nullptr},
      {-1, "-0000000001"},  {-9'999'999'999, "-9999999999"}, {-10'000'000'000, nullptr},
      {INT64_MIN, nullptr},
  };
  for (const auto& c : casos) {
    std::string l = Edt("BA01");
    if (c.texto) {
      EscribeImporte(l, 11, c.valor, "BA01");
      EXPECT_EQ(Campo(l, 11, 11), c.texto) << c.valor;
      EXPECT_EQ(l.size(), Edt("BA01").size()) << c.valor;
    } else {
      try {
        EscribeImporte(l, 11, c.valor, "BA01");
        ADD_FAILURE() << c.valor << " fitted";
      } catch (const uf::ErrorSistema& e) {
        // The error message names the value and the total, and says that no file has been made.
        EXPECT_EQ(std::string(e.what()), "El importe " + std::to_string(c.valor) +
                                             " del total BA01 no cabe en su campo de 11 posiciones.\r\nNo se "
                                             "ha generado ning\xFAn fichero.");
      }
    }
  }
  std::string corta = "EDTBA01";
  EscribeImporte(corta, 11, 5, "BA01");
  // On a line shorter than the field's position, the 11 digits go at the end of the line.
  EXPECT_EQ(corta, "EDTBA0100000000005") << "a short line gets the field at its end";
}

// Every digit in its place: each digit at each place of the field, on its own and among others,
// positive and negative, against the usual formatting.
TEST(EscribeImporte, CadaCifraEnSuSitio) {
  std::vector<int64_t> valores;
  // For each power of ten up to 10^10 and each digit, four values are tested: the digit alone, one
  // less, and the digit plus the low digits of two fixed numbers. With 1000 and 4, these are 4000,
  // 3999, 4345 and 4109.
  for (int64_t potencia = 1; potencia <= 10'000'000'000; potencia *= 10)
    for (int64_t cifra = 1; cifra <= 9; ++cifra)
      valores.insert(valores.end(),
                     {cifra * potencia, cifra * potencia - 1, cifra * potencia + 12'345 % potencia,
                      cifra * potencia + 98'765'432'109 % potencia});
  for (const int64_t v : valores) {
    for (const int64_t valor : {v, -v}) {
      // Negatives below -9999999999 do not fit the field; their errors are covered by
      // LimitesDelCampo.
      if (valor < -9'999'999'999) continue;
      char esperado[24];
      if (valor < 0)
        std::snprintf(esperado, sizeof esperado, "-%010lld", static_cast<long long>(-valor));
      else
        std::snprintf(esperado, sizeof esperado, "%011lld", static_cast<long long>(valor));
      std::string l = Edt("BA01");
      EscribeImporte(l, 11, valor, "BA01");
      ASSERT_EQ(Campo(l, 11, 11), esperado) << valor;
    }
  }
}

}  // namespace
}  // namespace fan
