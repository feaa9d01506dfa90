#include "shared/core/formato.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstdlib>

#include "shared/core/codigos.h"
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

namespace {

// One character: its Windows-1252 byte, or "alternativa".
char Byte(std::string_view s, char alternativa) {
  if (s.empty()) return alternativa;
  const auto b0 = static_cast<unsigned char>(s[0]);
  char32_t c = 0;
  if (s.size() == 1) {
    c = b0;  // ASCII, or a byte of a Latin-1 locale
  } else {
    const size_t n = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    if (n != s.size()) return alternativa;
    c = b0 & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
      const auto b = static_cast<unsigned char>(s[i]);
      if ((b & 0xC0) != 0x80) return alternativa;
      c = (c << 6) | (b & 0x3F);
    }
  }
  const int b = ByteDe(CodePage::kCp1252, c);
  if (b >= 0) return static_cast<char>(b);
  const bool espacio = c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
                       c == 0x202F || c == 0x205F || c == 0x3000;
  return espacio ? static_cast<char>(0xA0) : alternativa;
}

}  // namespace

Separadores SeparadoresDe(std::string_view decimal, std::string_view miles) {
  Separadores s;
  s.decimal = Byte(decimal, '.');
  const char otro = s.decimal == ',' ? '.' : ',';
  s.miles = Byte(miles, otro);
  if (s.miles == s.decimal) s.miles = otro;
  return s;
}

Separadores SeparadoresSistema() {
  // "" names the locale of the environment, LC_ALL first, as setlocale does.
  locale_t l = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (l == static_cast<locale_t>(0)) {
    // A name without its code set ("es_ES") whose single-byte locale was never generated: the
    // same language and country in UTF-8, which is what systems install.
    std::string nombre;
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
      const char* v = std::getenv(variable);
      if (v != nullptr && *v != '\0') {
        nombre = v;
        break;
      }
    }
    nombre = nombre.substr(0, nombre.find_first_of(".@"));
    if (!nombre.empty())
      l = newlocale(LC_NUMERIC_MASK, (nombre + ".UTF-8").c_str(), static_cast<locale_t>(0));
  }
  if (l == static_cast<locale_t>(0)) return SeparadoresDe(".", "");
  const Separadores s = SeparadoresDe(nl_langinfo_l(RADIXCHAR, l), nl_langinfo_l(THOUSEP, l));
  freelocale(l);
  return s;
}

}  // namespace uf
