#include "converter/consulta/exportacion.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "converter/core/bytes_crudos.h"
#include "shared/core/ancho_vectores.h"
#include "shared/core/codigos.h"
#include "shared/core/fichero.h"
#include "shared/core/lector_lineas_bloques.h"

namespace conv {

namespace {

constexpr size_t kBloque = 1 << 16;

void AnadeSylkTexto(std::string& out, std::string_view utf8) {
  out += "K\"";
  for (const char c : uf::DesdeUtf8(utf8, uf::CodePage::kCp1252)) {
    if (c == ';')
      out += ";;";
    else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      out += ' ';
    else
      out += c;
  }
  out += '"';
}

void AnadeCelda(std::string& out, size_t fila, int columna) {
  out += "C;Y";
  out += std::to_string(fila);
  out += ";X";
  out += std::to_string(columna + 1);
  out += ';';
}

void AnadeCsvTexto(std::string& out, std::string_view t, bool primero) {
  bool comillas = primero && t.substr(0, 2) == "ID";
  for (size_t i = 0; i < t.size() && !comillas; ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    comillas = c <= ',' && (c == ',' || c == '"' || c == '\r' || c == '\n');
  }
  if (!comillas) {
    out.append(t);
    return;
  }
  out += '"';
  for (size_t i = 0;;) {
    const size_t q = t.find('"', i);
    out.append(t.substr(i, q == std::string_view::npos ? std::string_view::npos : q + 1 - i));
    if (q == std::string_view::npos) break;
    out += '"';
    i = q + 1;
  }
  out += '"';
}

}  // namespace

void AnadeNumero(std::string& out, const Valor& v) {
  char buf[400];
  if (v.tipo == TipoValor::kEntero) {
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v.entero).ptr);
    return;
  }
  const double x = v.real;
  const double a = std::fabs(x);
  if (!std::isfinite(x)) {
    out += x > 0 ? "inf" : x < 0 ? "-inf" : "nan";
  } else if (a < 9007199254740992.0 && x == std::trunc(x) && (x != 0 || !std::signbit(x))) {
    // Whole amounts, the usual case, as the integers they are.
    out.append(buf, std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(x)).ptr);
  } else if (x == 0 || (a >= 1e-7 && a < 1e21)) {
    out.append(buf, std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed).ptr);
  } else {
    out.append(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
  }
}

std::string TextoNumero(const Valor& v) {
  std::string out;
  AnadeNumero(out, v);
  return out;
}

// The first record names the program that wrote the file. LibreOffice takes ";;" inside a text
// for one ";" with certainty only when that record is "ID;PCALCOOO32" (its own; with other names
// some of its versions leave ";;" as it stands and read '""' as one quote instead). Excel and
// Gnumeric accept any name and always read ";;" as ";", and none of the three gives a '"' inside a
// text a meaning, so with this name all of them read texts back exactly as they were written.
void EscribeSylk(Filas& consulta, const std::string& ruta) {
  uf::EscritorAtomico fichero(ruta);
  std::string out = "ID;PCALCOOO32\r\n";
  for (int c = 0; c < consulta.Columnas(); ++c) {
    AnadeCelda(out, 1, c);
    AnadeSylkTexto(out, consulta.Campos()[c]);
    out += "\r\n";
  }
  consulta.Reinicia();
  for (size_t fila = 2; consulta.Siguiente(); ++fila) {
    for (int c = 0; c < consulta.Columnas(); ++c) {
      const Valor v = consulta.Columna(c);
      if (v.tipo == TipoValor::kNulo) continue;
      AnadeCelda(out, fila, c);
      if (v.tipo == TipoValor::kTexto || (v.tipo == TipoValor::kReal && !std::isfinite(v.real))) {
        AnadeSylkTexto(out, v.tipo == TipoValor::kTexto ? v.texto : TextoNumero(v));
      } else {
        out += 'K';
        AnadeNumero(out, v);
      }
      out += "\r\n";
    }
    if (out.size() >= kBloque) {
      fichero.Escribe(out);
      out.clear();
    }
  }
  out += "E\r\n";
  fichero.Escribe(out);
  fichero.Confirma();
}

void EscribeCsv(Filas& consulta, std::ostream& salida) {
  std::string out;
  for (int c = 0; c < consulta.Columnas(); ++c) {
    if (c) out += ',';
    AnadeCsvTexto(out, consulta.Campos()[c], c == 0);
  }
  if (out.empty()) out += "\"\"";
  out += "\r\n";
  consulta.Reinicia();
  const int columnas = consulta.Columnas();
  while (consulta.Siguiente()) {
    const size_t inicio = out.size();
    for (int c = 0; c < columnas; ++c) {
      if (c) out += ',';
      const Valor v = consulta.Columna(c);
      switch (v.tipo) {
        case TipoValor::kNulo:
          break;
        case TipoValor::kEntero:
        case TipoValor::kReal:
          AnadeNumero(out, v);
          break;
        case TipoValor::kTexto:
          AnadeCsvTexto(out, v.texto, false);
          break;
      }
    }
    if (out.size() == inicio) out += "\"\"";  // an empty line is no record to a CSV reader
    out += "\r\n";
    if (out.size() >= kBloque) {
      salida.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
      if (salida.fail()) return;
    }
  }
  salida.write(out.data(), static_cast<std::streamsize>(out.size()));
}

}  // namespace conv

