#include "fantool/comprobacion/lector_lineas.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "shared/core/codigos.h"
#include "shared/core/error.h"

namespace fan {

namespace {

// The first CR or LF in [p, fin), or fin. Lines are short, so sixteen bytes are tested at a time
// rather than calling memchr twice for every line.
const char* BuscaSalto(const char* p, const char* fin) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; fin - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    if (m != 0) return p + __builtin_ctz(static_cast<unsigned>(m));
  }
#endif
  while (p < fin && *p != '\r' && *p != '\n') ++p;
  return p;
}

}  // namespace

LectorLineas::LectorLineas(const std::string& ruta, size_t bloque)
    : ruta_(ruta), bloque_(bloque == 0 ? 1 : bloque) {
  fd_ = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw uf::ErrorSistema(uf::Formatea("Cannot open file %s", uf::RutaEnTexto(ruta_)));
}

LectorLineas::~LectorLineas() {
  if (fd_ >= 0) ::close(fd_);
}

void LectorLineas::Recorre(const std::function<void(std::string_view)>& linea) {
  if (fd_ < 0) return;
  size_t pendiente = 0;  // bytes of an unfinished line kept at the start of the buffer
  bool saltaLF = false;  // the last block ended in CR: a LF opening the next one belongs to it
  for (bool fin = false; !fin;) {
    if (buffer_.size() < pendiente + bloque_) buffer_.resize(pendiente + bloque_);
    ssize_t n;
    do n = ::read(fd_, buffer_.data() + pendiente, bloque_);
    while (n < 0 && errno == EINTR);
    if (n < 0) throw uf::ErrorSistema(uf::Formatea("Cannot open file %s", uf::RutaEnTexto(ruta_)));
    const char* p = buffer_.data();  // start of the current line
    const char* q = p + pendiente;   // first byte not yet looked at
    const char* e = q + n;
    if (n == 0) fin = true;
    if (const void* nul = std::memchr(q, '\0', e - q)) {
      e = static_cast<const char*>(nul);
      fin = true;
    }
    if (saltaLF && q < e) {
      if (*q == '\n') p = ++q;
      saltaLF = false;
    }
    while ((q = BuscaSalto(q, e)) < e) {
      linea(std::string_view(p, q - p));
      if (*q == '\r') {
        if (q + 1 == e)
          saltaLF = true;
        else if (q[1] == '\n')
          ++q;
      }
      p = ++q;
    }
    if (fin) {
      if (p < e) linea(std::string_view(p, e - p));
      break;
    }
    pendiente = e - p;
    std::memmove(buffer_.data(), p, pendiente);
  }
  ::close(fd_);
  fd_ = -1;
}

}  // namespace fan
