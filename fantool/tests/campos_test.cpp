#include "fantool/core/campos.h"

#include <gtest/gtest.h>

#include "fantool/core/liquidacion.h"
#include "shared/core/error.h"

namespace fan {
namespace {

TEST(Campo, NuncaFalla) {
  EXPECT_EQ(Campo("ABCDE", 2, 3), "BCD");
  EXPECT_EQ(Campo("ABCDE", 4, 10), "DE");
  EXPECT_EQ(Campo("ABCDE", 6, 1), "");
  EXPECT_EQ(Campo("ABCDE", 0, 1), "");
  EXPECT_EQ(Posiciones("ABCDE", 5, 5), "E");
  EXPECT_EQ(Segmento("TR"), "TR");
}

TEST(ConvierteEntero, Lectura) {
  const struct {
    const char* pieza;
    std::optional<int32_t> valor;
  } casos[] = {
      {"000012", 12},
      {"  12", 12},
      {"+7", 7},
      {"-0005", -5},
      {"      ", {}},
      {"", {}},
      {"12 ", {}},
      {"1a", {}},
      {"-", {}},
      {" +", {}},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", {}},
      {"99999999999999999999", {}},
      {"1.5", {}},
      {"\t1", {}},
  };
  for (const auto& c : casos) EXPECT_EQ(ConvierteEntero(c.pieza), c.valor) << "'" << c.pieza << "'";
}

TEST(LeeEntero, ErrorConElTextoExacto) {
  try {
    LeeEntero("12 ");
    FAIL();
  } catch (const uf::ErrorSistema& e) {
    EXPECT_STREQ(e.what(), "'12 ' is not a valid integer value");
  }
  EXPECT_EQ(LeeEnteroOCero("xx"), 0);
  EXPECT_EQ(LeeEnteroOCero("08"), 8);
}

TEST(Reemplaza, YCeros) {
  std::string l = "TCT     000012XYZ";
  Reemplaza(l, 9, Ceros(7, 6));
  EXPECT_EQ(l, "TCT     000007XYZ");
  std::string corta = "TCT";
  Reemplaza(corta, 9, "000001");
  EXPECT_EQ(corta, "TCT000001");  // a short line gets the new text at its end, unpadded
  std::string cortada = "TCT     0000";
  Reemplaza(cortada, 9, 6, "000003");
  EXPECT_EQ(cortada, "TCT     000003");
  std::string crece = "TCT     000012XYZ";
  Reemplaza(crece, 9, 6, Ceros(1234567, 6));
  EXPECT_EQ(crece, "TCT     1234567XYZ");  // a longer number moves what follows
  std::string emp = "EMP...0112L03";
  Reemplaza(emp, 7, 4, "0106");
  EXPECT_EQ(emp, "EMP...0106L03");
  EXPECT_EQ(Ceros(1234567, 6), "1234567");
  EXPECT_EQ(Ceros(12, 11), "00000000012");
}

TEST(Accesores, PrimerEMP) {
  std::string emp(64, ' ');
  emp.replace(0, 3, "EMP");
  emp.replace(53, 4, "2008");
  emp.replace(61, 3, "L03");
  const ListaFAN l = ListaFAN::DesdeLineas({"ETI", emp, "EMP" + std::string(60, ' ') + "L02"});
  EXPECT_EQ(LeeTipoLiquidacion(l), "L03");
  EXPECT_EQ(LeeAnioLiquidacion(l), "2008");
  EXPECT_EQ(LeeTipoLiquidacion(ListaFAN::DesdeLineas({emp.substr(0, 63)})), "L0");
  EXPECT_EQ(LeeTipoLiquidacion(ListaFAN()), "");
  EXPECT_EQ(LeeAnioLiquidacion(ListaFAN::DesdeLineas({"ETI", "emp"})), "");
}

}  // namespace
}  // namespace fan
