#include "converter/consulta/presentacion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace conv {

namespace {

// "-1234.5" (C locale digits) with the integer part grouped and the separators replaced.
std::string Agrupa(std::string_view c, std::string_view decimal, std::string_view miles) {
  std::string out;
  size_t i = 0;
  if (!c.empty() && (c[0] == '-' || c[0] == '+')) {
    if (c[0] == '-') out += '-';
    i = 1;
  }
  size_t fin = c.find_first_of(".eE", i);
  if (fin == std::string_view::npos) fin = c.size();
  for (size_t k = i; k < fin; ++k) {
    out += c[k];
    const size_t quedan = fin - k - 1;
    if (quedan > 0 && quedan % 3 == 0) out.append(miles);
  }
  for (size_t k = fin; k < c.size(); ++k) {
    if (c[k] == '.')
      out.append(decimal);
    else
      out += c[k];
  }
  return out;
}

std::string SinCerosFinales(std::string s) {
  if (s.find('.') == std::string::npos) return s;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

std::string NumeroRejilla(double v, int decimales, std::string_view decimal, std::string_view miles) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
  // std::to_chars writes as printf does in the C locale, whatever locale the program runs under
  // (a window sets the user's, whose decimal point may be a comma).
  char buf[400];
  const auto Escribe = [&](std::chars_format formato, int precision) {
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, formato, precision).ptr);
  };
  std::string c;
  if (decimales >= 0) {
    c = Escribe(std::chars_format::fixed, std::min(decimales, 20));
  } else if (v == 0) {
    c = "0";
  } else {
    const std::string cientifica = Escribe(std::chars_format::scientific, 14);
    const int exponente = std::atoi(cientifica.c_str() + cientifica.find('e') + 1);
    if (exponente >= 15 || exponente < -7) {
      const std::string& s = cientifica;
      const size_t e = s.find('e');
      std::string mantisa = SinCerosFinales(s.substr(0, e));
      std::string exp = s.substr(e + 1);  // "+25", "-08"
      return Agrupa(mantisa, decimal, miles) + "E" + exp;
    }
    c = SinCerosFinales(Escribe(std::chars_format::fixed, 14 - exponente));
  }
  if (c.find_first_not_of("-0.") == std::string::npos && c[0] == '-') c.erase(0, 1);  // no "-0"
  return Agrupa(c, decimal, miles);
}

std::string NumeroRejilla(int64_t v, std::string_view miles) { return Agrupa(std::to_string(v), "", miles); }

std::map<std::string, int> DecimalesDeCampos(const DefinicionTabla& def,
                                             std::span<const std::string_view> lineas) {
  std::vector<size_t> numericas;
  for (size_t k = 0; k < def.columnas.size(); ++k)
    if (def.columnas[k].numerica) numericas.push_back(k);
  std::vector<int> maximo(def.columnas.size(), 0);
  // One pass over the lines, every numeric column of a line at once.
  for (const std::string_view linea : lineas) {
    for (const size_t k : numericas) {
      const ColumnaTexto& col = def.columnas[k];
      if (col.desde >= linea.size()) continue;
      const std::string_view pieza = linea.substr(col.desde, col.ancho);
      const size_t coma = pieza.find(',');
      if (coma == std::string_view::npos) continue;
      int n = 0;
      for (size_t i = coma + 1; i < pieza.size(); ++i) n += pieza[i] >= '0' && pieza[i] <= '9';
      // Only a value that would raise the count is read in full: a piece that is no number
      // ("1.234,567") counts for nothing.
      if (n > maximo[k] && LeeDouble(pieza)) maximo[k] = n;
    }
  }
  std::map<std::string, int> out;
  const auto nombres = NombresCampos(def);
  for (const size_t k : numericas) out[nombres[k]] = maximo[k];
  return out;
}

}  // namespace conv
