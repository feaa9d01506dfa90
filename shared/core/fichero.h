#pragma once
// Whole-file reading and all-or-nothing writing. A file is written under a temporary name in its
// own folder and renamed over the target only once everything is on disk, so a failure never
// leaves a half-written file behind.

#include <cstdio>
#include <memory>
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

 private:
  std::string ruta_;
  std::string temporal_;
  std::unique_ptr<char[]> buffer_;  // outlives f_, which writes through it
  std::FILE* f_ = nullptr;
  bool fallo_ = false;
};

// The folder part of a path: everything up to and including the last "/" (empty when none).
std::string CarpetaDe(const std::string& ruta);

// Folder of the running executable, with its trailing "/".
std::string CarpetaEjecutable();

}  // namespace uf
