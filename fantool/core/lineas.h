#pragma once
// The FAN line list: a FAN file held as its lines, byte for byte, one segment per line.
//
// Reading: the file is cut at CR, LF or CRLF (one break each); LF followed by CR is two breaks
// and so yields an empty line between them. A last line without a break is still a line; a
// break at the very end adds none. A NUL byte ends the text.
// Writing: every line followed by CRLF, the last one included.
//
// The lines are views into one buffer the list owns, so a million-line file costs one copy of
// its bytes plus 16 bytes a line.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fan {

class ListaFAN {
 public:
  ListaFAN() = default;
  ListaFAN(const ListaFAN& otra) { *this = otra; }
  ListaFAN& operator=(const ListaFAN& otra);
  // Moving keeps the lines valid also when the bytes sit in the string's own small buffer.
  ListaFAN(ListaFAN&& otra) noexcept { *this = std::move(otra); }
  ListaFAN& operator=(ListaFAN&& otra) noexcept;

  // Cuts "datos" into lines as described above.
  static ListaFAN DesdeBytes(std::string datos);
  // Reads a whole file; throws uf::ErrorSistema when it cannot be read.
  static ListaFAN DesdeFichero(const std::string& ruta);
  // Maps the file read-only instead of copying it: several times faster on a large file, for a
  // process that is done with the list in moments (the command-line tools). The file must not be
  // truncated while the list lives. Falls back to DesdeFichero when the file cannot be mapped.
  static ListaFAN ProyectaFichero(const std::string& ruta);
  // A list of owned lines (the check's report, test fixtures).
  static ListaFAN DesdeLineas(const std::vector<std::string>& lineas);

  size_t size() const { return lineas_.size(); }
  bool empty() const { return lineas_.empty(); }
  std::string_view operator[](size_t i) const { return lineas_[i]; }
  auto begin() const { return lineas_.begin(); }
  auto end() const { return lineas_.end(); }

  // Every line followed by CRLF.
  std::string Texto() const;
  // Writes Texto() atomically; throws uf::ErrorSistema("Cannot create file <ruta>").
  void Guarda(const std::string& ruta) const;

 private:
  // Cuts [p, fin) into lineas_.
  void Corta(const char* p, const char* fin);

  std::string datos_;
  std::shared_ptr<const char> mapa_;  // when set, the lines point into this read-only mapping
  std::vector<std::string_view> lineas_;
};

// Every line followed by CRLF.
std::string UneLineas(const std::vector<std::string>& lineas);

}  // namespace fan
