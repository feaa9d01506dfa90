#include "fantool/core/campos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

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
      {"0", 0},
      {"999999999", 999999999},
      {"1000000000", 1000000000},
      {"0000000001", 1},
      {"12345678 ", {}},
      {"1234567-8", {}},
      {"\xB9", {}},
  };
  for (const auto& c : casos) EXPECT_EQ(ConvierteEntero(c.pieza), c.valor) << "'" << c.pieza << "'";
  // The strict and the lenient readings agree with it on every piece, short or long.
  for (const auto& c : casos) {
    EXPECT_EQ(LeeEnteroOCero(c.pieza), c.valor.value_or(0)) << "'" << c.pieza << "'";
    if (c.valor)
      EXPECT_EQ(LeeEntero(c.pieza), *c.valor) << "'" << c.pieza << "'";
    else
      EXPECT_THROW(LeeEntero(c.pieza), uf::ErrorSistema) << "'" << c.pieza << "'";
  }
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

// The seven-digit reading answers as SoloDigitos over the field's piece: every value of seven digits,
// lines that end inside, at and past the field, and every byte that is not a digit at every place
// of the field.
TEST(SieteDigitos, ComoLaLecturaDeLaPieza) {
  const DefCampo& c = campo::kImporteElemento;
  auto Compara = [&](const std::string& linea) {
    int32_t esperado = -1, leido = -1;
    const bool es = detalle::SoloDigitos(c.De(linea), esperado) && c.De(linea).size() == 7;
    const bool lee = SieteDigitos(linea, c, leido);
    ASSERT_EQ(lee, es) << "'" << linea << "'";
    if (es) {
      ASSERT_EQ(leido, esperado) << "'" << linea << "'";
    }
  };
  // Every value in turn, its digits counted up in place like an odometer.
  std::string linea = "EDLBA00000" + std::string(7, '0') + "9" + std::string(34, ' ');
  for (int32_t v = 0; v < 10000000; ++v) {
    int32_t leido = -1;
    if (!SieteDigitos(linea, c, leido) || leido != v) {
      ADD_FAILURE() << linea.substr(10, 7) << " read as " << leido << ", not " << v;
      break;
    }
    for (size_t i = 16; i >= 10 && ++linea[i] > '9'; --i) linea[i] = '0';
  }
  for (const size_t largo : {0, 10, 16, 17, 18, 52}) {
    for (int sitio = 0; sitio < 8; ++sitio) {
      for (int b = 0; b < 256; ++b) {
        std::string l = ("EDLBA00000" + std::string("1234567") + "8" + std::string(40, ' ')).substr(0, largo);
        if (static_cast<size_t>(10 + sitio) < l.size()) l[10 + sitio] = static_cast<char>(b);
        Compara(l);
      }
    }
  }
}

// A field read where it stands answers as LeeEntero over its piece, value or error: lines that
// end before, inside, at and past the field, every byte at every place of it, blanks and signs.
template <const DefCampo& kCampo>
void LeeEnteroDeComoLaPieza() {
  auto Lectura = [](auto leer) {
    try {
      return std::to_string(leer());
    } catch (const uf::ErrorSistema& e) {
      return std::string("error ") + e.what();
    }
  };
  const std::string base = std::string(kCampo.desde - 1, 'X') +
                           std::string("123456789").substr(0, kCampo.Longitud()) + "7" + std::string(20, ' ');
  for (size_t largo = 0; largo <= kCampo.hasta + 2; ++largo) {
    for (size_t sitio = 0; sitio < kCampo.Longitud(); ++sitio) {
      for (int b = 0; b < 256; ++b) {
        std::string l = base.substr(0, largo);
        if (kCampo.desde - 1 + sitio < l.size()) l[kCampo.desde - 1 + sitio] = static_cast<char>(b);
        ASSERT_EQ(Lectura([&] { return LeeEnteroDe<kCampo>(l); }),
                  Lectura([&] { return LeeEntero(kCampo.De(l)); }))
            << kCampo.nombre << " '" << l << "'";
      }
    }
  }
  for (const char* pieza : {" 1", "+1", "-1", "1 ", "  ", "-0", "00", "99", " -5", "+12", "999", "1 2"}) {
    const std::string l = std::string(kCampo.desde - 1, 'X') +
                          (std::string(pieza) + std::string(9, '0')).substr(0, kCampo.Longitud()) + "  ";
    EXPECT_EQ(Lectura([&] { return LeeEnteroDe<kCampo>(l); }),
              Lectura([&] { return LeeEntero(kCampo.De(l)); }))
        << kCampo.nombre << " '" << l << "'";
  }
}

