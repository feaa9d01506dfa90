/*
 * Checks that NumeroRejilla writes reals and integers with the decimal and grouping separators it
 * is given, and gives the same text whatever the process's LC_NUMERIC is. Also checks that
 * DecimalesDeCampos reports, for each numeric column of a fixed-width definition, the most
 * decimals any line holds.
 */
#include "converter/consulta/presentacion.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

namespace conv {
namespace {

TEST(NumeroRejilla, Reales) {
  const struct {
    double v;
    int decimales;
    const char* esperado;
  } casos[] = {
      {302112.62000000005, -1, "302.112,62"},
      {0.1 + 0.2, -1, "0,3"},
      {62.2, 2, "62,20"},
      {1234.5, 2, "1.234,50"},
      {-1234567.891, -1, "-1.234.567,891"},
      {-1234567.891, 0, "-1.234.568"},
      {12.5, -1, "12,5"},
      {100, 2, "100,00"},
      {-0.0, -1, "0"},
      {-0.001, 2, "0,00"},
      {0.000001234, -1, "0,000001234"},
      {999999999999999, -1, "999.999.999.999.999"},
      {1e15, -1, "1E+15"},
      {-2.5e20, -1, "-2,5E+20"},
      {1e-8, -1, "1E-08"},
      {NAN, -1, "NaN"},
      {-INFINITY, 2, "-Inf"},
  };
  // With -1 decimals the value gets only the digits it needs (302112.62000000005 gives
  // "302.112,62"). Exponent form starts at 1e15: 999999999999999 still prints in full. A zero
  // result never keeps its minus sign.
  for (const auto& c : casos)
    EXPECT_EQ(NumeroRejilla(c.v, c.decimales, ",", "."), c.esperado) << c.v << " " << c.decimales;
  EXPECT_EQ(NumeroRejilla(1234.5, 2, ".", ","), "1,234.50");
  EXPECT_EQ(NumeroRejilla(1234.5, 1, ",", "\xE2\x80\xAF"),
            "1\xE2\x80\xAF"
            "234,5");
}

// A window runs under the user's locale, whose C decimal point may be a comma: the text is the
// same as under the C locale.
TEST(NumeroRejilla, IgualConLaComaDecimalDelSistema) {
  // The name is copied because the pointer setlocale returns may be overwritten by the next
  // setlocale call.
  const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "es_ES.UTF-8")) GTEST_SKIP() << "no es_ES.UTF-8 locale";
  const std::string largo = NumeroRejilla(302112.62000000005, -1, ",", "."),
                    fijo = NumeroRejilla(1250.5, 2, ",", "."), grande = NumeroRejilla(-2.5e20, -1, ",", ".");
  // The locale is put back before any check, so a failing expectation still leaves later tests
  // under the original locale.
  std::setlocale(LC_NUMERIC, antes.c_str());
  EXPECT_EQ(largo, "302.112,62");
  EXPECT_EQ(fijo, "1.250,50");
  EXPECT_EQ(grande, "-2,5E+20");
}

TEST(NumeroRejilla, Enteros) {
  EXPECT_EQ(NumeroRejilla(int64_t{0}, "."), "0");
  EXPECT_EQ(NumeroRejilla(int64_t{123}, "."), "123");
  EXPECT_EQ(NumeroRejilla(int64_t{1234}, "."), "1.234");
  EXPECT_EQ(NumeroRejilla(int64_t{-1234567}, "."), "-1.234.567");
  // INT64_MIN has no positive counterpart in int64_t, yet its digits must still come out grouped.
  EXPECT_EQ(NumeroRejilla(INT64_MIN, "."), "-9.223.372.036.854.775.808");
}

TEST(DecimalesDeCampos, ElMaximoDeCadaColumnaNumerica) {
  DefinicionTabla def;
  def.columnas = {
      {"Codigo", false, 0, 4}, {"Importe", true, 4, 8}, {"Uds", true, 12, 4}, {"Nada", true, 16, 4}};
  const std::string_view lineas[] = {
      "A1     62,20   3",
      "B2      1,5 12,",
      "C3   1.234,567 1",  // not a number: does not count
      "D4  ",
  };
  const auto d = DecimalesDeCampos(def, lineas);
  // Codigo is not numeric, so it gets no entry. Nada starts at 16, past the end of every line, and
  // still reports 0.
  EXPECT_EQ(d.size(), 3u);
  EXPECT_EQ(d.at("Importe"), 2);
  // "   3" and the cut-off "12," both count as 0 decimals.
  EXPECT_EQ(d.at("Uds"), 0);
  EXPECT_EQ(d.at("Nada"), 0);
}

// The most decimals may sit in any line: here in the last of many, and a longer non-number
// before it does not count.
TEST(DecimalesDeCampos, EnCualquierLinea) {
  DefinicionTabla def;
  def.columnas = {{"Codigo", false, 0, 4}, {"Importe", true, 4, 10}};
  std::vector<std::string> texto(200000, "A1       1,5");
  texto[100] = "B2   1.2,3456";
  texto.back() = "C3    12,345";
  const std::vector<std::string_view> lineas(texto.begin(), texto.end());
  EXPECT_EQ(DecimalesDeCampos(def, lineas).at("Importe"), 3);
}

}  // namespace
}  // namespace conv