namespace conv {

namespace {

bool EsBlanco(char c) { return c == ' ' || c == '\t'; }

// A block of output without the checks std::string makes on every character: room is made once
// per line for the most that line can need.
class Bufer {
 public:
  void Reserva(size_t n) {
    if (datos_.size() - usado_ < n) datos_.Reserva(usado_ + n, usado_);
  }
  // Where the next byte goes, for writers that write in place; Avanza takes the end they reached.
  char* Cola() { return datos_.data() + usado_; }
  void Avanza(char* fin) { usado_ = static_cast<size_t>(fin - datos_.data()); }
  size_t Usado() const { return usado_; }
  void Escribe(std::ostream& salida) {
    salida.write(datos_.data(), static_cast<std::streamsize>(usado_));
    usado_ = 0;
  }

 private:
  BytesCrudos datos_;
  size_t usado_ = 0;
};

// Most a number can take here: digits as written plus "0.", or the general form.
constexpr size_t kMaxNumero = 48;

// Copies n bytes without a call for the short pieces that most fields are: two overlapping
// loads and stores cover any length from 4 to 16.
[[gnu::always_inline]] inline void CopiaCorta(char* d, const char* s, size_t n) {
  if (n > 16) {
    std::memcpy(d, s, n);
  } else if (n >= 8) {
    uint64_t a, b;
    std::memcpy(&a, s, 8);
    std::memcpy(&b, s + n - 8, 8);
    std::memcpy(d, &a, 8);
    std::memcpy(d + n - 8, &b, 8);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + n - 4, 4);
    std::memcpy(d, &a, 4);
    std::memcpy(d + n - 4, &b, 4);
  } else if (n) {
    d[0] = s[0];
    d[n / 2] = s[n / 2];
    d[n - 1] = s[n - 1];
  }
}

// CopiaCorta where 32 bytes may be read at "s" and written at "d" whatever "n" is ("kSobra"): the
// pieces of up to 32 bytes, nearly all fields, go as one block of 32, with no test of their length
// to mispredict.
template <bool kSobra>
[[gnu::always_inline]] inline void Copia(char* d, const char* s, size_t n) {
  if constexpr (kSobra) {
    if (n <= 32) {
      std::memcpy(d, s, 32);
      return;
    }
    std::memcpy(d, s, n);
  } else {
    CopiaCorta(d, s, n);
  }
}

// What a line's bytes are, one bit per position, worked out once per line rather than byte by
// byte in every field: "lleno" where the byte is not a blank (space or tab), "comillas" where it
// makes the field need quotes (a comma, a quote, CR or LF), "distinto" where the table writes it
// as something else (a byte above 127, or a quote, doubled). A text field with neither is copied
// as it stands; one without "distinto" bytes, between quotes. Fields then trim and test themselves a word at
// a time: those of up to 56 positions (nearly all) through one window of each map, with no loop.
class MapaLinea {
 public:
  // "ancho": the most bytes looked at together where the processor can, 64 or 32 (less keeps to
  // the 16 at a time that every one can, so that tests reach every way).
  explicit MapaLinea(unsigned ancho = 64) : ancho_(uf::AnchoVectores(ancho)) {}

  void Calcula(std::string_view linea) {
    const size_t n = linea.size();
    // One word more than the line needs, so that a window may read past the last position.
    const size_t palabras = n / 64 + 2;
    if (lleno_.size() < palabras) Crece(palabras);
    const char* p = linea.data();
#if defined(__SSE2__)
    size_t i = 0;
    for (; i + 16 <= n; i += 16) Marca(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), i, 0);
    if (i < n) {
      if (n >= 16) {
        // The last bytes with the sixteen that end the line, the ones already marked shifted out.
        Marca(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16)), i,
              static_cast<unsigned>(16 - (n - i)));
      } else {
        // A short line, copied into a block of blanks.
        alignas(16) char cola[16];
        std::memset(cola, ' ', sizeof cola);
        std::memcpy(cola, p, n);
        Marca(_mm_load_si128(reinterpret_cast<const __m128i*>(cola)), 0, 0);
      }
    }
#else
    for (size_t w = 0; w < palabras; ++w) lleno_[w] = comillas_[w] = distinto_[w] = 0;
    for (size_t i = 0; i < n; ++i) {
      const unsigned char c = static_cast<unsigned char>(p[i]);
      const bool q = c == ',' || c == '"' || c == '\r' || c == '\n';
      lleno_[i >> 6] |= static_cast<uint64_t>(!EsBlanco(static_cast<char>(c))) << (i & 63);
      comillas_[i >> 6] |= static_cast<uint64_t>(q) << (i & 63);
      distinto_[i >> 6] |= static_cast<uint64_t>(c >= 0x80 || c == '"') << (i & 63);
    }
#endif
  }

  // The maps of the line that starts at "p" (its first "alcance" positions at least) and the
  // line's length: it ends at the first CR, LF or NUL of [p, fin), or at fin. One look at the bytes
  // both marks them and finds the break, 16 or 32 at a time; the bytes marked past the break are
  // never read (every reading masks them). Past "alcance" the break alone is looked for, so the
  // maps never grow beyond it.
  size_t CalculaHastaCorte(const char* p, const char* fin, size_t alcance) {
#if defined(__SSE2__)
    const size_t resto = static_cast<size_t>(fin - p);
    size_t tope = Tope();
    for (size_t i = 0;; i += 16) {
      if (i >= alcance) return static_cast<size_t>(uf::detalle::BuscaCorte(p + i, fin) - p);
      if (i >= tope) {
        Crece(i / 64 + 2);
        tope = Tope();
      }
      __m128i v;
      if (resto - i >= 16) {
        v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      } else {
        // The last bytes at hand, copied into a block of LF: the first of them is where the line
        // ends if no break comes before it.
        alignas(16) char cola[16];
        std::memset(cola, '\n', sizeof cola);
        std::memcpy(cola, p + i, resto - i);
        v = _mm_load_si128(reinterpret_cast<const __m128i*>(cola));
      }
      if (const unsigned corte = Marca(v, i, 0)) return i + static_cast<size_t>(__builtin_ctz(corte));
    }
#else
    const char* const s = uf::detalle::BuscaCorte(p, fin);
    Calcula(std::string_view(p, std::min(static_cast<size_t>(s - p), alcance)));
    return static_cast<size_t>(s - p);
#endif
  }

  // The lines of [p, fin) one after another, each line's maps made (as CalculaHastaCorte makes
  // them) before cadaLinea(line start, line length) is called; cadaLinea returns where the next
  // line starts, or null to stop. Where the bytes are looked at 32 at a time, the whole walk is
  // one call, so that the tables and masks are set once for all its lines.
  template <typename F>
  void Recorre(const char* p, const char* fin, size_t alcance, F&& cadaLinea) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (ancho_ == 64) {
      Recorre64(p, fin, alcance, cadaLinea);
      return;
    }
    if (ancho_ == 32) {
      Recorre32(p, fin, alcance, cadaLinea);
      return;
    }
