#include "converter/core/columnas.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "shared/core/ancho_vectores.h"
#include "shared/core/recorte.h"

namespace conv {

namespace {

// Listings are handled over at least this many positions; longer lines widen the range.
constexpr size_t kPosiciones = 1500;

bool Tipo(char c, bool& numerica) {
  if (c == 'D' || c == 'd') {
    numerica = true;
    return true;
  }
  if (c == 'C' || c == 'c') {
    numerica = false;
    return true;
  }
  return false;
}

// The line hand-set columns take their types from: the first cleaned data line that is not made
// only of blanks and ruling characters, or nullptr.
const std::string_view* PrimeraLinea(const ListadoLimpio& r) {
  for (size_t i = 1; i < r.lineas.size(); ++i)
    if (!SoloRegla(r.lineas[i])) return &r.lineas[i];
  return nullptr;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Ocupacion::Marca 32 bytes at a time, for lines of 32 bytes or more.
__attribute__((target("avx2"))) inline __m256i Carga32(const void* x) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(x));
}

__attribute__((target("avx2"))) void Marca32(const char* p, unsigned char* o, size_t n) {
  const __m256i blancos = _mm256_set1_epi8(' ');
  // As in the 16-byte way: the last 32 read before the block that overlaps them is stored.
  const size_t t = n - 32;
  const __m256i ultimos = _mm256_or_si256(Carga32(o + t), _mm256_xor_si256(Carga32(p + t), blancos));
  size_t i = 0;
  for (; i + 32 <= n; i += 32)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + i),
                        _mm256_or_si256(Carga32(o + i), _mm256_xor_si256(Carga32(p + i), blancos)));
  if (i < n) _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + t), ultimos);
}

// Ocupacion::Marca 64 bytes at a time, lines of any length: the last bytes of the line loaded
// under a mask, the ones past it read as blanks, so that every position's block is read and stored
// whole (the room past the positions is there for it). A block stored whole is what the next
// line's load of it finds at once; one stored under a mask would make that load wait.
__attribute__((target("avx512f,avx512bw"))) void Marca64(const char* p, unsigned char* o, size_t n) {
  const __m512i blancos = _mm512_set1_epi8(' ');
  for (size_t i = 0; i < n; i += 64) {
    const __mmask64 dentro = n - i >= 64 ? ~__mmask64{0} : (__mmask64{1} << (n - i)) - 1;
    const __m512i a = _mm512_mask_loadu_epi8(blancos, dentro, p + i);
    _mm512_storeu_si512(o + i, _mm512_or_si512(_mm512_loadu_si512(o + i), _mm512_xor_si512(a, blancos)));
  }
}
#endif

}  // namespace

Ocupacion::Ocupacion(unsigned ancho)
    : ocupado_(kPosiciones / 64 + 2), posiciones_(kPosiciones), ancho_(uf::AnchoVectores(ancho)) {}

void Ocupacion::Extiende(size_t n) {
  if (n <= posiciones_) return;
  posiciones_ = n;
  // A block past the last one holding a position.
  if (n / 64 + 2 > ocupado_.size()) ocupado_.resize(n / 64 + 2);
}

// Each byte of the line, XOR a blank, is ORed into the position's byte, 64, 32 or 16 (or eight) at
// a time.
void Ocupacion::Marca(std::string_view linea) {
  const size_t n = linea.size();
  Extiende(n);
  const char* p = linea.data();
  unsigned char* o = Bytes();
  size_t i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (ancho_ == 64) {
    Marca64(p, o, n);
    return;
  }
  if (ancho_ == 32 && n >= 32) {
    Marca32(p, o, n);
    return;
  }
#endif
#if defined(__SSE2__)
  if (n >= 16) {
    const __m128i blancos = _mm_set1_epi8(' ');
    auto marca = [&](size_t i) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      __m128i* const d = reinterpret_cast<__m128i*>(o + i);
      _mm_storeu_si128(d, _mm_or_si128(_mm_loadu_si128(d), _mm_xor_si128(a, blancos)));
    };
    // The last bytes with the sixteen that end the line: ORing a byte twice changes nothing. Their
    // positions are read before the block that overlaps them is stored, both blocks then hold
    // the same bytes where they overlap, and no read waits on a store it only partly covers.
    const size_t t = n - 16;
    const __m128i* const dt = reinterpret_cast<const __m128i*>(o + t);
    const __m128i ultimos =
        _mm_or_si128(_mm_loadu_si128(dt),
                     _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + t)), blancos));
    for (; i + 16 <= n; i += 16) marca(i);
    if (i < n) _mm_storeu_si128(reinterpret_cast<__m128i*>(o + t), ultimos);
    return;
  }
