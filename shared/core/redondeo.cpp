#include "shared/core/redondeo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shared/core/decimal.h"

namespace uf {

Decimal ADecimal(double valor, int decimales) {
  Decimal d;
  d.decimales = decimales;
  std::string resto;
  if (valor != 0.0) {
    // d.ddddddddddddddddde±XX: 18 significant digits, rounded to nearest by the C library.
    // Anything that is not a digit (the locale's decimal point) is skipped.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(valor));
    std::string digitos;
    const char* p = buf;
    for (; *p != 'e' && *p != '\0'; ++p)
      if (*p >= '0' && *p <= '9') digitos.push_back(*p);
    const int exponente = *p == 'e' ? std::atoi(p + 1) : 0;

    // The digits kept are those down to 10^-decimales.
    const int guardados = exponente + 1 + decimales;
    const int total = static_cast<int>(digitos.size());
    if (guardados >= total) {
      resto = digitos + std::string(guardados - total, '0');
    } else if (guardados >= 0) {
      resto = digitos.substr(0, guardados);
      if (digitos[guardados] >= '5') {
        int i = guardados - 1;
        while (i >= 0 && resto[i] == '9') resto[i--] = '0';
        if (i >= 0)
          ++resto[i];
        else
          resto.insert(resto.begin(), '1');
      }
    }
  }
  const size_t inicio = resto.find_first_not_of('0');
  resto = inicio == std::string::npos ? std::string() : resto.substr(inicio);
  d.negativo = valor < 0 && !resto.empty();
  if (static_cast<int>(resto.size()) < decimales + 1) resto.insert(0, decimales + 1 - resto.size(), '0');
  d.digitos = std::move(resto);
  return d;
}

double Redondea(int tipo, double valor) {
  if (!std::isfinite(valor)) return valor;
  const int decimales = (tipo >= 0 && tipo <= 5) ? tipo : 2;
  const Decimal d = ADecimal(valor, decimales);
  // Read back "<digits>e-<decimales>" with the C library's correctly rounded parser; no decimal
  // point is involved, so the locale does not matter.
  const std::string texto = (d.negativo ? "-" : "") + d.digitos + "e-" + std::to_string(decimales);
  return std::strtod(texto.c_str(), nullptr);
}

double Redondea2(double valor) { return Redondea(2, valor); }

}  // namespace uf
