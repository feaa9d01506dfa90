#include "shared/core/lector_lineas_bloques.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "shared/core/codigos.h"
#include "shared/core/error.h"

namespace uf {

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

LectorLineasBloques LectorLineasBloques::DeDescriptor(int fd, const std::string& ruta, size_t bloque) {
  LectorLineasBloques lector;
  lector.ruta_ = ruta;
  lector.fd_ = fd;
  lector.bloque_ = bloque == 0 ? 1 : bloque;
  lector.propio_ = false;
  return lector;
}

LectorLineasBloques::~LectorLineasBloques() {
  if (fd_ >= 0 && propio_) ::close(fd_);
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
      saltaLF_(otro.saltaLF_),
      propio_(otro.propio_),
      leido_(otro.leido_) {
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
  do
    n = propio_ ? ::read(fd_, buffer_.data() + pendiente, bloque_)
                : ::pread(fd_, buffer_.data() + pendiente, bloque_, static_cast<off_t>(leido_));
  while (n < 0 && errno == EINTR);
  if (n < 0) throw ErrorSistema(Formatea("Cannot open file %s", RutaEnTexto(ruta_)));
  leido_ += static_cast<uint64_t>(n);
  p_ = buffer_.data();
  q_ = p_ + buscado;
  e_ = p_ + pendiente + n;
  if (n == 0) {
    agotado_ = true;
    if (propio_) ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace uf