#endif
  constexpr uint64_t kBlancos = 0x2020202020202020ULL;
  for (; i + 8 <= n; i += 8) {
    uint64_t a, b;
    std::memcpy(&a, p + i, 8);
    std::memcpy(&b, o + i, 8);
    b |= a ^ kBlancos;
    std::memcpy(o + i, &b, 8);
  }
  for (; i < n; ++i) o[i] |= static_cast<unsigned char>(p[i] ^ ' ');
}

std::vector<int> LimitesDe(const Ocupacion& ocupacion) {
  std::vector<int> limites{0};
  const size_t n = ocupacion.Posiciones();
  for (size_t p = 1; p < n; ++p) {
    if (ocupacion.Libre(p) && !ocupacion.Libre(p + 1)) limites.push_back(static_cast<int>(p));
  }
  limites.push_back(static_cast<int>(n));
  return limites;
}

bool PiezaNumerica(std::string_view pieza) {
  pieza = uf::Recorta(pieza, uf::kControlYEspacio);
  return std::all_of(pieza.begin(), pieza.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == ',' || c == ' '; });
}

std::vector<bool> TiposDe(const std::vector<int>& limites, const std::string_view* linea) {
  std::vector<bool> r(limites.size(), true);
  r[0] = false;
  if (!linea) return r;
  for (size_t k = 1; k < limites.size(); ++k) {
    const size_t inicio = static_cast<size_t>(limites[k - 1]);
    if (inicio < linea->size() &&
        !PiezaNumerica(linea->substr(inicio, static_cast<size_t>(limites[k] - limites[k - 1]))))
      r[k] = false;
  }
  return r;
}

bool SoloRegla(std::string_view linea) {
  return std::all_of(linea.begin(), linea.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= ' ' || u == '-' || u == '=' || u == '_' || u == 0xC4 || u == 0xCD;
  });
}

std::string TituloColumna(std::string_view cabecera, int inicio, int ancho, int k) {
  const size_t a = static_cast<size_t>(inicio - 1);
  const std::string_view nombre =
      a < cabecera.size() ? uf::Recorta(cabecera.substr(a, static_cast<size_t>(ancho)), uf::kControlYEspacio)
                          : std::string_view();
  return nombre.empty() ? "Campo" + std::to_string(k) : std::string(nombre);
}

// ---- Editing ----------------------------------------------------------------------------------

EdicionColumnas::EdicionColumnas(const ListadoLimpio& r)
    : r_(&r), limites_(r.LimiteColumna), numerica_(r.ColumnaNumerica) {
  if (limites_.size() < 2) limites_ = {0, static_cast<int>(kPosiciones)};
  numerica_.resize(limites_.size(), true);
  nombres_.assign(limites_.size(), {});
  for (size_t k = 1; k < limites_.size() && k < r.NombresColumna.size(); ++k)
    nombres_[k] = r.NombresColumna[k];
  if (const std::string_view* l = PrimeraLinea(r)) {
    primera_ = *l;
    hayPrimera_ = true;
  }
}

std::string EdicionColumnas::Nombre(int k) const {
  if (!nombres_[k].empty()) return nombres_[k];
  return TituloColumna(r_->LineaCabecera, limites_[k - 1] + 1, limites_[k] - limites_[k - 1], k);
}

