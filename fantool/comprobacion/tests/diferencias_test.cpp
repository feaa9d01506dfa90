/*
 * Tests for the difference check. Each test builds FAN lines with the helpers in muestra.h and
 * runs them through ListaFAN, DeLista and CalculaDiferencias. It then compares each resulting
 * block's company, first line, rows and marked count. The tests also cover the CSV text written
 * from the blocks and the error raised when a field will not convert.
 */
#include "fantool/comprobacion/diferencias.h"

#include <gtest/gtest.h>

#include "fantool/comprobacion/tests/muestra.h"
#include "shared/core/error.h"

namespace fan {
namespace {

using prueba::Datos;
using prueba::Elemento;
using prueba::Empresa;
using prueba::Total;

// Every test reaches the check by this one path, so a test only has to supply plain strings.
std::vector<BloqueDiferencias> Diferencias(const std::vector<std::string>& lineas) {
  const ListaFAN lista = ListaFAN::DesdeLineas(lineas);
  return CalculaDiferencias(DeLista(lista));
}

// "CA01 cuota 28300 28300" for each row, in table order.
std::vector<std::string> Filas(const BloqueDiferencias& b) {
  std::vector<std::string> r;
  for (const auto& f : b.filas)
    r.push_back(std::string(f.codigo) + " " + std::string(f.importe) + " " + std::to_string(f.presentado) +
                " " + std::to_string(f.calculado));
  return r;
}

TEST(Diferencias, MuestraSinDiferencias) {
  const auto bloques = Diferencias(prueba::LineasMuestra());
  ASSERT_EQ(bloques.size(), 1u);
  EXPECT_EQ(bloques[0].empresa, "281234567890123");
  EXPECT_EQ(bloques[0].primeraLinea, 1u);
  EXPECT_EQ(bloques[0].Marcadas(), 0u);
  // Only the totals the file presents, in report order; CA30's base is not computed.
  EXPECT_EQ(Filas(bloques[0]), (std::vector<std::string>{"CA01 base 100000 100000", "CA01 cuota 28300 28300",
                                                         "TT10 cuota 28300 28300", "CA30 cuota 2600 2600"}));
}

// Presented totals changed by known amounts: each changed one is marked with its difference and
// no other is; the marked rows come first, each group in report order.
TEST(Diferencias, TotalesCambiados) {
  std::vector<std::string> lineas = prueba::LineasMuestra();
  lineas.pop_back();                                              // CA30
  lineas.pop_back();                                              // CA01
  lineas.pop_back();                                              // TT10
  lineas.push_back(Total("TT10", "00000000000", "00000028299"));  // one cent less
  lineas.push_back(Total("CA01", "00000100000", "00000039145"));  // 108,45 more
  lineas.push_back(Total("CA30", "00000000000", "00000002600"));  // unchanged
  lineas.push_back(Total("CA31", "00000000000", "00000000000"));  // presented as zero: 15,00 less
  lineas.push_back(Total("CD03", "00000000000", "00000099999"));  // presented, not computed
  lineas.push_back(Total("TT91", "00000000000", "00000040000"));  // 11,50 more than 388,50
  const auto bloques = Diferencias(lineas);
  ASSERT_EQ(bloques.size(), 1u);
  const auto& b = bloques[0];
  // Four rows are marked: CA01 cuota, TT10, CA31 and TT91. CD03 is presented but never computed,
  // so it gets no row at all. CA30 matches and stays unmarked.
  EXPECT_EQ(b.Marcadas(), 4u);
  EXPECT_EQ(Filas(b), (std::vector<std::string>{"CA01 cuota 39145 28300", "TT10 cuota 28299 28300",
                                                "CA31 cuota 0 1500", "TT91 cuota 40000 38850",
                                                "CA01 base 100000 100000", "CA30 cuota 2600 2600"}));
  // Each difference is the presented amount minus the calculated one: 39145-28300 = 10845,
  // 28299-28300 = -1, 0-1500 = -1500 and 40000-38850 = 1150. The two unmarked rows give 0.
  const int64_t esperadas[] = {10845, -1, -1500, 1150, 0, 0};
  for (size_t i = 0; i < b.filas.size(); ++i) {
    EXPECT_EQ(b.filas[i].Diferencia(), esperadas[i]) << i;
    // A row is marked exactly when its difference is not zero.
    EXPECT_EQ(b.filas[i].Marcada(), esperadas[i] != 0) << i;
  }
}

// There are three companies, but the third has no total lines, so only two blocks come back.
TEST(Diferencias, UnBloquePorEmpresa) {
  const std::vector<std::string> lineas = {
      prueba::LineaFAN("EMP").Con(campo::kClaveEmpresa, "28AAAA         "),
      Empresa("01"),
      Datos("100"),
      Elemento("BA00", "0100000"),
      Total("CA30", "00000000000", "00000002600"),
      prueba::LineaFAN("EMP").Con(campo::kClaveEmpresa, "28BBBB         "),
      Empresa("02"),
      Datos("100"),
      Elemento("BA00", "0200000"),
      Total("CA30", "00000000000", "00000010000"),
      prueba::LineaFAN("EMP").Con(campo::kClaveEmpresa, "28CCCC         "),
      Empresa("02"),  // presents nothing: no block
      Datos("100"),
      Elemento("BA00", "0200000"),
  };
  const auto bloques = Diferencias(lineas);
  ASSERT_EQ(bloques.size(), 2u);
  EXPECT_EQ(bloques[0].empresa, "28AAAA");
  EXPECT_EQ(bloques[0].primeraLinea, 1u);
  EXPECT_EQ(Filas(bloques[0]), std::vector<std::string>{"CA30 cuota 2600 2600"});
  EXPECT_EQ(bloques[1].empresa, "28BBBB");
  EXPECT_EQ(bloques[1].primeraLinea, 7u);
  // Presented 10000 against calculated 10300, so only this row is marked in the block.
  EXPECT_EQ(Filas(bloques[1]), std::vector<std::string>{"CA30 cuota 10000 10300"});
  EXPECT_EQ(bloques[1].Marcadas(), 1u);
}

// Many companies in one pass give what each company gives on its own.
TEST(Diferencias, MuchasEmpresasComoCadaUnaSola) {
  std::vector<std::string> todas;
  std::vector<std::vector<BloqueDiferencias>> solas;
  // The amounts vary per company. Every seventh company gets its presented cuota raised by i, and
  // the activity and contract type alternate, so the blocks differ both in rows and in marks.
  for (int i = 0; i < 500; ++i) {
    char importe[16], cuota[16];
    // The largest amount is 100000 + 499*1237 = 717263, which still fits the seven-digit field.
    std::snprintf(importe, sizeof importe, "%07d", 100000 + i * 1237);
    std::snprintf(cuota, sizeof cuota, "%011d", 28300 + (i % 7 == 0 ? i : 0));
    const std::vector<std::string> empresa = {
        prueba::LineaFAN("EMP").Con(campo::kClaveEmpresa, "EMP" + std::to_string(i)),
        Empresa(i % 2 ? "01" : "02"),
        Datos(i % 3 ? "100" : "421"),
        Elemento("BA00", importe),
        Elemento("CD01", "0000123"),
        Total("CA01", "00000100000", cuota),
        Total("TT91", "00000000000", cuota),
    };
    // Each company is seven lines. It is appended to the combined list and also checked on its
    // own.
    todas.insert(todas.end(), empresa.begin(), empresa.end());
    solas.push_back(Diferencias(empresa));
  }
  const auto bloques = Diferencias(todas);
  ASSERT_EQ(bloques.size(), solas.size());
  for (size_t i = 0; i < bloques.size(); ++i) {
    ASSERT_EQ(solas[i].size(), 1u);
    EXPECT_EQ(bloques[i].empresa, solas[i][0].empresa) << i;
    EXPECT_EQ(bloques[i].primeraLinea, i == 0 ? 1 : i * 7 + 2) << i;
    EXPECT_EQ(Filas(bloques[i]), Filas(solas[i][0])) << i;
  }
}

TEST(Diferencias, CSV) {
  const struct {
    int64_t centimos;
    const char* texto;
  } importes[] = {{0, "0.00"},         {5, "0.05"},     {-5, "-0.05"},
                  {123456, "1234.56"}, {-100, "-1.00"}, {INT64_MIN, "-92233720368547758.08"}};
  // The amounts use a decimal point and two places. INT64_MIN is included, whose magnitude has no
  // positive int64 counterpart.
  for (const auto& c : importes) EXPECT_EQ(CentimosCSV(c.centimos), c.texto) << c.centimos;

  BloqueDiferencias b;
  // The company holds a comma, quotes and a high byte. The expected CSV quotes the field, doubles
  // each inner quote and turns the 0xD1 byte into the two UTF-8 bytes C3 91.
  b.empresa = "A,\"B\" \xD1";
  b.primeraLinea = 3;
  b.filas.push_back({"CA01", "cuota", "CONTINGENCIAS COMUNES", 39145, 28300});
  EXPECT_EQ(DiferenciasCSV({b}),
            "empresa,linea,codigo,importe,concepto,presentado,calculado,diferencia\n"
            "\"A,\"\"B\"\" \xC3\x91\",3,CA01,cuota,CONTINGENCIAS COMUNES,391.45,283.00,108.45\n");
  // With no blocks, the header line is still written.
  EXPECT_EQ(DiferenciasCSV({}), "empresa,linea,codigo,importe,concepto,presentado,calculado,diferencia\n");
}

TEST(Diferencias, ErrorComoLaComprobacion) {
  try {
    // The contract type "1A0" is not an integer. The error comes through the check with the field
    // reader's own message.
    Diferencias({Empresa("01"), Datos("1A0")});
    ADD_FAILURE() << "no error";
  } catch (const uf::ErrorSistema& e) {
    EXPECT_STREQ(e.what(), "'1A0' is not a valid integer value");
  }
}

}  // namespace
}  // namespace fan