TEST(LeeEnteroDe, ComoLaLecturaDeLaPieza) {
  LeeEnteroDeComoLaPieza<campo::kMesDatos>();
  LeeEnteroDeComoLaPieza<campo::kTipoContrato>();
  LeeEnteroDeComoLaPieza<campo::kEdlNumeroElemento>();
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

// The zero-padded form is printf's "%.<ancho>d" for every value, sign and width.
TEST(Ceros, ComoPrintf) {
  const int64_t valores[] = {
      0,        1,           -1,           7,         -7,        12,           999999, 1000000,
      -1234567, 99999999999, 100000000000, INT64_MAX, INT64_MIN, INT64_MIN + 1};
  for (const int64_t v : valores) {
    for (const int ancho : {0, 1, 2, 6, 11, 19, 20, 25, 40, 45}) {
      char esperado[80];
      std::snprintf(esperado, sizeof esperado, "%.*lld", ancho, static_cast<long long>(v));
      EXPECT_EQ(Ceros(v, ancho), esperado) << v << " a " << ancho;
    }
  }
  // Every count of digits at every width, the digits written four and two at a time.
  for (uint64_t potencia = 1, k = 0; k <= 19; ++k, potencia *= 10) {
    const uint64_t base = k == 19 ? uint64_t{9'223'372'036'854'775'807} : potencia;
    for (const uint64_t u : {base, base - 1, base + 1, base + 1'234'567'890'123'456'789 % base}) {
      const auto v = static_cast<int64_t>(u);
      for (int ancho = 0; ancho <= 24; ++ancho) {
        char esperado[80];
        std::snprintf(esperado, sizeof esperado, "%.*lld", ancho, static_cast<long long>(v));
        EXPECT_EQ(Ceros(v, ancho), esperado) << v << " a " << ancho;
      }
    }
  }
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

// The one table of fields: what the record layouts give, field by field.
TEST(TablaCampos, Posiciones) {
  const struct {
    const char* segmento;
    const char* nombre;
    size_t desde, hasta;
  } casos[] = {
      {"EMP", "ClaveEmpresa", 4, 18},        {"EMP", "AnioLiquidacion", 54, 57},
      {"EMP", "MesDesde", 58, 59},           {"EMP", "MesHasta", 60, 61},
      {"EMP", "TipoLiquidacion", 62, 64},    {"RZS", "CodigoCnae", 61, 70},
      {"TRA", "ClaveTrabajador", 4, 15},     {"TRA", "IdentificadorTrabajador", 20, 33},
      {"DAT", "ParteComparada1", 1, 17},     {"DAT", "MesDatos", 7, 8},
      {"DAT", "ParteComparada2", 22, 69},    {"DAT", "TipoContrato", 36, 38},
      {"DAT", "CodigoOcupacion", 45, 45},    {"EDL", "CodigoElemento", 4, 7},
      {"EDL", "ClaseElemento", 4, 5},        {"EDL", "NumeroElemento", 6, 7},
      {"EDL", "ImporteElemento", 11, 17},    {"TCT", "NumeroTrabajadores", 9, 14},
      {"EDT", "CodigoElemento", 4, 7},       {"EDT", "NumeroElemento", 6, 7},
      {"EDT", "BaseTotal", 11, 21},          {"EDT", "BaseTotal (euros)", 12, 19},
      {"EDT", "ClaseTipo", 22, 22},          {"EDT", "TipoEntero", 23, 25},
      {"EDT", "TipoDecimales", 26, 30},      {"EDT", "CuotaTotal", 31, 41},
      {"EDT", "CuotaTotal (euros)", 32, 39},
  };
  for (const auto& c : casos) {
    const auto campos = CamposDe(c.segmento);
    const auto it =
        std::find_if(campos.begin(), campos.end(), [&](const DefCampo& d) { return d.nombre == c.nombre; });
    ASSERT_NE(it, campos.end()) << c.segmento << " " << c.nombre;
    EXPECT_EQ(it->desde, c.desde) << c.nombre;
    EXPECT_EQ(it->hasta, c.hasta) << c.nombre;
  }
}

TEST(TablaCampos, Coherente) {
  for (const DefCampo& c : kCampos) {
    EXPECT_GE(c.desde, 1u) << c.nombre;
    EXPECT_LE(c.desde, c.hasta) << c.nombre;
    EXPECT_NE(std::find(kSegmentos.begin(), kSegmentos.end(), c.segmento), kSegmentos.end()) << c.nombre;
    const auto campos = CamposDe(c.segmento);
    EXPECT_EQ(
        std::count_if(campos.begin(), campos.end(), [&](const DefCampo& d) { return d.nombre == c.nombre; }),
        1)
        << c.segmento << " " << c.nombre;
    EXPECT_TRUE(std::is_sorted(campos.begin(), campos.end(),
                               [](const DefCampo& a, const DefCampo& b) { return a.desde < b.desde; }));
  }
  // Every line that begins "ED" and is not "EDL" is a total line for the check.
  EXPECT_EQ(CamposDe("EDX").size(), CamposDe("EDT").size());
  EXPECT_EQ(CamposDe("EDL").front().segmento, "EDL");
  EXPECT_TRUE(CamposDe("AYN").empty());
  EXPECT_TRUE(CamposDe("").empty());
  // A field's piece is cut at the end of the line like any other.
  EXPECT_EQ(campo::kTipoLiquidacion.De(std::string(63, 'x')), "xx");
  EXPECT_EQ(campo::kTipoLiquidacion.De("EMP"), "");
}

}  // namespace
}  // namespace fan
