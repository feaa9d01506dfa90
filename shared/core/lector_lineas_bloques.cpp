#include "shared/core/lector_lineas_bloques.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "shared/core/codigos.h"
#include "shared/core/error.h"

namespace uf {

namespace {

// The first CR, LF or NUL in [p, fin), or fin. Lines are short (tens of bytes), so the three
// bytes are looked for together, 32 and then 16 at a time, rather than with a memchr each.
const char* BuscaCorte(const char* p, const char* fin) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
  auto marcas = [&](const char* x) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x));
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, nul))));
  };
  for (; fin - p >= 32; p += 32) {
    const unsigned m = marcas(p) | (marcas(p + 16) << 16);
    if (m != 0) return p + __builtin_ctz(m);
  }
  if (fin - p >= 16) {
    if (const unsigned m = marcas(p)) return p + __builtin_ctz(m);
    p += 16;
  }
#endif
  while (p < fin && *p != '\r' && *p != '\n' && *p != '\0') ++p;
  return p;
}

}  // namespace

LectorLineasBloques::LectorLineasBloques(const std::string& ruta, size_t bloque, uint64_t desde)
    : ruta_(ruta), bloque_(bloque == 0 ? 1 : bloque), inicio_(desde) {
  fd_ = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw ErrorSistema(Formatea("Cannot open file %s", RutaEnTexto(ruta_)));
  if (desde && ::lseek(fd_, static_cast<off_t>(desde), SEEK_SET) < 0) {
    ::close(fd_);
    throw ErrorSistema(Formatea("Cannot open file %s", RutaEnTexto(ruta_)));
  }
#ifdef POSIX_FADV_SEQUENTIAL
  ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

LectorLineasBloques LectorLineasBloques::DeTexto(std::string_view texto) {
  LectorLineasBloques lector;
  lector.p_ = lector.q_ = texto.data();
  lector.e_ = texto.data() + texto.size();
  lector.agotado_ = true;
  return lector;
}

LectorLineasBloques::~LectorLineasBloques() {
  if (fd_ >= 0) ::close(fd_);
}

LectorLineasBloques::LectorLineasBloques(LectorLineasBloques&& otro) noexcept
    : ruta_(std::move(otro.ruta_)),
      fd_(otro.fd_),
      bloque_(otro.bloque_),
      buffer_(std::move(otro.buffer_)),  // a moved vector keeps its bytes where they were
      p_(otro.p_),
      q_(otro.q_),
      e_(otro.e_),
      inicio_(otro.inicio_),
      agotado_(otro.agotado_),
      saltaLF_(otro.saltaLF_) {
  otro.fd_ = -1;
  otro.p_ = otro.q_ = otro.e_ = nullptr;
  otro.agotado_ = true;
}

void LectorLineasBloques::Rellena() {
  const size_t pendiente = e_ - p_, buscado = q_ - p_;
  if (buffer_.size() < pendiente + bloque_) {
    // Only a line longer than the block makes the buffer grow, doubling so that a very long
    // line is copied a few times, not once a block; keep what is pending.
    std::vector<char> nuevo(std::max(pendiente + bloque_, 2 * buffer_.size()));
    if (pendiente) std::memcpy(nuevo.data(), p_, pendiente);
    buffer_.swap(nuevo);
  } else if (pendiente && p_ != buffer_.data()) {
    std::memmove(buffer_.data(), p_, pendiente);
  }
  ssize_t n;
  do n = ::read(fd_, buffer_.data() + pendiente, bloque_);
  while (n < 0 && errno == EINTR);
  if (n < 0) throw ErrorSistema(Formatea("Cannot open file %s", RutaEnTexto(ruta_)));
  p_ = buffer_.data();
  q_ = p_ + buscado;
  e_ = p_ + pendiente + n;
  if (n == 0) {
    agotado_ = true;
    ::close(fd_);
    fd_ = -1;
  }
}

bool LectorLineasBloques::Siguiente(Linea& linea) {
  for (;;) {
    if (saltaLF_) {
      // The previous line ended in a CR that was the last byte at hand: a LF opening the next
      // bytes belongs to it.
      if (p_ == e_ && !agotado_) {
        Rellena();
        continue;
      }
      saltaLF_ = false;
      if (p_ < e_ && *p_ == '\n') {
        ++p_;
        ++inicio_;
        q_ = p_;
      }
    }
    const char* s = BuscaCorte(q_, e_);
    if (s < e_) {
      linea.texto = std::string_view(p_, s - p_);
      linea.inicio = inicio_;
      if (*s == '\0') {
        const bool hay = s > p_;
        inicio_ += s - p_;
        p_ = q_ = e_ = s;
        agotado_ = true;
        return hay;
      }
      const char* sig = s + 1;
      if (*s == '\r') {
        if (sig < e_) {
          if (*sig == '\n') ++sig;
        } else if (!agotado_) {
          saltaLF_ = true;
        }
      }
      inicio_ += sig - p_;
      p_ = q_ = sig;
      return true;
    }
    if (agotado_) {
      if (p_ == e_) return false;
      linea.texto = std::string_view(p_, e_ - p_);
      linea.inicio = inicio_;
      inicio_ += e_ - p_;
      p_ = q_ = e_;
      return true;
    }
    q_ = e_;
    Rellena();
  }
}

}  // namespace uf