#endif
    while (p != nullptr && p < fin) p = cadaLinea(p, CalculaHastaCorte(p, fin, alcance));
  }

  // Positions [d, d + n) of the line, 0 < n <= kVentana, d + n within the line: where their
  // bits stand in every map, read as the eight bytes from the one that holds d's bit. The bits
  // of each map then come from the low end of one word.
  static constexpr size_t kVentana = 56;
  struct Ventana {
    size_t byte;
    unsigned s;
    uint64_t mascara;
  };
  static Ventana VentanaDe(size_t d, size_t n) {
    return {d >> 3, static_cast<unsigned>(d & 7), ~uint64_t{0} >> (64 - n)};
  }
  // The maps' bytes, valid until the maps are made again; Bits reads a window of one.
  struct Mapas {
    const char *lleno, *comillas, *distinto;
  };
  Mapas Datos() const {
    auto bytes = [](const std::vector<uint64_t>& m) { return reinterpret_cast<const char*>(m.data()); };
    return {bytes(lleno_), bytes(comillas_), bytes(distinto_)};
  }
  static uint64_t Bits(const char* mapa, const Ventana& v) {
    uint64_t x;
    std::memcpy(&x, mapa + v.byte, 8);
    return (x >> v.s) & v.mascara;
  }

  // The first position of [d, e) that is not a blank, or e.
  size_t PrimerLleno(size_t d, size_t e) const { return Primero(lleno_.data(), d, e); }
  // One past the last position of [d, e) that is not a blank, or d.
  size_t FinLleno(size_t d, size_t e) const {
    while (e > d) {
      const size_t w = (e - 1) >> 6;
      const unsigned alto = (e - 1) & 63;
      const uint64_t x = lleno_[w] & (alto == 63 ? ~uint64_t{0} : (uint64_t{2} << alto) - 1);
      if (x) {
        const size_t p = w * 64 + 63 - static_cast<size_t>(__builtin_clzll(x));
        return p >= d ? p + 1 : d;
      }
      e = w * 64;
    }
    return d;
  }
  // Whether some byte of [d, e) stops the plain copy.
  bool HayParada(size_t d, size_t e) const {
    return Primero(comillas_.data(), d, e) < e || Primero(distinto_.data(), d, e) < e;
  }
  // Whether some byte of [d, e) makes a CSV field need quotes: a comma, a quote, CR or LF.
  bool PideComillas(size_t d, size_t e) const { return Primero(comillas_.data(), d, e) < e; }

 private:
  template <typename T>
  static void Pon(std::vector<uint64_t>& bits, size_t i, T m) {
    std::memcpy(reinterpret_cast<char*>(bits.data()) + i / 8, &m, sizeof m);
  }
  static size_t Primero(const uint64_t* bits, size_t d, size_t e) {
    while (d < e) {
      const uint64_t x = bits[d >> 6] >> (d & 63);
      if (x) return std::min(e, d + static_cast<size_t>(__builtin_ctzll(x)));
      d = (d | 63) + 1;
    }
    return e;
  }

#if defined(__SSE2__)
  // The sixteen bits of the sixteen bytes of "v", shifted right by "corte", stored for the
  // positions from i (a multiple of 16): the maps' words are little-endian, so these are the
  // two bytes at i / 8. The bits past the line are left as they were: every reading masks them.
  // Returns the bytes that are CR, LF or NUL.
  unsigned Marca(__m128i v, size_t i, unsigned corte) {
    const __m128i blanco = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), coma = _mm_set1_epi8(','),
                  comilla = _mm_set1_epi8('"'), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    const uint16_t b = static_cast<uint16_t>(
        ~_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, blanco), _mm_cmpeq_epi8(v, tab))));
    const __m128i esComilla = _mm_cmpeq_epi8(v, comilla);
    const __m128i salto = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
    const __m128i especial = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, coma), esComilla), salto);
    const uint16_t q = static_cast<uint16_t>(_mm_movemask_epi8(especial));
    const uint16_t x = static_cast<uint16_t>(_mm_movemask_epi8(_mm_or_si128(v, esComilla)));
    Pon(lleno_, i, static_cast<uint16_t>(b >> corte));
    Pon(comillas_, i, static_cast<uint16_t>(q >> corte));
    Pon(distinto_, i, static_cast<uint16_t>(x >> corte));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(salto, _mm_cmpeq_epi8(v, _mm_setzero_si128()))));
  }
#endif