bool EdicionColumnas::TipoPorRegla(int k) const {
  const size_t inicio = static_cast<size_t>(limites_[k - 1]);
  if (!hayPrimera_ || inicio >= primera_.size()) return true;
  return PiezaNumerica(primera_.substr(inicio, static_cast<size_t>(limites_[k] - limites_[k - 1])));
}

int EdicionColumnas::LimiteEn(int p) const {
  for (int i = 1; i < static_cast<int>(limites_.size()); ++i)
    if (limites_[i] == p) return i;
  return 0;
}

int EdicionColumnas::ColumnaEn(int p) const {
  const auto it = std::lower_bound(limites_.begin() + 1, limites_.end(), p);
  if (it == limites_.end()) return Columnas();
  return static_cast<int>(it - limites_.begin());
}

bool EdicionColumnas::AnadeLimite(int p) {
  if (p < 1 || p >= Fin() || LimiteEn(p)) return false;
  const int k = ColumnaEn(p);  // p lies inside column k, before its last position
  limites_.insert(limites_.begin() + k, p);
  nombres_.insert(nombres_.begin() + k + 1, std::string());
  numerica_.insert(numerica_.begin() + k, true);
  numerica_[k] = TipoPorRegla(k);
  numerica_[k + 1] = TipoPorRegla(k + 1);
  return true;
}

bool EdicionColumnas::QuitaLimite(int i) {
  if (i < 1 || i >= Columnas()) return false;
  limites_.erase(limites_.begin() + i);
  nombres_.erase(nombres_.begin() + i + 1);
  numerica_.erase(numerica_.begin() + i + 1);
  numerica_[i] = TipoPorRegla(i);
  return true;
}

bool EdicionColumnas::MueveLimite(int i, int p) {
  if (i < 1 || i >= Columnas() || p <= limites_[i - 1] || p >= limites_[i + 1]) return false;
  limites_[i] = p;
  return true;
}

void EdicionColumnas::PonNombre(int k, std::string nombre) { nombres_[k] = std::move(nombre); }

void EdicionColumnas::PonNumerica(int k, bool numerica) { numerica_[k] = numerica; }

void EdicionColumnas::Redetecta() {
  Ocupacion ocupacion;
  hayPrimera_ = false;
  for (size_t i = 1; i < r_->lineas.size(); ++i) {
    const std::string_view l = r_->lineas[i];
    ocupacion.Extiende(l.size());
    if (SoloRegla(l)) continue;
    ocupacion.Marca(l);
    if (!hayPrimera_) {
      primera_ = l;
      hayPrimera_ = true;
    }
  }
  limites_ = LimitesDe(ocupacion);
  numerica_ = TiposDe(limites_, hayPrimera_ ? &primera_ : nullptr);
  nombres_.assign(limites_.size(), {});
}

void EdicionColumnas::AplicaA(ListadoLimpio& r) const {
  r.LimiteColumna = limites_;
  r.ColumnaNumerica = numerica_;
  r.NombresColumna = nombres_;
}

// ---- From the command line ----------------------------------------------------------------------

std::vector<bool> LeeTipos(std::string_view tipos) {
  if (tipos.empty())
    throw std::invalid_argument(
        "la lista de tipos est\xC3\xA1 vac\xC3\xAD"
        "a");
  std::vector<bool> r(tipos.size() + 1, false);
  for (size_t i = 0; i < tipos.size(); ++i) {
    bool n = false;
    if (!Tipo(tipos[i], n))
      throw std::invalid_argument("tipo no v\xC3\xA1lido '" + std::string(1, tipos[i]) +
                                  "': cada columna es D (Double) o C (Char)");
    r[i + 1] = n;
  }
  return r;
}

