#include "converter/core/limpieza.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "shared/core/fichero.h"

namespace conv {

namespace {

// Listings are handled over at least this many positions; longer lines widen the range.
constexpr size_t kPosiciones = 1500;

// Contents shorter than this are read from their first byte; longer ones lose their first
// kCabeceraFichero bytes (the print spooler's prefix).
constexpr size_t kMinimoConCabecera = 20;
constexpr size_t kCabeceraFichero = 8;

constexpr std::string_view kMarcaPagina = "Pag.-";

bool Contiene(std::string_view linea, std::string_view aguja) {
  return linea.size() >= aguja.size() &&
         ::memmem(linea.data(), linea.size(), aguja.data(), aguja.size()) != nullptr;
}

// The lines whose first byte drops them: hyphen rulings, box-drawing rulings, form feeds.
bool EmpiezaPorRegla(std::string_view linea) {
  if (linea.empty()) return false;
  const unsigned char c = static_cast<unsigned char>(linea.front());
  return c == '-' || c == 0xC4 || c == '\f';
}

// The column-title line: the raw line just before the second ruling line.
std::string BuscaCabecera(const std::vector<std::string_view>& crudas) {
  int reglas = 0;
  for (size_t i = 0; i < crudas.size(); ++i) {
    if (EsLineaRegla(crudas[i]) && ++reglas == 2) return std::string(crudas[i - 1]);
  }
  return {};
}

// Which positions hold something other than a blank in some kept line ("PosicionLibre" is the
// negation). Grows past kPosiciones for longer lines so that no text falls outside a column.
class Ocupacion {
 public:
  Ocupacion() : ocupado_(kPosiciones, 0) {}

  void Marca(std::string_view linea) {
    if (linea.size() > ocupado_.size()) ocupado_.resize(linea.size(), 0);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(linea.data());
    uint8_t* o = ocupado_.data();
    for (size_t i = 0, n = linea.size(); i < n; ++i) o[i] |= static_cast<uint8_t>(p[i] != ' ');
  }

  bool Libre(size_t posicion) const { return !ocupado_[posicion - 1]; }
  size_t Posiciones() const { return ocupado_.size(); }

 private:
  std::vector<uint8_t> ocupado_;
};

// A column ends at the last position of every run of positions blank in all kept lines; the
// last column always ends at the last position, so text reaching it still has a column.
std::vector<int> Limites(const Ocupacion& ocupacion) {
  std::vector<int> limites{0};
  const size_t n = ocupacion.Posiciones();
  for (size_t p = 1; p < n; ++p) {
    if (ocupacion.Libre(p) && !ocupacion.Libre(p + 1)) limites.push_back(static_cast<int>(p));
  }
  limites.push_back(static_cast<int>(n));
  return limites;
}

// Digits, commas and blanks only; an empty piece counts as numeric.
bool PiezaNumerica(std::string_view pieza) {
  return std::all_of(pieza.begin(), pieza.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == ',' || c == ' '; });
}

}  // namespace

std::string_view RecortaControl(std::string_view s) {
  auto blanco = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  size_t a = 0, b = s.size();
  while (a < b && blanco(s[a])) ++a;
  while (b > a && blanco(s[b - 1])) --b;
  return s.substr(a, b - a);
}

std::string_view TrozoColumna(const ListadoLimpio& r, std::string_view linea, int k) {
  const size_t inicio = static_cast<size_t>(r.LimiteColumna[k - 1]);
  if (inicio >= linea.size()) return {};
  return linea.substr(inicio, static_cast<size_t>(r.Ancho(k)));
}

std::string NombreLimpio(const std::string& listado) { return listado + ".txt"; }

bool EsLineaRegla(std::string_view linea) {
  if (linea.size() < 5) return false;
  const std::string_view trozo = linea.substr(2, 3);
  return trozo == "---" || trozo == "\xC4\xC4\xC4";
}

std::vector<std::string_view> LineasListado(std::string_view contenido) {
  if (contenido.size() >= kMinimoConCabecera) contenido.remove_prefix(kCabeceraFichero);
  if (const void* nul = std::memchr(contenido.data(), '\0', contenido.size()))
    contenido = contenido.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - contenido.data()));

  std::vector<std::string_view> lineas;
  const char* p = contenido.data();
  const char* const fin = p + contenido.size();
  while (p < fin) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(fin - p)));
    if (!lf) lf = fin;
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(lf - p)));
    if (cr) {
      lineas.emplace_back(p, static_cast<size_t>(cr - p));
      p = (cr + 1 == lf) ? lf + 1 : cr + 1;  // CR LF, or a lone CR
    } else {
      lineas.emplace_back(p, static_cast<size_t>(lf - p));
      p = lf + 1;
    }
  }
  return lineas;
}

ListadoLimpio LimpiaContenido(std::string contenido, std::string listado) {
  ListadoLimpio r;
  r.fichero = NombreLimpio(listado);
  r.listado = std::move(listado);
  r.datos = std::make_shared<const std::string>(std::move(contenido));

  const std::vector<std::string_view> crudas = LineasListado(*r.datos);
  r.LineaCabecera = BuscaCabecera(crudas);
  const std::string_view cabecera = r.LineaCabecera;

  // The page header runs from a "Pag.-" line up to the next copy of the column-title line or the
  // next ruling line. The tests go in this order on every line.
  Ocupacion ocupacion;
  bool cabecera_pagina = false;
  r.lineas.reserve(crudas.size() + 1);
  r.lineas.emplace_back();
  for (const std::string_view linea : crudas) {
    bool guarda = true;
    if (Contiene(linea, kMarcaPagina)) {
      cabecera_pagina = true;
      guarda = false;
    }
    if (linea == cabecera) {
      cabecera_pagina = false;
      guarda = false;
    }
    if (EmpiezaPorRegla(linea) || linea.empty()) guarda = false;
    if (guarda) {
      const std::string_view t = RecortaControl(linea);
      if (t.starts_with("Desde") || t.starts_with("Familia:")) guarda = false;
    }
    if (EsLineaRegla(linea)) cabecera_pagina = false;
    if (cabecera_pagina) guarda = false;
    if (guarda) {
      r.lineas.push_back(linea);
      ocupacion.Marca(linea);
    }
  }

  r.LimiteColumna = Limites(ocupacion);
  const int n = r.Columnas();
  r.ColumnaNumerica.assign(static_cast<size_t>(n) + 1, true);
  r.ColumnaNumerica[0] = false;
  if (r.lineas.size() >= 2) {
    const std::string_view primera = r.lineas[1];
    for (int k = 1; k <= n; ++k) {
      if (!PiezaNumerica(RecortaControl(TrozoColumna(r, primera, k)))) r.ColumnaNumerica[k] = false;
    }
  }
  return r;
}

ListadoLimpio LimpiaListado(const std::string& listado) {
  return LimpiaContenido(uf::LeeFichero(listado), listado);
}

void EscribeLimpio(const ListadoLimpio& r) {
  uf::EscritorAtomico escritor(r.fichero);
  // Lines are gathered into large blocks: one write per line would cost more than the cleaning.
  constexpr size_t kBloque = 1 << 20;
  std::string bloque;
  bloque.reserve(kBloque + 4096);
  for (const std::string_view linea : r.lineas) {
    bloque.append(linea);
    bloque.append("\r\n");
    if (bloque.size() >= kBloque) {
      escritor.Escribe(bloque);
      bloque.clear();
    }
  }
  escritor.Escribe(bloque);
  escritor.Confirma();
}

}  // namespace conv