#if defined(__x86_64__) && defined(__GNUC__)
  // Recorre with the maps made 32 bytes a turn, each byte's class found with one lookup in two
  // tables of sixteen (by its low and its high half) rather than a comparison per byte of
  // interest: a bit of the class is set when both halves' entries have it. The bytes that matter
  // fall in two rows of the table by their high half (0x0_ and 0x2_), and each bit is set only
  // for the bytes that are its own (bytes above 127 have no class: their high half finds a zero
  // entry).
  template <typename F>
  __attribute__((target("avx2"))) void Recorre32(const char* p, const char* fin, size_t alcance,
                                                 F&& cadaLinea) {
    enum : uint8_t {
      kTab = 1,        // 0x09
      kEspacio = 2,    // 0x20
      kSalto = 4,      // 0x0A, 0x0D
      kNul = 8,        // 0x00
      kComa = 16,      // 0x2C
      kComilla = 128,  // 0x22: the top bit, read with no mask
    };
    // By the low half, then by the high half; each table twice, once per lane.
    const __m256i bajo = _mm256_setr_epi8(
        kEspacio | kNul, 0, kComilla, 0, 0, 0, 0, 0, 0, kTab, kSalto, 0, kComa, kSalto, 0, 0,  //
        kEspacio | kNul, 0, kComilla, 0, 0, 0, 0, 0, 0, kTab, kSalto, 0, kComa, kSalto, 0, 0);
    const __m256i alto = _mm256_setr_epi8(
        kTab | kSalto | kNul, 0, kEspacio | kComa | kComilla, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
        kTab | kSalto | kNul, 0, kEspacio | kComa | kComilla, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i mitad = _mm256_set1_epi8(0x0F);
    const __m256i blanco = _mm256_set1_epi8(kTab | kEspacio),
                  comillas = _mm256_set1_epi8(static_cast<char>(kComa | kComilla | kSalto)),
                  corte = _mm256_set1_epi8(kSalto | kNul);
    while (p != nullptr && p < fin) {
      const size_t resto = static_cast<size_t>(fin - p);
      size_t tope = Tope();
      // The maps' bytes in locals, which no store to them can be taken to change.
      char *lleno = Bytes(lleno_), *conComillas = Bytes(comillas_), *distinto = Bytes(distinto_);
      size_t n;
      for (size_t i = 0;; i += 32) {
        if (i >= alcance) {
          n = static_cast<size_t>(uf::detalle::BuscaCorte(p + i, fin) - p);
          break;
        }
        if (i >= tope) {
          Crece(i / 64 + 2);
          tope = Tope();
          lleno = Bytes(lleno_);
          conComillas = Bytes(comillas_);
          distinto = Bytes(distinto_);
        }
        __m256i v;
        if (resto - i >= 32) {
          v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        } else {
          // The last bytes at hand, copied into a block of LF: the first of them is where the
          // line ends if no break comes before it.
          alignas(32) char cola[32];
          std::memset(cola, '\n', sizeof cola);
          std::memcpy(cola, p + i, resto - i);
          v = _mm256_load_si256(reinterpret_cast<const __m256i*>(cola));
        }
        const __m256i clase =
            _mm256_and_si256(_mm256_shuffle_epi8(bajo, _mm256_and_si256(v, mitad)),
                             _mm256_shuffle_epi8(alto, _mm256_and_si256(_mm256_srli_epi16(v, 4), mitad)));
        const uint32_t b = Sin(clase, blanco), q = ~Sin(clase, comillas),
                       x = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(v, clase)));
        std::memcpy(lleno + i / 8, &b, 4);
        std::memcpy(conComillas + i / 8, &q, 4);
        std::memcpy(distinto + i / 8, &x, 4);
        if (const uint32_t c = ~Sin(clase, corte)) {
          n = i + static_cast<size_t>(__builtin_ctz(c));
          break;
        }
      }
      p = cadaLinea(p, n);
    }
  }

  // Recorre32 64 bytes a turn, with the classes found by the same two lookups: each map's word
  // comes straight from a test of the classes, and the last bytes of the text are loaded under a
  // mask, the ones past it read as LF.
  template <typename F>
  __attribute__((target("avx512f,avx512bw"))) void Recorre64(const char* p, const char* fin, size_t alcance,
                                                             F&& cadaLinea) {
    enum : uint8_t { kTab = 1, kEspacio = 2, kSalto = 4, kNul = 8, kComa = 16, kComilla = 128 };
    const __m512i bajo = _mm512_maskz_broadcast_i32x4(
        0xFFFF, _mm_setr_epi8(kEspacio | kNul, 0, static_cast<char>(kComilla), 0, 0, 0, 0, 0, 0, kTab, kSalto,
                              0, kComa, kSalto, 0, 0));
    const __m512i alto = _mm512_maskz_broadcast_i32x4(
        0xFFFF, _mm_setr_epi8(kTab | kSalto | kNul, 0, static_cast<char>(kEspacio | kComa | kComilla), 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    const __m512i mitad = _mm512_set1_epi8(0x0F), saltos = _mm512_set1_epi8('\n');
    const __m512i blanco = _mm512_set1_epi8(kTab | kEspacio),
                  comillas = _mm512_set1_epi8(static_cast<char>(kComa | kComilla | kSalto)),
                  corte = _mm512_set1_epi8(kSalto | kNul);
    while (p != nullptr && p < fin) {
      const size_t resto = static_cast<size_t>(fin - p);
      size_t tope = Tope();
      uint64_t *lleno = lleno_.data(), *conComillas = comillas_.data(), *distinto = distinto_.data();
      size_t n;
      for (size_t i = 0;; i += 64) {
        if (i >= alcance) {
          n = static_cast<size_t>(uf::detalle::BuscaCorte(p + i, fin) - p);
          break;
        }
        if (i >= tope) {
          Crece(i / 64 + 2);
          tope = Tope();
          lleno = lleno_.data();
          conComillas = comillas_.data();
          distinto = distinto_.data();
        }
        const __m512i v = resto - i >= 64
                              ? _mm512_loadu_si512(p + i)
                              : _mm512_mask_loadu_epi8(saltos, (uint64_t{1} << (resto - i)) - 1, p + i);
        const __m512i clase =
            _mm512_and_si512(_mm512_shuffle_epi8(bajo, _mm512_and_si512(v, mitad)),
                             _mm512_shuffle_epi8(alto, _mm512_and_si512(_mm512_srli_epi16(v, 4), mitad)));
        lleno[i / 64] = _mm512_testn_epi8_mask(clase, blanco);
        conComillas[i / 64] = _mm512_test_epi8_mask(clase, comillas);
        distinto[i / 64] = _mm512_movepi8_mask(_mm512_or_si512(v, clase));
        if (const uint64_t c = _mm512_test_epi8_mask(clase, corte)) {
          n = i + static_cast<size_t>(__builtin_ctzll(c));
          break;
        }
      }
      p = cadaLinea(p, n);
    }
  }

  // The bytes whose class has none of the bits of "bits".
  __attribute__((target("avx2"))) static uint32_t Sin(__m256i clase, __m256i bits) {
    return static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(clase, bits), _mm256_setzero_si256())));
  }
  static char* Bytes(std::vector<uint64_t>& m) { return reinterpret_cast<char*>(m.data()); }
