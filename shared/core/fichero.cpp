#include "shared/core/fichero.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "shared/core/codigos.h"
#include "shared/core/error.h"

namespace uf {

std::string Formatea(const std::string& plantilla, const std::string& valor) {
  std::string out = plantilla;
  const size_t p = out.find("%s");
  if (p != std::string::npos) out.replace(p, 2, valor);
  return out;
}

bool ExisteFichero(const std::string& ruta) {
  struct stat st;
  return !ruta.empty() && ::stat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string LeeFichero(const std::string& ruta) {
  std::FILE* f = ExisteFichero(ruta) ? std::fopen(ruta.c_str(), "rb") : nullptr;
  if (!f) throw ErrorSistema(Formatea("Cannot open file %s", uf::RutaEnTexto(ruta)));
  std::string datos;
  struct stat st;
  if (::fstat(fileno(f), &st) == 0 && st.st_size > 0) datos.reserve(static_cast<size_t>(st.st_size));
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) datos.append(buf, n);
  const bool error = std::ferror(f);
  std::fclose(f);
  if (error) throw ErrorSistema(Formatea("Cannot open file %s", uf::RutaEnTexto(ruta)));
  return datos;
}

EscritorAtomico::EscritorAtomico(std::string ruta) : ruta_(std::move(ruta)) {
  std::string plantilla = ruta_ + ".XXXXXX";
  const int fd = ::mkstemp(plantilla.data());
  if (fd < 0) throw ErrorSistema(Formatea("Cannot create file %s", uf::RutaEnTexto(ruta_)));
  ::fchmod(
      fd, 0644 & ~[] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
      }());
  temporal_ = plantilla;
  f_ = ::fdopen(fd, "wb");
  if (!f_) {
    ::close(fd);
    ::unlink(temporal_.c_str());
    throw ErrorSistema(Formatea("Cannot create file %s", uf::RutaEnTexto(ruta_)));
  }
  buffer_ = std::make_unique<char[]>(kBufferEscritor);
  std::setvbuf(f_, buffer_.get(), _IOFBF, kBufferEscritor);
}

EscritorAtomico::~EscritorAtomico() {
  if (f_) {
    std::fclose(f_);
    ::unlink(temporal_.c_str());
  }
}

void EscritorAtomico::Escribe(std::string_view datos) {
  if (!fallo_ && !datos.empty() && std::fwrite(datos.data(), 1, datos.size(), f_) != datos.size())
    fallo_ = true;
}

void EscritorAtomico::Confirma() {
  if (!f_) return;
  // No fsync: the rename guards against a failing program, which is what the callers need.
  bool ok = !fallo_ && std::fflush(f_) == 0;
  ok = std::fclose(f_) == 0 && ok;
  f_ = nullptr;
  if (ok) ok = ::rename(temporal_.c_str(), ruta_.c_str()) == 0;
  if (!ok) {
    ::unlink(temporal_.c_str());
    throw ErrorSistema(Formatea("Cannot create file %s", uf::RutaEnTexto(ruta_)));
  }
}

void EscribeFichero(const std::string& ruta, std::string_view contenido) {
  EscritorAtomico e(ruta);
  e.Escribe(contenido);
  e.Confirma();
}

std::string CarpetaDe(const std::string& ruta) {
  const size_t p = ruta.rfind('/');
  return p == std::string::npos ? std::string() : ruta.substr(0, p + 1);
}

std::string CarpetaEjecutable() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  return CarpetaDe(std::string(buf, static_cast<size_t>(n)));
}

}  // namespace uf