std::vector<int> LeePosiciones(std::string_view texto) {
  std::vector<int> r;
  size_t i = 0;
  while (true) {
    const size_t coma = std::min(texto.find(',', i), texto.size());
    const std::string_view trozo = texto.substr(i, coma - i);
    int v = 0;
    const auto [fin, error] = std::from_chars(trozo.data(), trozo.data() + trozo.size(), v);
    if (trozo.empty() || error != std::errc() || fin != trozo.data() + trozo.size() || v < 1)
      throw std::invalid_argument("posici\xC3\xB3n no v\xC3\xA1lida '" + std::string(trozo) +
                                  "': se esperan n\xC3\xBAmeros enteros positivos separados por comas");
    r.push_back(v);
    if (coma == texto.size()) break;
    i = coma + 1;
  }
  return r;
}

ColumnasFijas::ColumnasFijas(std::vector<int> ultimas, std::string tipos)
    : ultimas_(std::move(ultimas)),
      tipos_(std::move(tipos)),
      ultima_(ultimas_.empty() || ultimas_.back() < 0 ? 0 : static_cast<size_t>(ultimas_.back())) {}

void ColumnasFijas::MiraCola(std::string_view linea) {
  if (!uf::Recorta(linea.substr(ultima_), uf::kControlYEspacio).empty()) fin_ = linea.size();
}

void ColumnasFijas::MiraPrimera(std::string_view linea) {
  if (SoloRegla(linea)) return;
  primera_.assign(linea);
  hayPrimera_ = true;
}

void ColumnasFijas::AplicaA(ListadoLimpio& r) const {
  const std::vector<int>& ultimas = ultimas_;
  if (ultimas.empty())
    throw std::invalid_argument(
        "la lista de columnas est\xC3\xA1 vac\xC3\xAD"
        "a");
  for (size_t i = 0; i < ultimas.size(); ++i) {
    if (ultimas[i] < 1 || (i > 0 && ultimas[i] <= ultimas[i - 1]))
      throw std::invalid_argument(
          "las posiciones de las columnas deben ser crecientes: " + std::to_string(ultimas[i]) +
          " no va tras " + (i > 0 ? std::to_string(ultimas[i - 1]) : std::string("0")));
  }
  if (!tipos_.empty() && tipos_.size() != ultimas.size())
    throw std::invalid_argument("hay " + std::to_string(tipos_.size()) + " tipos para " +
                                std::to_string(ultimas.size()) + " columnas");
  const std::vector<bool> dados = tipos_.empty() ? std::vector<bool>() : LeeTipos(tipos_);

  std::vector<int> limites{0};
  limites.insert(limites.end(), ultimas.begin(), ultimas.end());
  // Text past the last position goes into one more column rather than out of the table.
  if (fin_ > ultima_)
    limites.push_back(std::max(static_cast<int>(fin_), r.LimiteColumna.empty() ? 0 : r.LimiteColumna.back()));

  const std::string_view primera = primera_;
  std::vector<bool> numerica = TiposDe(limites, hayPrimera_ ? &primera : nullptr);
  for (size_t k = 1; k < dados.size(); ++k) numerica[k] = dados[k];
  r.LimiteColumna = std::move(limites);
  r.ColumnaNumerica = std::move(numerica);
  r.NombresColumna.clear();
}

void FijaColumnas(ListadoLimpio& r, const std::vector<int>& ultimas, std::string_view tipos) {
  ColumnasFijas fijas(ultimas, std::string(tipos));
  for (size_t i = 1; i < r.lineas.size(); ++i) fijas.Ve(r.lineas[i]);
  fijas.AplicaA(r);
}

void FijaTipos(ListadoLimpio& r, std::string_view tipos) {
  const size_t n = static_cast<size_t>(r.Columnas());
  if (tipos.size() != n)
    throw std::invalid_argument("hay " + std::to_string(tipos.size()) + " tipos para " + std::to_string(n) +
                                " columnas");
  const std::vector<bool> dados = LeeTipos(tipos);
  for (size_t k = 1; k <= n; ++k) r.ColumnaNumerica[k] = dados[k];
}

}  // namespace conv