#endif

  // Room for "palabras" words in every map at least.
  void Crece(size_t palabras) {
    palabras = std::max(palabras, 2 * lleno_.size());
    for (std::vector<uint64_t>* m : {&lleno_, &comillas_, &distinto_}) m->resize(palabras);
  }
  // The first position of a block of 16, 32 or 64 that the maps have no room for (with the word more
  // that a window may read).
  size_t Tope() const { return lleno_.size() < 2 ? 0 : (lleno_.size() - 1) * 64; }

  unsigned ancho_;
  std::vector<uint64_t> lleno_, comillas_, distinto_;
};

// A Double field as AnadeNumero(LeeDouble) writes it. The usual amounts (up to 15 significant
// digits, from 1e-7 up) are their own shortest form: the digits as written, without leading
// zeros or trailing decimal zeros. Anything else goes the general way.
// True when the piece holds something and still is not a number (so writes nothing, a NULL), as
// CuentaNoNumericos counts them.
// Writes at "d" and moves it past what it wrote (at most kMaxNumero bytes; eight may be stored where
// fewer are written). "pieza" is trimmed of blanks at both ends, not empty, and lies within "linea".
char* AnadeDoubleResto(char* d, std::string_view pieza, std::string& tmp);

// The common cases inline (nothing but digits, up to 16 of them), the rest through
// AnadeDoubleResto. "kSobra" as Copia takes it, for the bytes from the piece's first.
template <bool kSobra = false>
[[gnu::always_inline]] inline bool AnadeDouble(char*& d, std::string_view pieza, std::string_view linea,
                                               std::string& tmp) {
  // Whole numbers of digits alone, the most common, are written without their leading zeros:
  // those of up to 16 bytes tested and trimmed eight bytes at a time.
  constexpr uint64_t kCeros = 0x3030303030303030ULL, kAltos = 0xF0F0F0F0F0F0F0F0ULL,
                     kSeis = 0x0606060606060606ULL;
  // Every byte '0' to '9': its high half is 3, and stays 3 once 6 is added to it.
  auto todoCifras = [&](uint64_t x) { return (x & kAltos) == kCeros && ((x + kSeis) & kAltos) == kCeros; };
  if (pieza.size() < 8 && linea.size() >= 8) {
    // Fewer than eight: the eight bytes of the line from the piece's first (or the line's last
    // eight), shifted so that the piece's first byte is the lowest and the bytes past it made '0'.
    const size_t n = pieza.size();
    const size_t a = static_cast<size_t>(pieza.data() - linea.data());
    const size_t o = std::min(a, linea.size() - 8);
    uint64_t x;
    std::memcpy(&x, linea.data() + o, 8);
    const uint64_t mascara = ~uint64_t{0} >> (64 - 8 * n);
    x = ((x >> (8 * (a - o))) & mascara) | (kCeros & ~mascara);
    if (todoCifras(x)) {
      // The leading '0' bytes, by the lowest bit of the first byte that is not one; the digits
      // after them stored as one word.
      const uint64_t z = x ^ kCeros;
      const size_t ceros = z ? static_cast<size_t>(__builtin_ctzll(z)) / 8 : n;
      if (ceros == n) {
        *d++ = '0';
      } else {
        const uint64_t y = x >> (8 * ceros);
        std::memcpy(d, &y, 8);
        d += n - ceros;
      }
      return false;
    }
  }
  if (pieza.size() >= 8 && pieza.size() <= 16) {
    const size_t n = pieza.size();
    uint64_t x1, x2;
    std::memcpy(&x1, pieza.data(), 8);
    std::memcpy(&x2, pieza.data() + n - 8, 8);
    if (todoCifras(x1) && todoCifras(x2)) {
      size_t ceros;  // the leading '0' bytes: the first byte that is not one, by its lowest bit
      if (const uint64_t z1 = x1 ^ kCeros) {
        ceros = static_cast<size_t>(__builtin_ctzll(z1)) / 8;
      } else if (n == 8) {
        ceros = 8;
      } else {
        // The bytes from the ninth on, at the low end of the second load.
        const uint64_t z2 = (x2 ^ kCeros) >> (8 * (16 - n));
        ceros = z2 ? 8 + static_cast<size_t>(__builtin_ctzll(z2)) / 8 : n;
      }
      if (n - ceros <= 15) {
        if (ceros == n) {
          *d++ = '0';
        } else {
          Copia<kSobra>(d, pieza.data() + ceros, n - ceros);
          d += n - ceros;
        }
        return false;
      }
    }
  }
  char* const fin = AnadeDoubleResto(d, pieza, tmp);
  if (!fin) return true;
  d = fin;
  return false;
}

