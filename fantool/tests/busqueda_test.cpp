/*
 * Tests the line search and the segment filter over a ListaFAN. BuscaEnLineas must return, in
 * ascending order, the indices of the lines that contain the text once both sides are folded by
 * MinusculasCp1252. It is checked by hand on a few lines, then against a plain std::string::find
 * over 20000 random ones.
 */
#include "fantool/core/busqueda.h"

#include <gtest/gtest.h>

#include <random>

#include "shared/core/codigos.h"

namespace fan {
namespace {

TEST(BuscaEnLineas, Casos) {
  const ListaFAN lista = ListaFAN::DesdeLineas({"EMP28 Se\xF1or", "DAT0102",
                                                "TRA pe\xD1"
                                                "a",
                                                "", "xx", "EDTCA01"});
  const struct {
    const char* texto;
    std::vector<uint32_t> lineas;
  } casos[] = {
      {"dat", {1}},
      {"SE\xD1OR", {0}},  // accented letters fold too
      {"pe\xF1"
       "a",
       {2}},
      {"a", {1, 2, 5}},
      {"CA01", {5}},
      {"CA011", {}},  // longer than the line
      {"", {}},
      {"x", {4}},
  };
  for (const auto& c : casos) EXPECT_EQ(BuscaEnLineas(lista, c.texto), c.lineas) << c.texto;
}

// Many lines, against a plain search of the folded text.
TEST(BuscaEnLineas, ComoUnaBusquedaSencilla) {
  // A fixed seed gives the same random lines on every run.
  std::mt19937 azar(7);
  std::vector<std::string> lineas;
  for (int i = 0; i < 20000; ++i) {
    std::string l(azar() % 40, ' ');
    for (char& c : l) c = "abAB\xE1\xC1 1"[azar() % 8];
    lineas.push_back(l);
  }
  const ListaFAN lista = ListaFAN::DesdeLineas(lineas);
  for (const std::string aguja : {"ab", "Ba1",
                                  "\xC1"
                                  "a",
                                  "aaaa", "b b"}) {
    // The expected indices are built in ascending order, so the search must return them in that
    // order too.
    std::vector<uint32_t> esperado;
    for (uint32_t i = 0; i < lineas.size(); ++i)
      if (uf::MinusculasCp1252(lineas[i]).find(uf::MinusculasCp1252(aguja)) != std::string::npos)
        esperado.push_back(i);
    EXPECT_EQ(BuscaEnLineas(lista, aguja), esperado) << aguja;
  }
}

// Only lines whose code is exactly EDT or TCT match, so EDL, lower-case edt and the short ED are
// left out. An empty filter gives no lines.
TEST(LineasDeSegmentos, Filtro) {
  const ListaFAN lista = ListaFAN::DesdeLineas({"EMP", "TRA1", "DAT", "EDL", "EDT", "edt", "ED", "TCT"});
  EXPECT_EQ(LineasDeSegmentos(lista, {"EDT", "TCT"}), (std::vector<uint32_t>{4, 7}));
  EXPECT_EQ(LineasDeSegmentos(lista, {}), std::vector<uint32_t>{});
  // The filter text is split on blanks, commas and semicolons and upper-cased, and the repeated
  // EDT is dropped.
  EXPECT_EQ(CodigosDeFiltro(" edt, TCT;dat  edt"), (std::vector<std::string>{"EDT", "TCT", "DAT"}));
  EXPECT_TRUE(CodigosDeFiltro(" ,; ").empty());
}

}  // namespace
}  // namespace fan
