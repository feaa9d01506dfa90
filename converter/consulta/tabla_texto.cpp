#include "converter/consulta/tabla_texto.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "shared/core/codigos.h"
#include "shared/core/error.h"
#include "shared/core/ini.h"
#include "shared/core/recorte.h"

namespace conv {

namespace {

bool EsBlanco(char c) { return c == ' ' || c == '\t'; }

std::string_view RecortaBlancos(std::string_view s) { return uf::Recorta(s, uf::kEspacioYTabulador); }

// The last blank-separated word of "s", taken off its end.
std::string_view UltimaPalabra(std::string_view& s) {
  s = RecortaBlancos(s);
  size_t i = s.size();
  while (i > 0 && !EsBlanco(s[i - 1])) --i;
  const std::string_view p = s.substr(i);
  s = s.substr(0, i);
  return p;
}

bool TipoNumerico(std::string_view t) {
  for (const char* n : {"Double", "Float", "Single", "Currency", "Integer", "Long", "Short", "Byte"})
    if (uf::IgualSinCasoAscii(t, n)) return true;
  return false;
}

bool TipoTexto(std::string_view t) {
  for (const char* n : {"Char", "Text", "Memo"})
    if (uf::IgualSinCasoAscii(t, n)) return true;
  return false;
}

std::string MinusculasAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string EnSeccion(const std::string& seccion) {
  return " de la secci\xF3n [" + seccion + "] de Schema.ini";
}

}  // namespace

DefinicionTabla LeeDefinicion(const std::string& carpeta, const std::string& fichero) {
  const uf::ArchivoIni ini(carpeta + "Schema.ini");
  if (!ini.ExisteSeccion(fichero))
    throw uf::ErrorSistema("El fichero " + fichero + " no est\xE1 descrito en " + carpeta +
                           "Schema.ini: c\xE1rguelo de nuevo como listado para describirlo.");
  // The whole section in one pass: a wide listing has tens of thousands of keys. As in LeeTexto,
  // the first of two keys of the same name counts.
  std::unordered_map<std::string, std::string> claves;
  for (auto& [clave, valor] : ini.Seccion(fichero))
    claves.try_emplace(MinusculasAscii(clave), std::move(valor));
  auto lee = [&](const std::string& clave) -> const std::string* {
    const auto it = claves.find(MinusculasAscii(clave));
    return it == claves.end() ? nullptr : &it->second;
  };
  const std::string* formato = lee("Format");
  if (!formato || !uf::IgualSinCasoAscii(*formato, "FixedLength"))
    throw uf::ErrorSistema("Formato \"" + (formato ? *formato : std::string()) + "\" no admitido" +
                           EnSeccion(fichero) + ": solo se leen ficheros de ancho fijo (FixedLength).");

  DefinicionTabla d;
  d.ruta = carpeta + fichero;
  const std::string* juego = lee("CharacterSet");
  d.pagina = juego && uf::IgualSinCasoAscii(*juego, "ANSI") ? uf::CodePage::kCp1252 : uf::CodePage::kCp850;
  size_t desde = 0;
  for (int k = 1;; ++k) {
    const std::string clave = "Col" + std::to_string(k);
    const std::string* leido = lee(clave);
    if (!leido) break;
    const std::string& valor = *leido;
    // Read from the end: the name, written as the title line holds it, may itself hold quotes
    // and blanks; it is all that comes before the type, less one pair of enclosing quotes.
    std::string_view resto = valor;
    const std::string_view ancho = UltimaPalabra(resto);
    const std::string_view width = UltimaPalabra(resto);
    const std::string_view tipo = UltimaPalabra(resto);
    std::string_view nombre = RecortaBlancos(resto);
    if (nombre.size() >= 2 && nombre.front() == '"' && nombre.back() == '"')
      nombre = nombre.substr(1, nombre.size() - 2);
    size_t n = 0;
    const bool ok =
        !RecortaBlancos(nombre).empty() && (TipoNumerico(tipo) || TipoTexto(tipo)) &&
        uf::IgualSinCasoAscii(width, "Width") && !ancho.empty() &&
        std::from_chars(ancho.data(), ancho.data() + ancho.size(), n).ptr == ancho.data() + ancho.size() &&
        n > 0 && n <= kAnchoMaximo;
    if (!ok) throw uf::ErrorSistema("La clave " + clave + EnSeccion(fichero) + " no es v\xE1lida: " + valor);
    std::string titulo;  // written from the listing's title line, so in the section's code page
    LeeChar(nombre, d.pagina, titulo);
    d.columnas.push_back({titulo, TipoNumerico(tipo), desde, n});
    desde += n;
  }
  if (d.columnas.empty()) throw uf::ErrorSistema("Ninguna columna descrita" + EnSeccion(fichero) + ".");
  return d;
}

std::vector<std::string> NombresCampos(const DefinicionTabla& d) {
  std::vector<std::string> nombres;
  nombres.reserve(d.columnas.size());
  std::unordered_set<std::string> usados;  // in ASCII lower case
  usados.reserve(d.columnas.size());
  for (size_t k = 0; k < d.columnas.size(); ++k) {
    std::string nombre = d.columnas[k].nombre;
    while (!usados.insert(MinusculasAscii(nombre)).second) nombre += "_" + std::to_string(k + 1);
    nombres.push_back(std::move(nombre));
  }
  return nombres;
}

std::optional<double> LeeDouble(std::string_view pieza) {
  bool digitos = false, coma = false, signo = false, negativo = false;
  // Thousands points: the digits before the first point (at most three, not starting with a
  // zero), and those since the last point (exactly three at the next point, the comma or the end).
  size_t antes_punto = 0, grupo = 0;
  bool puntos = false, cero_delante = false;
  // Alongside, the digits as an integer and the count of decimals: most amounts are exact that
  // way (see below), with no need for the general conversion.
  uint64_t mantisa = 0;
  int decimales = 0, cifras = 0;
  for (const char c : pieza) {
    if (c == ' ' || c == '\t') continue;
    if (c >= '0' && c <= '9') {
      if (!coma) {
        if (puntos) {
          ++grupo;
        } else {
          if (antes_punto == 0 && c == '0') cero_delante = true;
          ++antes_punto;
        }
      }
      digitos = true;
      if (mantisa || c != '0') ++cifras;
      mantisa = mantisa * 10 + static_cast<uint64_t>(c - '0');
      if (coma) ++decimales;
    } else if ((c == '-' || c == '+') && !signo && !digitos && !coma) {
      signo = true;
      negativo = c == '-';
    } else if (c == '.' && !coma) {
      if (puntos ? grupo != 3 : (antes_punto == 0 || antes_punto > 3 || cero_delante)) return std::nullopt;
      puntos = true;
      grupo = 0;
    } else if (c == ',' && !coma) {
      if (puntos && grupo != 3) return std::nullopt;
      coma = true;
    } else {
      return std::nullopt;
    }
  }
  if (puntos && !coma && grupo != 3) return std::nullopt;
  if (!digitos) return std::nullopt;
  // An integer below 2^53 and a power of ten up to 1e22 are both exact doubles, so one division
  // gives the correctly rounded result, the same as the general conversion.
  static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (cifras <= 15 && decimales <= 22) {
    const double v = static_cast<double>(mantisa) / kPotencias[decimales];
    return negativo ? -v : v;
  }
  // The general conversion, on the text without blanks, "+" or leading zeros, with "." for the
  // comma: a field as long as its column allows.
  std::string texto;
  texto.reserve(pieza.size() + 2);
  if (negativo) texto += '-';
  bool fraccion = false, entera = false;  // past the comma; a whole-part digit written
  for (const char c : pieza) {
    if (c >= '0' && c <= '9') {
      if (fraccion || entera || c != '0') {
        texto += c;
        entera = entera || !fraccion;
      }
    } else if (c == ',') {
      if (!entera) texto += '0';
      texto += '.';
      fraccion = true;
    }
  }
  if (!entera && !fraccion) texto += '0';
  if (texto.back() == '.') texto.pop_back();
  double v = 0;
  const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
  if (ec != std::errc() || fin != texto.data() + texto.size()) return std::nullopt;
  return v;
}

std::vector<size_t> CuentaNoNumericos(const DefinicionTabla& d, std::span<const std::string_view> lineas) {
  std::vector<size_t> cuentas(d.columnas.size());
  for (const std::string_view linea : lineas) {
    for (size_t k = 0; k < d.columnas.size(); ++k) {
      const ColumnaTexto& col = d.columnas[k];
      if (!col.numerica) continue;
      const std::string_view pieza =
          RecortaBlancos(linea.substr(std::min(col.desde, linea.size()), col.ancho));
      if (!pieza.empty() && !LeeDouble(pieza)) ++cuentas[k];
    }
  }
  return cuentas;
}

std::vector<std::string> AvisosNoNumericos(const DefinicionTabla& d, const std::vector<size_t>& cuentas) {
  std::vector<std::string> avisos;
  const auto nombres = NombresCampos(d);
  for (size_t k = 0; k < cuentas.size() && k < nombres.size(); ++k) {
    if (cuentas[k] == 0) continue;
    avisos.push_back(nombres[k] + ": " + std::to_string(cuentas[k]) +
                     (cuentas[k] == 1 ? " valor no num\xC3\xA9rico" : " valores no num\xC3\xA9ricos"));
  }
  return avisos;
}

Decodificador::Decodificador(uf::CodePage pagina, bool comillasDobles) : dobla_(comillasDobles) {
  for (int b = 0; b < 256; ++b) {
    const char32_t c = uf::CaracterDe(pagina, static_cast<unsigned char>(b));  // all below U+10000
    char u[4] = {};
    uint8_t n;
    if (c < 0x80) {
      u[0] = static_cast<char>(c);
      n = 1;
    } else if (c < 0x800) {
      u[0] = static_cast<char>(0xC0 | (c >> 6));
      u[1] = static_cast<char>(0x80 | (c & 0x3F));
      n = 2;
    } else {
      u[0] = static_cast<char>(0xE0 | (c >> 12));
      u[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      u[2] = static_cast<char>(0x80 | (c & 0x3F));
      n = 3;
    }
    if (comillasDobles && b == '"') {
      u[1] = '"';
      n = 2;
    }
    std::memcpy(&bytes_[static_cast<size_t>(b)], u, 4);
    largo_[static_cast<size_t>(b)] = n;
  }
}

const Decodificador& Decodificador::De(uf::CodePage pagina, bool comillasDobles) {
  static const Decodificador k850(uf::CodePage::kCp850, false), k850c(uf::CodePage::kCp850, true),
      k1252(uf::CodePage::kCp1252, false), k1252c(uf::CodePage::kCp1252, true);
  if (pagina == uf::CodePage::kCp850) return comillasDobles ? k850c : k850;
  return comillasDobles ? k1252c : k1252;
}

char* Decodificador::Decodifica(std::string_view texto, char* destino) const {
  const char* p = texto.data();
  const char* const fin = p + texto.size();
  // Eight bytes at a time: those up to the first that does not decode to itself (above 127, or
  // a quote when quotes double) are copied as they are, that one goes through the table, and
  // the next eight start after it.
  constexpr uint64_t kUnos = 0x0101010101010101ULL, kAltos = 0x8080808080808080ULL;
  const uint64_t comillas = dobla_ ? kUnos * static_cast<unsigned char>('"') : 0;
  while (fin - p >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    // A zero byte where a quote stands, when quotes double; the lowest byte the test marks is
    // always a true one (a borrow only marks bytes above a zero byte).
    const uint64_t x = w ^ comillas;
    const uint64_t raros = (w & kAltos) | (dobla_ ? (x - kUnos) & ~x & kAltos : 0);
    std::memcpy(destino, &w, 8);  // room for it: eight bytes or more still to decode
    if (raros == 0) {
      destino += 8;
      p += 8;
      continue;
    }
    const size_t llanos = static_cast<size_t>(__builtin_ctzll(raros)) / 8;
    destino += llanos;
    p += llanos;
    const auto b = static_cast<unsigned char>(*p++);
    std::memcpy(destino, &bytes_[b], 4);
    destino += largo_[b];
  }
  for (; p < fin; ++p) {
    const auto b = static_cast<unsigned char>(*p);
    std::memcpy(destino, &bytes_[b], 4);
    destino += largo_[b];
  }
  return destino;
}

bool LeeChar(std::string_view pieza, uf::CodePage pagina, std::string& salida) {
  pieza = RecortaBlancos(pieza);
  if (pieza.empty()) return false;
  const size_t antes = salida.size();
  salida.resize(antes + Decodificador::kMaximo * pieza.size() + 1);
  char* const fin = Decodificador::De(pagina).Decodifica(pieza, salida.data() + antes);
  salida.resize(static_cast<size_t>(fin - salida.data()));
  return true;
}

}  // namespace conv
