#pragma once
// The one line reader of the project: a file read with read() in fixed blocks into a buffer the
// reader owns and reuses, handed over line by line with each line's byte offset in the file.
//
// Cutting rules (the same for every file both programs read):
//   - CR LF, a lone CR or a lone LF ends a line (one break each);
//   - LF followed by CR is two breaks, so an empty line stands between them;
//   - a last line without a break is still a line; a break at the very end adds none;
//   - a NUL byte ends the text: what stands before it on its line is the last line (none when
//     the NUL opens a line), and nothing after it is read.
// Memory stays at one block plus the longest line, whatever the size of the file. A file that
// another program truncates while it is read simply ends sooner.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "shared/core/memoria_grande.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace uf {

namespace detalle {

// Marks the ends of lines in "trozos" whole runs of 64 bytes from "b", one word a run (bit k for
// byte k): every LF, every NUL, and every CR not followed by a LF ("sigueLF" tells whether the
// byte after the runs is one). Each processor has its fastest version; all give the same words.
using MarcaTrozos = void (*)(const char* b, size_t trozos, bool sigueLF, uint64_t* fines);
void MarcaTrozosGenerica(const char* b, size_t trozos, bool sigueLF, uint64_t* fines);
// With 32-byte vectors, and with 64-byte ones; null where this processor or the build lacks them.
MarcaTrozos MarcaTrozosAVX2();
MarcaTrozos MarcaTrozosAVX512();
MarcaTrozos MarcaTrozosDeEsteProcesador();

// The ends of lines in the "n" bytes at "b", in (n + 63) / 64 words from fines[0]: every LF, every
// NUL, and every CR not followed by a LF ("sigueLF" tells whether the byte after the last one is
// a LF). Reads no byte outside [b, b + n).
void MarcaFines(MarcaTrozos marca, const char* b, size_t n, bool sigueLF, uint64_t* fines);

}  // namespace detalle

class LectorLineasBloques {
 public:
  static constexpr size_t kBloque = 256 << 10;

  // One line: its bytes without the break, and the offset of its first byte in the file.
  // "texto" stays valid until the next call to Siguiente.
  struct Linea {
    std::string_view texto;
    uint64_t inicio = 0;
  };

  // Opens "ruta"; throws ErrorSistema("Cannot open file <ruta>"). With "desde", the text starts at
  // that byte offset (a listing's print prefix is skipped so) and offsets still count from 0.
  explicit LectorLineasBloques(const std::string& ruta, size_t bloque = kBloque, uint64_t desde = 0);
  // Cuts bytes already in memory by the same rules, without copying them; "texto" must remain
  // live while the reader is in use.
  static LectorLineasBloques DeTexto(std::string_view texto);
  // Reads the file already open on "fd" from its byte 0, with pread(), so the descriptor's own
  // offset is left alone and several readers may share it; "fd" stays open (the caller closes it
  // after the reader is gone). "ruta" only names the file in the error text.
  static LectorLineasBloques DeDescriptor(int fd, const std::string& ruta, size_t bloque = kBloque);
  ~LectorLineasBloques();
  LectorLineasBloques(LectorLineasBloques&& otro) noexcept;
  LectorLineasBloques& operator=(LectorLineasBloques&&) = delete;
  LectorLineasBloques(const LectorLineasBloques&) = delete;
  LectorLineasBloques& operator=(const LectorLineasBloques&) = delete;

  // The next line; false once the text has ended. Throws ErrorSistema("Cannot open file <ruta>")
  // when reading fails.
  bool Siguiente(Linea& linea);

  // Hands every remaining line to "f", as f(texto) or f(texto, inicio).
  template <class F>
  void Recorre(F&& f) {
    Linea l;
    while (Siguiente(l)) {
      if constexpr (std::is_invocable_v<F&, std::string_view, uint64_t>)
        f(l.texto, l.inicio);
      else
        f(l.texto);
    }
  }

 private:
  // At most this many bytes are marked at once.
  static constexpr size_t kVentana = 16 << 10;

