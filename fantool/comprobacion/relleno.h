#pragma once
// Filling rules and the money column of the check's report. Texts are Windows-1252 bytes, one
// byte per character, so widths count bytes ("Cotizaci\xF3n" is ten).

#include <string>
#include <string_view>

#include "shared/core/formato.h"

namespace fan {

// The text without the bytes 0-32 at both ends (uf::kControlYEspacio), followed by "relleno" up to "ancho"
// bytes; a longer text comes back whole.
std::string RellenaDerecha(std::string_view texto, size_t ancho, char relleno);

// "relleno" up to "ancho" bytes, then the text untouched; a longer text comes back whole.
std::string RellenaIzquierda(std::string_view texto, size_t ancho, char relleno);

// The amount as "###,###,###,##0.00" with the given separators, filled on the left to "ancho".
std::string FormateaImporte(double importe, size_t ancho, char relleno, uf::Separadores sep);

}  // namespace fan
