#include "shared/core/fichero.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "shared/core/codigos.h"
#include "shared/core/error.h"
#include "shared/core/temporales.h"

namespace uf {

std::string Formatea(const std::string& plantilla, const std::string& valor) {
  std::string out = plantilla;
  const size_t p = out.find("%s");
  if (p != std::string::npos) out.replace(p, 2, valor);
  return out;
}

LlamadasEscritura& LlamadasDeEscritura() {
  static LlamadasEscritura llamadas{::write, ::rename};
  return llamadas;
}

namespace {

ErrorSistema NoSeCrea(const std::string& ruta) {
  return ErrorSistema(Formatea("Cannot create file %s", uf::RutaEnTexto(ruta)));
}

bool EscribeTodo(int fd, std::string_view datos) {
  while (!datos.empty()) {
    const ssize_t n = LlamadasDeEscritura().escribe(fd, datos.data(), datos.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    datos.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// "/d/.98CDEFGH.FAN.tmp." for "/d/98CDEFGH.FAN": six characters more make a temporary name.
std::string PrefijoTemporal(const std::string& ruta) {
  const std::string carpeta = CarpetaDe(ruta);
  return carpeta + "." + ruta.substr(carpeta.size()) + ".tmp.";
}

bool MismoFichero(int fd, const std::string& ruta) {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && ::lstat(ruta.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// The permissions of a new file: 0644 without the process's umask. The umask is read once, the
// first time, since reading it means setting it, and a file created by another thread between
// the two calls would get no mask at all.
mode_t PermisosNuevoFichero() {
  static const mode_t permisos = [] {
    const mode_t m = ::umask(0);
    ::umask(m);
    return static_cast<mode_t>(0644 & ~m);
  }();
  return permisos;
}

// Waits for the lock. Where the file system has no locks the file stays unlocked, and a cleaner,
// unable to lock it either, leaves it alone.
void Bloquea(int fd) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

// Creates and locks a new temporary file for "ruta": its descriptor (open for writing), or -1.
int CreaTemporal(const std::string& ruta, std::string& temporal) {
  for (int intento = 0; intento < 100; ++intento) {
    std::string plantilla = PrefijoTemporal(ruta) + "XXXXXX";
    const int fd = ::mkostemp(plantilla.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    Bloquea(fd);
    // Another writer of the same target may have taken it for abandoned, between its creation
    // and the lock, and removed it: then it is made again.
    if (MismoFichero(fd, plantilla)) {
      temporal = std::move(plantilla);
      return fd;
    }
    ::close(fd);
  }
  return -1;
}

// Removes the temporary files of "ruta" that no live writer holds: those of a process that was
// killed or died before it could remove them.
void BorraAbandonados(const std::string& ruta) {
  const std::string carpeta = CarpetaDe(ruta);
  const std::string prefijo = PrefijoTemporal(ruta).substr(carpeta.size());
  DIR* d = ::opendir(carpeta.empty() ? "." : carpeta.c_str());
  if (!d) return;
  std::vector<std::string> abandonados;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view nombre = e->d_name;
    if (nombre.size() == prefijo.size() + 6 && nombre.starts_with(prefijo))
      abandonados.push_back(carpeta + std::string(nombre));
  }
  ::closedir(d);
  for (const std::string& f : abandonados) {
    const int fd = ::open(f.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        MismoFichero(fd, f))
      ::unlink(f.c_str());
    ::close(fd);
  }
}

// The previous content of a target while several files are confirmed together: a second name
// for it (a hard link, or a copy where the file system has none), locked like a temporary file;
// "ruta" empty when the target did not exist.
struct Respaldo {
  std::string ruta;
  int fd = -1;

  void Libera() {
    if (!ruta.empty()) ::unlink(ruta.c_str());
    ruta.clear();
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

std::string SeisAlAzar() {
  static constexpr char kLetras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 azar{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
  std::string s(6, ' ');
  for (char& c : s) c = kLetras[azar() % (sizeof kLetras - 1)];
  return s;
}

bool Respalda(const std::string& ruta, Respaldo& r) {
  for (int intento = 0; intento < 100; ++intento) {
    const std::string nombre = PrefijoTemporal(ruta) + SeisAlAzar();
    if (::link(ruta.c_str(), nombre.c_str()) != 0) {
      if (errno == ENOENT) return true;  // nothing to keep
      if (errno == EEXIST) continue;
      break;  // no hard links here: a copy
    }
    const int fd = ::open(nombre.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {  // a symbolic link: kept as it is, and no cleaner opens it either
      r.ruta = nombre;
      return true;
    }
    Bloquea(fd);
    if (MismoFichero(fd, nombre)) {
      r = {nombre, fd};
      return true;
    }
    ::close(fd);
  }
  std::string contenido;
  try {
    contenido = LeeFichero(ruta);
  } catch (const ErrorSistema&) {
    return false;
  }
  r.fd = CreaTemporal(ruta, r.ruta);
  if (r.fd < 0) return false;
  if (!EscribeTodo(r.fd, contenido)) {
    r.Libera();
    return false;
  }
  return true;
}

}  // namespace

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

namespace {

// The temporary file every writer of "ruta" starts with: those left by dead writers removed, a new
// one created, locked, registered for Ctrl+C and given a new file's permissions. Its descriptor.
int NuevoTemporal(const std::string& ruta, std::string& temporal) {
  BorraAbandonados(ruta);
  // The signals that remove the registered temporaries wait while the file is created and
  // registered: one arriving between the two would leave it behind.
  sigset_t senales, antes;
  sigemptyset(&senales);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&senales, s);
  pthread_sigmask(SIG_BLOCK, &senales, &antes);
  const int fd = CreaTemporal(ruta, temporal);
  if (fd >= 0) RegistraTemporal(temporal);
  pthread_sigmask(SIG_SETMASK, &antes, nullptr);
  if (fd < 0) throw NoSeCrea(ruta);
  ::fchmod(fd, PermisosNuevoFichero());
  return fd;
}

}  // namespace

EscritorAtomico::EscritorAtomico(std::string ruta) : ruta_(std::move(ruta)) {
  fd_ = NuevoTemporal(ruta_, temporal_);
  // The lock lives with the open file, so this copy keeps it after the file is closed for the
  // last check of the writes, until the rename.
  bloqueo_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (bloqueo_ < 0) {
    Descarta();
    throw NoSeCrea(ruta_);
  }
}

EscritorAtomico::~EscritorAtomico() { Descarta(); }

void EscritorAtomico::Descarta() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporal_.empty()) {
    ::unlink(temporal_.c_str());
    OlvidaTemporal(temporal_);
  }
  temporal_.clear();
  if (bloqueo_ >= 0) ::close(bloqueo_);
  bloqueo_ = -1;
}

void EscritorAtomico::Vacia() {
  if (!fallo_ && !buffer_.empty() && !EscribeTodo(fd_, buffer_)) fallo_ = true;
  buffer_.clear();
}

void EscritorAtomico::Escribe(std::string_view datos) {
  if (fallo_ || datos.empty() || fd_ < 0) return;
  if (buffer_.size() + datos.size() > kBufferEscritor) {
    Vacia();
    if (datos.size() >= kBufferEscritor) {
      if (!fallo_ && !EscribeTodo(fd_, datos)) fallo_ = true;
      return;
    }
  }
  if (buffer_.capacity() < kBufferEscritor) buffer_.reserve(kBufferEscritor);
  buffer_.append(datos);
}

bool EscritorAtomico::Termina() {
  Vacia();
  // No fsync: the rename guards against a failing program, which is what the callers need.
  const bool ok = ::close(fd_) == 0 && !fallo_;
  fd_ = -1;
  return ok;
}

TemporalConNombre::TemporalConNombre(std::string ruta)
    : ruta_(std::move(ruta)), bloqueo_(NuevoTemporal(ruta_, temporal_)) {}

TemporalConNombre::~TemporalConNombre() {
  if (!temporal_.empty()) {
    ::unlink(temporal_.c_str());
    OlvidaTemporal(temporal_);
  }
  if (bloqueo_ >= 0) ::close(bloqueo_);
}

void TemporalConNombre::Confirma() {
  if (LlamadasDeEscritura().renombra(temporal_.c_str(), ruta_.c_str()) != 0) throw NoSeCrea(ruta_);
  OlvidaTemporal(temporal_);
  temporal_.clear();
  ::close(bloqueo_);
  bloqueo_ = -1;
}

void EscritorAtomico::Confirma() { ConfirmaJuntos({this}); }

void EscritorAtomico::ConfirmaJuntos(std::initializer_list<EscritorAtomico*> escritores) {
  std::vector<EscritorAtomico*> es;
  for (EscritorAtomico* e : escritores)
    if (e->fd_ >= 0) es.push_back(e);
  auto abandona = [&](const std::string& ruta, std::vector<Respaldo>& respaldos) {
    for (EscritorAtomico* e : es) e->Descarta();
    for (Respaldo& r : respaldos) r.Libera();
    return NoSeCrea(ruta);
  };
  std::vector<Respaldo> respaldos(es.size());
  const EscritorAtomico* fallido = nullptr;
  for (EscritorAtomico* e : es)
    if (!e->Termina() && !fallido) fallido = e;
  if (fallido) throw abandona(fallido->ruta_, respaldos);
  // Only the files renamed before another may need their old content back.
  for (size_t i = 0; i + 1 < es.size(); ++i)
    if (!Respalda(es[i]->ruta_, respaldos[i])) throw abandona(es[i]->ruta_, respaldos);
  const auto renombra = LlamadasDeEscritura().renombra;
  for (size_t i = 0; i < es.size(); ++i) {
    if (renombra(es[i]->temporal_.c_str(), es[i]->ruta_.c_str()) == 0) {
      OlvidaTemporal(es[i]->temporal_);
      es[i]->temporal_.clear();
      continue;
    }
    for (size_t j = i; j-- > 0;) {
      if (respaldos[j].ruta.empty()) {
        ::unlink(es[j]->ruta_.c_str());
      } else if (renombra(respaldos[j].ruta.c_str(), es[j]->ruta_.c_str()) == 0) {
        respaldos[j].ruta.clear();
      }
    }
    throw abandona(es[i]->ruta_, respaldos);
  }
  for (Respaldo& r : respaldos) r.Libera();
  for (EscritorAtomico* e : es) e->Descarta();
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