// AnadeDouble past its common cases: returns the end of what it wrote, or null for a piece that
// is not a number (nothing written).
[[gnu::noinline]] char* AnadeDoubleResto(char* d, std::string_view pieza, std::string& tmp) {
  {
    // A piece that opens with a byte no number holds (a word in a numeric column, the usual
    // reason to come here) is not one, as LeeDouble would find.
    const char c = pieza.front();
    if (static_cast<unsigned char>(c - '0') > 9 && c != '+' && c != '-' && c != '.' && c != ',')
      return nullptr;
  }
  {
    size_t k = 0;
    while (k < pieza.size() && pieza[k] == '0') ++k;
    const size_t ceros = k;
    while (k < pieza.size() && static_cast<unsigned char>(pieza[k] - '0') <= 9) ++k;
    if (k == pieza.size() && k - ceros <= 15) {
      if (k == ceros) {
        *d++ = '0';
      } else {
        CopiaCorta(d, pieza.data() + ceros, k - ceros);
        d += k - ceros;
      }
      return d;
    }
  }
  auto general = [&] {
    if (const auto v = LeeDouble(pieza)) {
      tmp.clear();
      AnadeNumero(tmp, Valor{TipoValor::kReal, 0, *v, {}});
      std::memcpy(d, tmp.data(), tmp.size());
      d += tmp.size();
      return true;
    }
    return std::all_of(pieza.begin(), pieza.end(), EsBlanco);
  };
  char signo = 0;
  size_t i = 0, n = pieza.size();
  while (i < n && EsBlanco(pieza[i])) ++i;
  if (i < n && (pieza[i] == '-' || pieza[i] == '+')) signo = pieza[i++];
  char entera[24], fraccion[24];
  size_t ne = 0, nf = 0;
  bool coma = false, digitos = false;
  // Thousands points as LeeDouble takes them: at most three whole digits before the first point,
  // not starting with a zero, then exactly three after each. Anything else goes the general way.
  size_t antesPunto = 0, grupo = 0;
  bool puntos = false, ceroDelante = false;
  for (; i < n; ++i) {
    const char c = pieza[i];
    if (c >= '0' && c <= '9') {
      digitos = true;
      if (coma) {
        if (nf == sizeof fraccion) break;
        fraccion[nf++] = c;
        continue;
      }
      if (puntos) {
        ++grupo;
      } else {
        if (antesPunto == 0 && c == '0') ceroDelante = true;
        ++antesPunto;
      }
      if (ne || c != '0') {
        if (ne == sizeof entera) break;
        entera[ne++] = c;
      }
    } else if (c == ',' && !coma) {
      if (puntos && grupo != 3) break;
      coma = true;
    } else if (c == '.' && !coma) {
      if (puntos ? grupo != 3 : (antesPunto == 0 || antesPunto > 3 || ceroDelante)) break;
      puntos = true;
      grupo = 0;
    } else if (!EsBlanco(c)) {
      break;
    }
  }
  if (puntos && !coma && grupo != 3) return general() ? d : nullptr;
  if (i < n || !digitos) return general() ? d : nullptr;  // not a plain case, or not a number
  while (nf && fraccion[nf - 1] == '0') --nf;
  size_t ceros = 0;  // leading zeros of the fraction, when there is no whole part
  if (!ne)
    while (ceros < nf && fraccion[ceros] == '0') ++ceros;
  const size_t cifras = ne + nf - ceros;
  if (cifras == 0) {  // zero, with its sign as written
    if (signo == '-') *d++ = '-';
    *d++ = '0';
    return d;
  }
  if (cifras > 15 || ne > 21 || (!ne && ceros >= 7)) return general() ? d : nullptr;
  if (signo == '-') *d++ = '-';
  if (ne) {
    CopiaCorta(d, entera, ne);
    d += ne;
  } else {
    *d++ = '0';
  }
  if (nf) {
    *d++ = '.';
    CopiaCorta(d, fraccion, nf);
    d += nf;
  }
  return d;
}

// The CSV records of a table's lines, appended to "out"; the pieces of numeric columns that are not
// numbers are added to "noNumericos" (one entry per column).
class Formateador {
 public:
  // "ancho" as MapaLinea takes it.
  Formateador(const DefinicionTabla& def, Bufer& out, std::vector<size_t>& noNumericos, unsigned ancho)
      // The field is quoted whenever it needs the table's '""', so one table serves every field.
      : decodifica_(Decodificador::De(def.pagina, true)), out_(out), noNumericos_(noNumericos), mapa_(ancho) {
    for (const ColumnaTexto& c : def.columnas) {
      const size_t fin = c.desde + std::min(c.ancho, SIZE_MAX - c.desde);
      const bool enVentana = fin > c.desde && fin - c.desde <= MapaLinea::kVentana;
      columnas_.push_back({c.desde, fin, enVentana ? fin : SIZE_MAX,
                           enVentana ? MapaLinea::VentanaDe(c.desde, fin - c.desde) : MapaLinea::Ventana{},
                           c.numerica});
      alcance_ = std::max(alcance_, fin);
    }
  }

  // Lines already cut.
  void Lineas(std::span<const std::string_view> lineas) {
    for (const std::string_view linea : lineas) {
      mapa_.Calcula(linea.substr(0, alcance_));
      Linea<false>(linea);
    }
  }

