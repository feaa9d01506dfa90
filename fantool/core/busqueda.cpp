/*
 * Line lookups over a ListaFAN. One finds a case-insensitive substring, folding Windows-1252
 * letters through a lowercase table. One matches lines by segment code. One splits a typed filter
 * into distinct upper-case codes.
 */
#include "fantool/core/busqueda.h"

#include <algorithm>

#include "fantool/core/campos.h"
#include "shared/core/codigos.h"

namespace fan {

std::vector<uint32_t> BuscaEnLineas(const ListaFAN& lista, std::string_view texto) {
  std::vector<uint32_t> r;
  if (texto.empty()) return r;
  // The needle is lowered once. Each byte of a line is lowered through the table as it is
  // compared, so both sides are folded the same way.
  const unsigned char* minuscula = uf::TablaMinusculasCp1252();
  const std::string aguja = uf::MinusculasCp1252(texto);
  const size_t m = aguja.size();
  const unsigned char primera = static_cast<unsigned char>(aguja[0]);
  for (size_t n = 0; n < lista.size(); ++n) {
    const std::string_view linea = lista[n];
    if (linea.size() < m) continue;
    const auto* p = reinterpret_cast<const unsigned char*>(linea.data());
    // This is the last start where the needle still fits. Shorter lines were skipped above, so the
    // subtraction cannot wrap.
    const size_t ultimo = linea.size() - m;
    for (size_t i = 0; i <= ultimo; ++i) {
      // A cheap test on the first byte avoids the inner loop at most positions.
      if (minuscula[p[i]] != primera) continue;
      size_t j = 1;
      while (j < m && minuscula[p[i + j]] == static_cast<unsigned char>(aguja[j])) ++j;
      if (j == m) {
        r.push_back(static_cast<uint32_t>(n));
        // One hit is enough for a line. Indices come out ascending because n only grows.
        break;
      }
    }
  }
  return r;
}

std::vector<uint32_t> LineasDeSegmentos(const ListaFAN& lista, const std::vector<std::string>& segmentos) {
  std::vector<uint32_t> r;
  for (size_t n = 0; n < lista.size(); ++n) {
    const std::string_view s = Segmento(lista[n]);
    // A line shorter than three bytes gives a shorter code, which only an equally short entry
    // matches.
    if (std::find(segmentos.begin(), segmentos.end(), s) != segmentos.end())
      r.push_back(static_cast<uint32_t>(n));
  }
  return r;
}

std::vector<std::string> CodigosDeFiltro(std::string_view texto) {
  std::vector<std::string> r;
  std::string actual;
  // Closes the word in progress, dropping it when empty or already taken and keeping the
  // first-seen order. For example, "edt,,EDT tct" gives EDT and TCT.
  const auto cierra = [&] {
    if (!actual.empty() && std::find(r.begin(), r.end(), actual) == r.end()) r.push_back(actual);
    actual.clear();
  };
  for (const char c : texto) {
    if (c == ' ' || c == ',' || c == ';' || c == '\t') {
      cierra();
    } else {
      // Only ASCII a-z are raised to upper case. Accented and other bytes pass through as they
      // are.
      actual += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  cierra();
  return r;
}

}  // namespace fan
