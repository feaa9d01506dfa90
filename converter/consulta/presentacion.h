#pragma once
// How the grid shows numbers (display only: the exports write the full value).
//
// - Thousands always grouped ("1.234,50"), with the separators handed in (the user's locale).
// - A field read from a listing's Double column shows the decimals the listing gives that column
//   (the most any of its values carries): 62,20 stays "62,20".
// - Any other number shows at most 15 significant digits, trailing zeros dropped, so binary noise
//   never shows (302112.62000000005 is "302.112,62"); beyond 1e15 or below 1e-7 in exponent form.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "converter/consulta/tabla_texto.h"

namespace conv {

// "decimales" < 0: the 15-significant-digit form.
std::string NumeroRejilla(double v, int decimales, std::string_view decimal, std::string_view miles);
std::string NumeroRejilla(int64_t v, std::string_view miles);

// For each numeric field of "def" (by its field name, NombresCampos), the most decimals any of its
// readable values carries in "lineas" (the data lines of the file, header excluded).
std::map<std::string, int> DecimalesDeCampos(const DefinicionTabla& def,
                                             std::span<const std::string_view> lineas);

}  // namespace conv