  // The lines of the bytes [p, fin), cut by the shared rules (CR LF, lone CR, lone LF; a NUL ends
  // the text, and "finTexto" tells so) as each line's maps are made: the first left out when
  // "saltaPrimera". The bytes end after a line break, or where the text does, and are followed
  // by LecturaDirecta::Trozo::kHolgura more that may be read.
  void Texto(const char* p, const char* fin, bool saltaPrimera, bool& finTexto) {
    finTexto = false;
    // The line of n bytes at q, its maps made: written, and where the next one starts returned
    // (null when the text ends with it).
    auto linea = [&](const char* q, size_t n) -> const char* {
      const char* const s = q + n;
      const char* sig = s;
      if (s < fin) {
        if (*s == '\0') {
          finTexto = true;
          if (n == 0) return nullptr;  // the NUL opens the line: no line
        } else {
          ++sig;
          if (*s == '\r' && sig < fin && *sig == '\n') ++sig;
        }
      }
      if (saltaPrimera)
        saltaPrimera = false;
      else
        Linea<true>(std::string_view(q, n));
      return finTexto ? nullptr : sig;
    };
    mapa_.Recorre(p, fin, alcance_, linea);
  }

 private:
  // Where each column lies, packed close together for the loop over the fields: its first
  // position and one past its last; "completa", how long a line must be for the column to take
  // the window of its positions worked out beforehand (SIZE_MAX when it has none: more than 56
  // positions, or none).
  struct Columna {
    size_t desde, fin, completa;
    MapaLinea::Ventana ventana;
    bool numerica;
  };

  // One line's record, its maps made. Most fields (a column the line reaches to its end, of up to
  // 56 positions) are trimmed and tested through one window of each map; the rest go through
  // Campo. Every field is followed by a comma, and the last one taken back. "kSobra": 32 bytes
  // past the line may be read (Copia).
  template <bool kSobra>
  void Linea(std::string_view linea) {
    const size_t n = columnas_.size();
    // Each byte of the line decoded to at most kMaximo, two quotes and a comma per column or
    // room for a number, the '""' of an empty record, the line break and the decoder's padding.
    // A block copied may write 32 bytes past the end of what it writes.
    out_.Reserva(Decodificador::kMaximo * linea.size() + n * (kMaxNumero + 3) + 5 + (kSobra ? 32 : 0));
    // Everything the loop reads is held in locals: the bytes are written through a pointer of
    // its own, and a store of a byte could otherwise be taken to change any of it.
    const MapaLinea::Mapas mapas = mapa_.Datos();
    const char* const l = linea.data();
    const size_t tam = linea.size();
    const Columna* const primera = columnas_.data();
    const Columna* const ultima = primera + n;
    char* const inicio = out_.Cola();
    char* d = inicio;
    for (const Columna* col = primera; col != ultima; ++col) {
      if (tam < col->completa) {
        // A column the line ends before is blank: NULL.
        if (tam > col->desde) d = Campo(static_cast<size_t>(col - primera), linea, d);
      } else if (const uint64_t lleno = MapaLinea::Bits(mapas.lleno, col->ventana)) {
        // The field without the blanks at both ends: from the first position of the window that
        // is not a blank to the last.
        const unsigned primero = static_cast<unsigned>(__builtin_ctzll(lleno));
        const unsigned ultimo = 63 ^ static_cast<unsigned>(__builtin_clzll(lleno));
        const std::string_view pieza(l + col->desde + primero, ultimo - primero + 1);
        if (col->numerica) {
          if (AnadeDouble<kSobra>(d, pieza, linea, tmp_)) ++noNumericos_[static_cast<size_t>(col - primera)];
        } else {
          // Blanks neither ask for quotes nor are written otherwise: the bits of the whole window
          // are those of the trimmed field.
          const uint64_t comillas = MapaLinea::Bits(mapas.comillas, col->ventana);
          const uint64_t distinto = MapaLinea::Bits(mapas.distinto, col->ventana);
          if (comillas) *d++ = '"';
          if (distinto == 0) {
            Copia<kSobra>(d, pieza.data(), pieza.size());
            d += pieza.size();
          } else {
            d = DecodificaPieza<kSobra>(pieza, distinto >> primero, d);
          }
          if (comillas) *d++ = '"';
        }
      }
      *d++ = ',';
    }
    if (d != inicio) --d;  // the comma after the last field
    if (d == inicio) {     // as EscribeCsv: never an empty line
      *d++ = '"';
      *d++ = '"';
    }
    *d++ = '\r';
    *d++ = '\n';
    out_.Avanza(d);
  }

  // "pieza" decoded at "d", the bytes that need the table known beforehand: those of the bits of
  // "distintos" (bit k for the piece's byte k). The runs between them are copied as they stand.
  // Returns the end of what it wrote. "kSobra" as Copia takes it.
  template <bool kSobra>
  char* DecodificaPieza(std::string_view pieza, uint64_t distintos, char* d) const {
    const char* const s = pieza.data();
    size_t hecho = 0;
    for (; distintos; distintos &= distintos - 1) {
      const size_t j = static_cast<size_t>(__builtin_ctzll(distintos));
      Copia<kSobra>(d, s + hecho, j - hecho);
      d = decodifica_.DecodificaByte(static_cast<unsigned char>(s[j]), d + (j - hecho));
      hecho = j + 1;
    }
    Copia<kSobra>(d, s + hecho, pieza.size() - hecho);
    return d + (pieza.size() - hecho);
  }

