#pragma once
// A byte search faster than the C library's for what the cleaning needs: a short mark anywhere in
// a text. (Lines are cut by the shared reader, shared/core/lector_lineas_bloques.h.)

#include <cstddef>
#include <string_view>

namespace conv {

// Position of the first "aguja" (2 bytes or more) in "texto" at or after "desde"; texto.size() when none.
size_t BuscaMarca(std::string_view texto, std::string_view aguja, size_t desde);

}  // namespace conv