  LectorLineasBloques() = default;
  // The ends found so far are used up: marks the next bytes at hand, reading more when there are
  // none; false once the text has no more bytes to mark.
  bool Avanza();
  // Keeps [p_, e_) at the start of the buffer and appends one block read from the file.
  void Rellena();
  // The bytes after the last break, once nothing more is to come.
  bool Ultima(Linea& linea);
  // The NUL at "s" ends the text.
  bool EnNul(Linea& linea, const char* s);

  std::string ruta_;
  int fd_ = -1;
  size_t bloque_ = kBloque;
  // Room for a block after the line left pending by the last one: a block and kHolgura more, so
  // that the buffer keeps its first size unless a line is longer than that. Not zeroed: read()
  // fills it.
  static constexpr size_t kHolgura = 4 << 10;
  BytesSinIniciar buffer_;
  size_t capacidad_ = 0;
  // The file is longer than a block: its buffer comes in big pages, a few of which cost less than
  // the small ones of a block faulted in one by one.
  bool grande_ = false;
  // The ends of lines in the bytes marked last, from base_: bit k of word i stands for byte
  // base_[64 * i + k]. The words are worked out a whole window at a time, apart from the search
  // for each line, so that finding a line's end costs a bit scan.
  std::vector<uint64_t> fines_;
  detalle::MarcaTrozos marca_ = nullptr;
  const char* base_ = nullptr;
  size_t palabra_ = 0, palabras_ = 0;  // the word being used, and how many were marked
  uint64_t marcas_ = 0;                // its ends not yet handed over
  const char* p_ = nullptr;            // first byte of the next line
  const char* q_ = nullptr;            // first byte not yet marked
  const char* e_ = nullptr;            // end of the bytes at hand
  uint64_t inicio_ = 0;                // file offset of p_
  bool agotado_ = false;               // nothing more to read: [p_, e_) is all that is left
  bool propio_ = true;                 // fd_ was opened here: read() it and close it at the end
  uint64_t leido_ = 0;                 // with a descriptor of the caller's, the offset of the next pread()
};

namespace detalle {

// The first CR, LF or NUL in [p, fin), or fin, for code that cuts lines of its own. Lines are short (tens of
// bytes), so the three bytes are looked for together, 32 and then 16 at a time, rather than with a memchr
// each: a byte not above CR is a candidate (one min and one compare for sixteen bytes), and the few
// candidates that are other control characters (tabs, form feeds) are passed over one by one.
inline bool EsCorte(char c) {
  const unsigned b = static_cast<unsigned char>(c);
  return b <= '\r' && ((1u << b) & ((1u << '\r') | (1u << '\n') | 1u));
}

inline const char* BuscaCorte(const char* p, const char* fin) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  auto marcas = [&](const char* x) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, cr), v)));
  };
  for (; fin - p >= 32; p += 32) {
    for (unsigned m = marcas(p) | (marcas(p + 16) << 16); m != 0; m &= m - 1)
      if (EsCorte(p[__builtin_ctz(m)])) return p + __builtin_ctz(m);
  }
  if (fin - p >= 16) {
    for (unsigned m = marcas(p); m != 0; m &= m - 1)
      if (EsCorte(p[__builtin_ctz(m)])) return p + __builtin_ctz(m);
    p += 16;
  }
#endif
  while (p < fin && !EsCorte(*p)) ++p;
  return p;
}

}  // namespace detalle

inline bool LectorLineasBloques::Siguiente(Linea& linea) {
  while (marcas_ == 0) {
    if (++palabra_ < palabras_) {
      marcas_ = fines_[palabra_];
    } else if (!Avanza()) {
      return Ultima(linea);
    }
  }
  const char* s = base_ + palabra_ * 64 + __builtin_ctzll(marcas_);
  marcas_ &= marcas_ - 1;
  const char* fin = s;
  if (*s == '\n') {
    // A CR before the LF belongs to the break (a CR followed by a LF is never an end itself).
    if (s > p_ && s[-1] == '\r') --fin;
  } else if (*s == '\0') {
    return EnNul(linea, s);
  }
  linea.texto = std::string_view(p_, static_cast<size_t>(fin - p_));
  linea.inicio = inicio_;
  inicio_ += static_cast<uint64_t>(s + 1 - p_);
  p_ = s + 1;
  return true;
}

}  // namespace uf
