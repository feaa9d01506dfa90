#include "converter/core/lectura.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shared/core/codigos.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"

namespace conv {

namespace {

// Contents shorter than this are read from their first byte; longer ones lose their first
// kPrefijoImpresora bytes (the print spooler's prefix).
constexpr size_t kMinimoConPrefijo = 20;
constexpr size_t kPrefijoImpresora = 8;

[[noreturn]] void NoSePuedeAbrir(const std::string& ruta) {
  throw uf::ErrorSistema(uf::Formatea("Cannot open file %s", uf::RutaEnTexto(ruta)));
}

// Closes a descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() { ::close(fd); }
};

BytesFichero DesdeTexto(std::string texto) {
  auto dueno = std::make_shared<const std::string>(std::move(texto));
  const std::string_view vista = *dueno;
  return {std::move(dueno), vista};
}

}  // namespace

BytesFichero LeeBytes(const std::string& ruta) {
  // Non-blocking, so that a pipe given as a listing is refused instead of waited on.
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) NoSePuedeAbrir(ruta);
  const Descriptor d{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) NoSePuedeAbrir(ruta);
  // Files that tell no size (those of /proc, say) are read the plain way.
  if (st.st_size <= 0) return DesdeTexto(uf::LeeFichero(ruta));

  // One anonymous mapping, populated at once and read straight into: no second copy, and no page
  // fault every 4 KB of a file of hundreds of megabytes.
  const size_t capacidad = static_cast<size_t>(st.st_size) + 1;
  void* memoria =
      ::mmap(nullptr, capacidad, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (memoria == MAP_FAILED) return DesdeTexto(uf::LeeFichero(ruta));
  std::shared_ptr<void> dueno(memoria, [capacidad](void* m) { ::munmap(m, capacidad); });

  char* const base = static_cast<char*>(memoria);
  size_t leidos = 0;
  while (leidos < capacidad) {
    const ssize_t n = ::read(fd, base + leidos, capacidad - leidos);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) NoSePuedeAbrir(ruta);
    if (n == 0) break;
    leidos += static_cast<size_t>(n);
  }
  // The file grew while it was being read: read it again the plain way.
  if (leidos == capacidad) return DesdeTexto(uf::LeeFichero(ruta));
  return {std::move(dueno), std::string_view(base, leidos)};
}

uint64_t InicioTexto(uint64_t tamano) { return tamano >= kMinimoConPrefijo ? kPrefijoImpresora : 0; }

std::string_view TextoListado(std::string_view contenido) {
  return contenido.substr(static_cast<size_t>(InicioTexto(contenido.size())));
}

}  // namespace conv
