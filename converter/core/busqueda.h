#pragma once
// Byte searches over large texts, faster than the C library's for what the cleaning needs: the
// next line break of either kind, and a short mark anywhere in the text.

#include <cstddef>
#include <string_view>

namespace conv {

// Position of the first CR, LF or NUL in "texto" at or after "desde"; texto.size() when none.
size_t BuscaSalto(std::string_view texto, size_t desde);

// Position of the first "aguja" (2 bytes or more) in "texto" at or after "desde"; texto.size() when none.
size_t BuscaMarca(std::string_view texto, std::string_view aguja, size_t desde);

}  // namespace conv
