#pragma once
// The FAN line list: a FAN file held as its lines, byte for byte, one segment per line.
//
// Reading: the bytes are cut by the project's one line reader (shared/core/lector_lineas_bloques.h):
// CR, LF or CRLF end a line; LF followed by CR is two breaks and so yields an empty line between
// them; a last line without a break is still a line; a NUL byte ends the text.
// Writing: every line followed by CRLF, the last one included.
//
// The lines are views into one buffer the list owns, so a million-line file costs one copy of
// its bytes plus 16 bytes a line. The window holds one; the command-line tools read the file as
// they go (fichero_fan.h).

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
  std::vector<std::string_view> lineas_;
};

}  // namespace fan
