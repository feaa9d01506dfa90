#include "shared/core/redondeo.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shared/core/decimal.h"

namespace uf {

Cifras18 CifrasDe(double valor) {
  // d.ddddddddddddddddde±XX, from the standard library's exact conversion.
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::scientific, 17);
  Cifras18 c;
  c.digitos[0] = buf[0];
  std::memcpy(c.digitos + 1, buf + 2, 17);
  const char* e = buf + 19;  // 'e', then the sign and at least two digits
  std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, c.exponente);
  return c;
}

Decimal ADecimal(double valor, int decimales) {
  Decimal d;
  d.decimales = decimales;
  std::string resto;
  if (valor != 0.0) {
    const Cifras18 cifras = CifrasDe(valor);
    const std::string digitos(cifras.digitos, sizeof cifras.digitos);
    const int exponente = cifras.exponente;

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
