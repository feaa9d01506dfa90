#include "fantool/core/fichero_fan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "shared/core/codigos.h"
#include "shared/core/error.h"

namespace fan {

namespace {

[[noreturn]] void NoSeLee(const std::string& ruta) {
  throw uf::ErrorSistema(uf::Formatea("Cannot open file %s", uf::RutaEnTexto(ruta)));
}

}  // namespace

FicheroFAN::FicheroFAN(std::string ruta) : ruta_(std::move(ruta)) {
  fd_ = ::open(ruta_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) NoSeLee(ruta_);
  struct stat st;
  if (::fstat(fd_, &st) == 0) tamano_ = static_cast<uint64_t>(st.st_size);
}

FicheroFAN::~FicheroFAN() { ::close(fd_); }

std::string_view FicheroFAN::Relee(uint64_t inicio, size_t maximo, std::string& buffer) const {
  // Lines are short: a first read of 128 bytes nearly always holds the whole line or the part
  // wanted; a longer line is read on in growing steps. The line ends as a pass cuts it.
  size_t leidos = 0, tramo = 128;
  buffer.clear();
  for (;;) {
    const size_t pedir = std::min(tramo, maximo - leidos);
    buffer.resize(leidos + pedir);
    ssize_t n;
    do n = ::pread(fd_, buffer.data() + leidos, pedir, static_cast<off_t>(inicio + leidos));
    while (n < 0 && errno == EINTR);
    if (n < 0) NoSeLee(ruta_);
    const char* p = buffer.data() + leidos;
    for (ssize_t k = 0; k < n; ++k)
      if (p[k] == '\r' || p[k] == '\n' || p[k] == '\0') return std::string_view(buffer.data(), leidos + k);
    leidos += static_cast<size_t>(n);
    if (n == 0 || leidos == maximo) return std::string_view(buffer.data(), leidos);
    tramo *= 2;
  }
}

}  // namespace fan
