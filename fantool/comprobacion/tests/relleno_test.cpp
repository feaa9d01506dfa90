/*
 * Table of cases for the padding helpers. RellenaDerecha trims blanks and control bytes at both
 * ends and then pads on the right, counting bytes, not characters. RellenaIzquierda pads on the
 * left without trimming. Neither cuts a text already longer than the width. FormateaImporte
 * right-aligns an amount with two decimals and the given separators.
 */
#include "fantool/comprobacion/relleno.h"

#include <gtest/gtest.h>

namespace fan {
namespace {

// Decimal comma and thousands point. The last case swaps them to show that the separators follow
// this argument.
const uf::Separadores kEs{',', '.'};

struct CasoRelleno {
  const char* nombre;
  std::string obtenido;
  std::string esperado;
};

TEST(Relleno, ReglasDeRelleno) {
  const std::string setenta(70, 'x');
  // Each case's result is computed as the array is built. The loop below only compares.
  const CasoRelleno casos[] = {
      {"derecha quita blancos a ambos lados", RellenaDerecha("  ab  ", 5, '.'), "ab..."},
      {"derecha quita controles",
       RellenaDerecha("\t\x01"
                      "ab\x1f\r\n",
                      4, '.'),
       "ab.."},
      {"derecha no corta lo largo", RellenaDerecha(setenta, 64, '.'), setenta},
      {"derecha cuenta bytes", RellenaDerecha("Cotizaci\xF3n", 12, '.'), "Cotizaci\xF3n.."},
      {"derecha no quita bytes altos",
       RellenaDerecha("\xA0"
                      "ab\xF3",
                      5, '.'),
       "\xA0"
       "ab\xF3."},
      {"derecha de vacio", RellenaDerecha("   ", 3, '.'), "..."},
      {"izquierda rellena", RellenaIzquierda("1,00", 15, ' '), std::string(11, ' ') + "1,00"},
      {"izquierda no recorta", RellenaIzquierda(" x ", 5, '*'), "** x "},
      {"izquierda no corta lo largo", RellenaIzquierda("1.000.000.000,00", 15, ' '), "1.000.000.000,00"},
      {"importe cero", FormateaImporte(0, 15, ' ', kEs), std::string(11, ' ') + "0,00"},
      {"importe negativo", FormateaImporte(-1234.5, 15, ' ', kEs), "      -1.234,50"},
      {"importe de mil millones", FormateaImporte(1e9, 15, ' ', kEs), "1.000.000.000,00"},
      {"importe con punto decimal", FormateaImporte(123456.78, 12, ' ', {'.', ','}), "  123,456.78"},
  };
  // The case name is printed beside a failure to tell the cases apart.
  for (const auto& c : casos) EXPECT_EQ(c.obtenido, c.esperado) << c.nombre;
}

}  // namespace
}  // namespace fan