  // A text field with bytes that stop the plain copy, written at "d": decoded by the table,
  // quoted when it holds a comma, a quote or a line break; a field of plain bytes that only asks
  // for quotes ("plano") is copied between them. Returns the end of what it wrote.
  char* Especial(std::string_view pieza, bool comillas, bool plano, char* d) const {
    if (comillas) *d++ = '"';
    if (plano) {
      CopiaCorta(d, pieza.data(), pieza.size());
      d += pieza.size();
    } else {
      d = decodifica_.Decodifica(pieza, d);
    }
    if (comillas) *d++ = '"';
    return d;
  }

  // Column c's field in full, written at "d" (for the columns of more than 56 positions and
  // those the line ends within). Returns the end of what it wrote.
  [[gnu::noinline]] char* Campo(size_t c, std::string_view linea, char* d) {
    const Columna& col = columnas_[c];
    const size_t desde = std::min(col.desde, linea.size()), hasta = std::min(col.fin, linea.size());
    const size_t a = mapa_.PrimerLleno(desde, hasta);
    if (a == hasta) return d;  // blank: NULL, for numbers and texts alike
    const size_t b = mapa_.FinLleno(a, hasta);
    const std::string_view pieza(linea.data() + a, b - a);
    if (col.numerica) {
      if (AnadeDouble(d, pieza, linea, tmp_)) ++noNumericos_[c];
      return d;
    }
    if (!mapa_.HayParada(a, b)) {
      CopiaCorta(d, pieza.data(), pieza.size());
      return d + pieza.size();
    }
    return Especial(pieza, mapa_.PideComillas(a, b), false, d);
  }

  std::vector<Columna> columnas_;
  size_t alcance_ = 0;  // where the last column ends: no map goes past it
  const Decodificador& decodifica_;
  Bufer& out_;
  std::vector<size_t>& noNumericos_;
  std::string tmp_;
  MapaLinea mapa_;
};

// What one thread keeps from one batch to the next, so that a long output touches the same memory
// over and over: the rows it took and the CSV made of them.
struct Lote {
  LecturaDirecta::Trozo trozo;
  Bufer csv;
  std::vector<size_t> noNumericos;  // by column, in this batch
};

}  // namespace

std::vector<size_t> EscribeCsvDirecto(LecturaDirecta& tabla, std::ostream& salida, RepartoCsv reparto) {
  std::string cabecera;
  const auto& campos = tabla.Campos();
  for (size_t c = 0; c < campos.size(); ++c) {
    if (c) cabecera += ',';
    AnadeCsvTexto(cabecera, campos[c], c == 0);
  }
  if (cabecera.empty()) cabecera += "\"\"";
  cabecera += "\r\n";
  salida.write(cabecera.data(), static_cast<std::streamsize>(cabecera.size()));

  // Every thread (the calling one among them) takes the next batch of rows in turn, reading it
  // straight into its own buffer, formats it, and writes it when the batches taken before it are
  // written: the output is the same as one thread's, and each batch is read, formatted and
  // written by the same core, so its bytes never travel between caches.
  const unsigned hilos = reparto.hilos ? reparto.hilos : std::max(1u, std::thread::hardware_concurrency());
  const size_t bytesLote = std::max<size_t>(1, reparto.bytesLote);
  const DefinicionTabla& def = tabla.Definicion();
  std::vector<size_t> noNumericos(def.columnas.size());
  std::mutex lee, escribe;
  std::condition_variable turno;
  uint64_t tomados = 0;            // batches taken (under "lee")
  bool agotado = false;            // no rows left to take (under "lee")
  uint64_t escritos = 0;           // batches written (under "escribe")
  std::atomic<bool> parar{false};  // set under "escribe": the text ended, the output failed or an error
  std::exception_ptr error;        // the first one (under "escribe")
  tabla.Reinicia();
  auto trabaja = [&] {
    Lote lote;
    try {
      for (;;) {
        uint64_t n;
        {
          std::lock_guard l(lee);
          if (agotado || parar) return;
          if (!tabla.SiguienteTrozo(lote.trozo, bytesLote)) {
            agotado = true;
            return;
          }
          n = tomados++;
        }
        bool finTexto = false;
        lote.noNumericos.assign(def.columnas.size(), 0);
        Formateador formatea(def, lote.csv, lote.noNumericos, reparto.ancho);
        if (tabla.DeFichero())
          formatea.Texto(lote.trozo.datos.data(), lote.trozo.datos.data() + lote.trozo.usado,
                         lote.trozo.primero, finTexto);
        else
          formatea.Lineas(lote.trozo.filas);
        {
          std::unique_lock l(escribe);
          turno.wait(l, [&] { return escritos == n || parar; });
          if (parar) return;
          lote.csv.Escribe(salida);
          for (size_t k = 0; k < noNumericos.size(); ++k) noNumericos[k] += lote.noNumericos[k];
          ++escritos;
          if (finTexto || salida.fail()) parar = true;
        }
        turno.notify_all();
      }
    } catch (...) {
      {
        std::lock_guard l(escribe);
        if (!error) error = std::current_exception();
        parar = true;
      }
      turno.notify_all();
    }
  };
  {
    std::vector<std::future<void>> otros;
    for (unsigned i = 1; i < hilos; ++i) {
      try {
        otros.push_back(LanzadorDeHilos()(trabaja));
      } catch (const std::system_error&) {
        break;  // as many as the system gives
      }
    }
    trabaja();
    for (auto& h : otros) h.wait();
  }
  if (error) std::rethrow_exception(error);
  return noNumericos;
}

LanzaHilo& LanzadorDeHilos() {
  static LanzaHilo lanzador = [](std::function<void()> tarea) {
    return std::async(std::launch::async, std::move(tarea));
  };
  return lanzador;
}

}  // namespace conv
