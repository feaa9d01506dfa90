#pragma once
// Finding lines in a FAN line list: by text, ignoring case, and by segment code. Both work on the
// bytes (Windows-1252) and give line indices, so a million-line list is searched without turning
// a line into anything else.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fantool/core/lineas.h"

namespace fan {

// Indices (0-based, ascending) of the lines that hold "texto", ignoring the case of letters,
// accented ones included. An empty text finds nothing.
std::vector<uint32_t> BuscaEnLineas(const ListaFAN& lista, std::string_view texto);

// Indices of the lines whose segment code (positions 1-3) is one of "segmentos", compared exactly.
std::vector<uint32_t> LineasDeSegmentos(const ListaFAN& lista, const std::vector<std::string>& segmentos);

// The codes of a typed filter: words separated by blanks, commas or semicolons, in upper case
// ("edt, tct" gives EDT and TCT).
std::vector<std::string> CodigosDeFiltro(std::string_view texto);

}  // namespace fan
