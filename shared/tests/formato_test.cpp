/*
 * Checks three routines of the number-formatting core: FormateaImporte writes an amount with two
 * decimals and the given decimal and thousands characters, SeparadoresDe turns a locale's decimal
 * and grouping strings into one byte each, and SeparadoresSistema takes them from the environment.
 * The last case changes process-wide variables, so it saves them first and puts them back at the
 * end.
 */
#include "shared/core/formato.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

namespace uf {
namespace {

TEST(FormateaImporte, PatronConMiles) {
  const Separadores es{',', '.'};
  const Separadores en{'.', ','};
  // Rounding works on the double as stored: 0.125 is exact and gives 0,13, while 2.675 is stored
  // just below and gives 2,67. 999.999 carries into a new group as 1.000,00, and -0.004 loses its
  // sign once it rounds to zero.
  const struct {
    double valor;
    Separadores sep;
    const char* esperado;
  } casos[] = {
      {0.0, es, "0,00"},
      {1000.0, es, "1.000,00"},
      {1234.5, es, "1.234,50"},
      {999.999, es, "1.000,00"},
      {-1234567.891, es, "-1.234.567,89"},
      {123456789012.34, es, "123.456.789.012,34"},
      {0.125, es, "0,13"},
      {2.675, es, "2,67"},
      {-0.004, es, "0,00"},
      {12.0, en, "12.00"},
      {1234567.5, en, "1,234,567.50"},
      {100.0, es, "100,00"},
      {100000.0, es, "100.000,00"},
  };
  for (const auto& c : casos) EXPECT_EQ(FormateaImporte(c.valor, c.sep), c.esperado) << c.valor;
}

// A zero thousands character turns grouping off.
TEST(FormateaImporte, SinSeparadorDeMiles) { EXPECT_EQ(FormateaImporte(1234.5, {',', '\0'}), "1234,50"); }

TEST(SeparadoresDe, CaracteresDelLocale) {
  // A multi-byte UTF-8 separator that has a one-byte counterpart becomes that byte. An empty
  // separator, one with no counterpart, one equal to the decimal or one cut short falls back to
  // the pair implied by the decimal: '.' with ',' and ',' with '.'. A decimal that cannot be one
  // byte falls back to '.'.
  const struct {
    const char* nombre;
    const char* decimal;
    const char* miles;
    Separadores esperado;
  } casos[] = {
      {"es_ES", ",", ".", {',', '.'}},
      {"en_US", ".", ",", {'.', ','}},
      {"C: sin miles", ".", "", {'.', ','}},
      {"coma sin miles", ",", "", {',', '.'}},
      {"fr_FR: espacio fino", ",", "\u202F", {',', '\xA0'}},
      {"espacio duro", ",", "\u00A0", {',', '\xA0'}},
      {"de_CH: apostrofo", ".", "\u2019", {'.', '\x92'}},
      {"latin-1 de un byte", ",", "\xA0", {',', '\xA0'}},
      {"fuera de la pagina", "\u066B", "\u066C", {'.', ','}},
      {"iguales", ",", ",", {',', '.'}},
      {"utf-8 cortado", ",", "\xE2\x80", {',', '.'}},
  };
  for (const auto& c : casos) {
    const Separadores s = SeparadoresDe(c.decimal, c.miles);
    EXPECT_EQ(s.decimal, c.esperado.decimal) << c.nombre;
    EXPECT_EQ(s.miles, c.esperado.miles) << c.nombre;
  }
}

// The environment as the C library reads it: LC_ALL, then LC_NUMERIC, then LANG.
TEST(SeparadoresSistema, VariablesDelEntorno) {
  struct Variables {
    std::optional<std::string> lcAll, lcNumeric, lang;
  };
  const struct {
    const char* nombre;
    Variables v;
    Separadores esperado;
  } casos[] = {
      {"ninguna", {}, {'.', ','}},
      {"LC_ALL", {"es_ES.UTF-8", "C", "C"}, {',', '.'}},
      {"LC_ALL manda", {"C.UTF-8", "es_ES.UTF-8", "es_ES.UTF-8"}, {'.', ','}},
      {"LC_NUMERIC", {std::nullopt, "es_ES.UTF-8", "C"}, {',', '.'}},
      {"LC_NUMERIC antes que LANG", {std::nullopt, "C", "es_ES.UTF-8"}, {'.', ','}},
      {"LANG", {std::nullopt, std::nullopt, "es_ES.UTF-8"}, {',', '.'}},
      {"sin codificacion", {std::nullopt, std::nullopt, "es_ES"}, {',', '.'}},
      {"vacia es ninguna", {"", std::nullopt, "es_ES.UTF-8"}, {',', '.'}},
      {"no instalado", {"xx_YY.UTF-8", std::nullopt, std::nullopt}, {'.', ','}},
  };
  const auto pon = [](const char* nombre, const std::optional<std::string>& valor) {
    if (valor)
      ::setenv(nombre, valor->c_str(), 1);
    else
      ::unsetenv(nombre);
  };
  // Saved before any case so the loop's changes to the process environment do not leak into later
  // tests. EXPECT rather than ASSERT inside the loop lets the restore below run even when a case
  // fails.
  const Variables antes = {
      getenv("LC_ALL") ? std::optional<std::string>(getenv("LC_ALL")) : std::nullopt,
      getenv("LC_NUMERIC") ? std::optional<std::string>(getenv("LC_NUMERIC")) : std::nullopt,
      getenv("LANG") ? std::optional<std::string>(getenv("LANG")) : std::nullopt,
  };
  for (const auto& c : casos) {
    pon("LC_ALL", c.v.lcAll);
    pon("LC_NUMERIC", c.v.lcNumeric);
    pon("LANG", c.v.lang);
    const Separadores s = SeparadoresSistema();
    EXPECT_EQ(s.decimal, c.esperado.decimal) << c.nombre;
    EXPECT_EQ(s.miles, c.esperado.miles) << c.nombre;
  }
  pon("LC_ALL", antes.lcAll);
  pon("LC_NUMERIC", antes.lcNumeric);
  pon("LANG", antes.lang);
}

}  // namespace
}  // namespace uf
