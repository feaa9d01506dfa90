#include "shared/core/formato.h"

#include <cmath>

#include "shared/core/decimal.h"

namespace uf {

std::string FormateaImporte(double valor, Separadores sep) {
  if (!std::isfinite(valor)) return std::isnan(valor) ? "NAN" : (valor < 0 ? "-INF" : "INF");
  const Decimal d = ADecimal(valor, 2);
  const std::string entero = d.digitos.substr(0, d.digitos.size() - 2);
  std::string out;
  if (d.negativo) out.push_back('-');
  for (size_t i = 0; i < entero.size(); ++i) {
    if (i > 0 && (entero.size() - i) % 3 == 0 && sep.miles != '\0') out.push_back(sep.miles);
    out.push_back(entero[i]);
  }
  out.push_back(sep.decimal);
  out.append(d.digitos, d.digitos.size() - 2, 2);
  return out;
}

}  // namespace uf
