#include "converter/core/columnas.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "converter/core/limpieza.h"

namespace conv {
namespace {

using L = std::vector<int>;

std::string Listado(const std::vector<std::string>& lineas) {
  std::string s = "\x1B@PRN001";
  for (const auto& l : lineas) s += l + "\r\n";
  return s;
}

// The title line sits between two rulings that start with a hyphen (dropped); a third ruling is
// indented by a blank, so it stays among the cleaned lines and leaves no position blank in all.
ListadoLimpio ConReglaSangrada(const std::string& regla = " " + std::string(30, '-')) {
  return LimpiaContenido(
      Listado({std::string(31, '-'), "Codigo   Nombre          Importe", std::string(31, '-'), regla,
               "0001     P\x82REZ            12,50", "0002     LUIS            100,00"}),
      "V.LST");
}

TEST(Columnas, LaCargaSigueIgualYRedetectarIgnoraLasReglas) {
  const struct {
    const char* nombre;
    std::string regla;
  } casos[] = {
      {"hyphens", " " + std::string(30, '-')},
      {"equals and underscores", " " + std::string(20, '=') + std::string(10, '_')},
      {"box drawing", " " + std::string(15, '\xC4') + std::string(15, '\xCD')},
  };
  for (const auto& c : casos) {
    const ListadoLimpio r = ConReglaSangrada(c.regla);
    ASSERT_EQ(r.lineas.size(), 4u) << c.nombre;  // the indented ruling is a cleaned line
    // The load's own detection is untouched: the ruling fills every gap between the data.
    EXPECT_EQ(r.LimiteColumna, (L{0, 1500})) << c.nombre;

    EdicionColumnas e(r);
    e.Redetecta();
    EXPECT_EQ(e.Limites(), (L{0, 9, 25, 1500})) << c.nombre;
    EXPECT_EQ(e.Nombre(1), "Codigo") << c.nombre;
    EXPECT_EQ(e.Nombre(2), "Nombre") << c.nombre;
    EXPECT_EQ(e.Nombre(3), "Importe") << c.nombre;
    // Types from the first line that is not a ruling.
    EXPECT_TRUE(e.Numerica(1)) << c.nombre;
    EXPECT_FALSE(e.Numerica(2)) << c.nombre;
    EXPECT_TRUE(e.Numerica(3)) << c.nombre;
  }
}

TEST(Columnas, RedetectarCubreLineasLargasYSoloReglas) {
  // A data line far past 1500 positions still ends inside the last column; a ruling longer than
  // the data widens the range without making a column of its own.
  const std::string larga = "AB  " + std::string(3000, 'x');
  ListadoLimpio r = LimpiaContenido(Listado({" " + std::string(4000, '-'), larga}), "L.LST");
  EdicionColumnas e(r);
  e.Redetecta();
  EXPECT_EQ(e.Limites(), (L{0, 4, 4001}));
  // Only rulings: one column over the whole range, every column numeric (no data line).
  ListadoLimpio s = LimpiaContenido(Listado({" ------", " ======"}), "S.LST");
  EdicionColumnas f(s);
  f.Redetecta();
  EXPECT_EQ(f.Limites(), (L{0, 1500}));
  EXPECT_TRUE(f.Numerica(1));
}

// The occupation of lines of every length, up to several times the 16, 32 or 64 bytes marked at
// once, each with one byte that is not a blank at every position (a tab, a letter, an accent): the
// same positions as marked byte by byte, whatever was marked before, marked 64 and 32 bytes at a
// time where the processor can and 16 at a time.
TEST(Columnas, OcupacionIgualByteAByte) {
  const char otros[] = {'x', '\t', '\x82', '-'};
  for (size_t largo = 0; largo <= 200; ++largo) {
    for (size_t en = 0; en <= largo; ++en) {
      for (const unsigned ancho : {64u, 32u, 16u}) {
        Ocupacion ocupacion(ancho);
        std::vector<bool> esperado(1500, false);
        // A line of blanks with the odd byte at "en" (none when en == largo), then a shorter one,
        // then blanks alone over the same positions: they must leave every mark as it was.
        std::string linea(largo, ' ');
        if (en < largo) linea[en] = otros[(largo + en) % 4];
        const std::string corta = linea.substr(0, largo / 2);
        for (const std::string& l : {linea, corta, std::string(largo, ' ')}) {
          ocupacion.Marca(l);
          for (size_t p = 0; p < l.size(); ++p) esperado[p] = esperado[p] || l[p] != ' ';
        }
        for (size_t p = 0; p < esperado.size(); ++p)
          ASSERT_EQ(!ocupacion.Libre(p + 1), esperado[p])
              << largo << " bytes, odd one at " << en << ", position " << p << ", " << ancho << " at a time";
      }
    }
  }
}

TEST(Columnas, EdicionDeLimites) {
  const ListadoLimpio r = ConReglaSangrada();
  EdicionColumnas e(r);
  ASSERT_EQ(e.Limites(), (L{0, 1500}));
  EXPECT_FALSE(e.Numerica(1));

  const struct {
    const char* nombre;
    char op;  // 'a' add p, 'q' remove i, 'm' move i to p
    int i, p;
    bool hecho;
    L limites;
  } pasos[] = {
      {"add splits the column", 'a', 0, 9, true, L{0, 9, 1500}},
      {"add before it", 'a', 0, 1, true, L{0, 1, 9, 1500}},
      {"add after it", 'a', 0, 25, true, L{0, 1, 9, 25, 1500}},
      {"add on a boundary", 'a', 0, 9, false, L{0, 1, 9, 25, 1500}},
      {"add at the end", 'a', 0, 1500, false, L{0, 1, 9, 25, 1500}},
      {"add at zero", 'a', 0, 0, false, L{0, 1, 9, 25, 1500}},
      {"move within its neighbours", 'm', 2, 8, true, L{0, 1, 8, 25, 1500}},
      {"move onto a neighbour", 'm', 2, 25, false, L{0, 1, 8, 25, 1500}},
      {"move the end", 'm', 4, 1400, false, L{0, 1, 8, 25, 1500}},
      {"remove the end", 'q', 4, 0, false, L{0, 1, 8, 25, 1500}},
      {"remove out of range", 'q', 7, 0, false, L{0, 1, 8, 25, 1500}},
      {"remove joins two columns", 'q', 1, 0, true, L{0, 8, 25, 1500}},
  };
  for (const auto& p : pasos) {
    const bool hecho = p.op == 'a'   ? e.AnadeLimite(p.p)
                       : p.op == 'm' ? e.MueveLimite(p.i, p.p)
                                     : e.QuitaLimite(p.i);
    EXPECT_EQ(hecho, p.hecho) << p.nombre;
    EXPECT_EQ(e.Limites(), p.limites) << p.nombre;
    EXPECT_EQ(e.Columnas() + 1, static_cast<int>(e.Limites().size())) << p.nombre;
  }
  // Types by the rule on a split or a join: "0001    " holds only digits and blanks.
  EXPECT_TRUE(e.Numerica(1));
  EXPECT_FALSE(e.Numerica(2));  // " P\x82REZ ..."
  EXPECT_TRUE(e.Numerica(3));   // "12,50"

  // Names: own ones stick to their column; a split gives the new right half the title's.
  e.PonNombre(2, "Cliente");
  EXPECT_TRUE(e.NombrePropio(2));
  ASSERT_TRUE(e.AnadeLimite(15));
  EXPECT_EQ(e.Nombre(2), "Cliente");
  EXPECT_EQ(e.Nombre(3), "Campo3");
  EXPECT_TRUE(e.Numerica(3));  // blanks only
  e.PonNumerica(3, false);
  EXPECT_EQ(e.LimiteEn(15), 2);
  EXPECT_EQ(e.LimiteEn(16), 0);
  EXPECT_EQ(e.ColumnaEn(1), 1);
  EXPECT_EQ(e.ColumnaEn(11), 2);
  EXPECT_EQ(e.ColumnaEn(15), 2);
  EXPECT_EQ(e.ColumnaEn(16), 3);
  EXPECT_EQ(e.ColumnaEn(99999), 4);

  ListadoLimpio aplicado = r;
  e.AplicaA(aplicado);
  EXPECT_EQ(aplicado.LimiteColumna, (L{0, 8, 15, 25, 1500}));
  EXPECT_EQ(aplicado.ColumnaNumerica, (std::vector<bool>{false, true, false, false, true}));
  ASSERT_EQ(aplicado.NombresColumna.size(), 5u);
  EXPECT_EQ(aplicado.NombresColumna[2], "Cliente");
  EXPECT_EQ(aplicado.NombresColumna[3], "");
}

TEST(Columnas, FijarDesdeLaLineaDeOrdenes) {
  const ListadoLimpio base = ConReglaSangrada();
  const struct {
    const char* nombre;
    L ultimas;
    std::string tipos;
    L limites;
    std::vector<bool> numerica;
  } casos[] = {
      {"types by the rule", L{4, 9, 25, 31}, "", L{0, 4, 9, 25, 31}, {false, true, true, false, true}},
      {"types given, either case",
       L{4, 9, 25, 31},
       "cCdD",
       L{0, 4, 9, 25, 31},
       {false, false, false, true, true}},
      {"text past the last position: one more column to the end",
       L{9, 20},
       "CC",
       L{0, 9, 20, 1500},
       {false, false, false, true}},
      {"blanks past the last position: no column",
       L{9, 25, 40},
       "",
       L{0, 9, 25, 40},
       {false, true, false, true}},
  };
  for (const auto& c : casos) {
    ListadoLimpio r = base;
    FijaColumnas(r, c.ultimas, c.tipos);
    EXPECT_EQ(r.LimiteColumna, c.limites) << c.nombre;
    EXPECT_EQ(r.ColumnaNumerica, c.numerica) << c.nombre;
  }

  const struct {
    const char* nombre;
    L ultimas;
    std::string tipos;
  } malos[] = {
      {"empty", L{}, ""},
      {"not increasing", L{9, 9, 20}, ""},
      {"decreasing", L{20, 9}, ""},
      {"zero", L{0, 9}, ""},
      {"too few types", L{9, 20}, "C"},
      {"too many types", L{9, 20}, "CDD"},
      {"unknown type", L{9, 20}, "CX"},
  };
  for (const auto& m : malos) {
    ListadoLimpio r = base;
    EXPECT_THROW(FijaColumnas(r, m.ultimas, m.tipos), std::invalid_argument) << m.nombre;
    EXPECT_EQ(r.LimiteColumna, base.LimiteColumna) << m.nombre;
  }

  ListadoLimpio r = base;
  FijaTipos(r, "d");
  EXPECT_EQ(r.ColumnaNumerica, (std::vector<bool>{false, true}));
  EXPECT_THROW(FijaTipos(r, "DD"), std::invalid_argument);
}

TEST(Columnas, LeePosiciones) {
  EXPECT_EQ(LeePosiciones("8,20,31"), (L{8, 20, 31}));
  EXPECT_EQ(LeePosiciones("1500"), (L{1500}));
  for (const char* malo : {"", ",", "8,", ",8", "8,,20", "8;20", "a", "-3", "0", "8, 20", "99999999999"})
    EXPECT_THROW(LeePosiciones(malo), std::invalid_argument) << malo;
}

}  // namespace
}  // namespace conv
