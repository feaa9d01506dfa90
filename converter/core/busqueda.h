#pragma once
// A byte search faster than the C library's for what the cleaning needs: a short mark anywhere in
// a text. (Lines are cut by the shared reader, shared/core/lector_lineas_bloques.h.)

#include <cstddef>
#include <string_view>

namespace conv {

// Position of the first "aguja" (2 bytes or more) in "texto" at or after "desde"; texto.size() when none.
size_t BuscaMarca(std::string_view texto, std::string_view aguja, size_t desde);

// Copies "texto" to "destino" (room for texto.size() bytes; none written past them) and returns
// BuscaMarca(texto, aguja, 0): both in one look at the bytes, 64 positions a turn where the
// processor can, 32 otherwise (or when "ancho", for tests, is less than 64).
size_t CopiaYBuscaMarca(std::string_view texto, std::string_view aguja, char* destino, unsigned ancho = 64);

}  // namespace conv
