#pragma once
// Whole-file reading and all-or-nothing writing. A file is written under a temporary name in its
// own folder and renamed over the target only once everything is on disk, so a failure never
// leaves a half-written file behind.
//
// Temporary names: "." + the target's file name + ".tmp." + six random characters, beside the
// target ("/d/.98CDEFGH.FAN.tmp.a1B2c3"). The writer holds an advisory lock (flock) on its
// temporary file while it lives; a temporary of the same target that nobody holds was left by a
// process that died, and the next writer of that target removes it.

#include <sys/types.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace uf {

// Whether a regular file (or a link to one) exists at "ruta".
bool ExisteFichero(const std::string& ruta);

// The whole file as bytes. Throws ErrorSistema("Cannot open file <ruta>") when it cannot be read.
std::string LeeFichero(const std::string& ruta);

// Writes "contenido" to "ruta" atomically. Throws ErrorSistema("Cannot create file <ruta>").
void EscribeFichero(const std::string& ruta, std::string_view contenido);

// Bytes each writer gathers before it hands them to the system.
inline constexpr size_t kBufferEscritor = 1 << 16;

// Streaming form of EscribeFichero for large outputs. Nothing appears at "ruta" until Confirma();
// destroying the writer before that removes the temporary file. Each writer has a buffer of its
// own, so any number of them may be written at the same time.
class EscritorAtomico {
 public:
  explicit EscritorAtomico(std::string ruta);  // throws "Cannot create file <ruta>"
  ~EscritorAtomico();
  EscritorAtomico(const EscritorAtomico&) = delete;
  EscritorAtomico& operator=(const EscritorAtomico&) = delete;

  void Escribe(std::string_view datos);
  void Confirma();  // throws "Cannot create file <ruta>" when any write or the rename failed

  // Confirms several files as one: every temporary is written and closed before the first rename,
  // and when a rename fails the files already renamed get their previous content back (or are
  // removed when there was none). Either every target holds its new content or every target is
  // as it was; throws "Cannot create file <ruta>" naming the file that failed. Writers already
  // confirmed are skipped.
  static void ConfirmaJuntos(std::initializer_list<EscritorAtomico*> escritores);

 private:
  bool Termina();   // writes out the buffer and closes the file; false when anything failed
  void Descarta();  // removes the temporary file
  void Vacia();

  std::string ruta_;
  std::string temporal_;
  int fd_ = -1;       // the temporary file, for writing
  int bloqueo_ = -1;  // a second descriptor that keeps the lock until the rename
  std::string buffer_;
  bool fallo_ = false;
};

// A temporary file beside "ruta", named and locked as EscritorAtomico's, for writers that open
// the file by its name themselves (a library that takes a file name). It is created empty with the
// permissions of a new file, removed on destruction unless Confirma() has renamed it over "ruta",
// and removed on Ctrl+C like every registered temporary.
class TemporalConNombre {
 public:
  explicit TemporalConNombre(std::string ruta);  // throws "Cannot create file <ruta>"
  ~TemporalConNombre();
  TemporalConNombre(const TemporalConNombre&) = delete;
  TemporalConNombre& operator=(const TemporalConNombre&) = delete;

  const std::string& Nombre() const { return temporal_; }
  void Confirma();  // throws "Cannot create file <ruta>" when the rename fails

 private:
  std::string ruta_;
  std::string temporal_;
  int bloqueo_ = -1;  // keeps the lock, so that no other writer takes the file for abandoned
};

// The folder part of a path: everything up to and including the last "/" (empty when none).
std::string CarpetaDe(const std::string& ruta);

// Folder of the running executable, with its trailing "/".
std::string CarpetaEjecutable();

// For tests only: the calls through which the writers write and rename, so that a test can make
// one of them fail as a full disk or a refused rename would. Nothing else changes them.
struct LlamadasEscritura {
  ssize_t (*escribe)(int fd, const void* datos, size_t n);
  int (*renombra)(const char* desde, const char* hasta);
};
LlamadasEscritura& LlamadasDeEscritura();

}  // namespace uf
