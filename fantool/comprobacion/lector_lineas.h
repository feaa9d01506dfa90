#pragma once
// A FAN file read block by block and handed over line by line, cut exactly as ListaFAN cuts a
// whole file (CR, LF or CRLF end a line; LF then CR is two breaks; a last line without a break
// still counts, a break at the very end adds none; a NUL byte ends the text). Memory stays at
// one block plus the longest line, whatever the size of the file.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fan {

class LectorLineas {
 public:
  // Opens "ruta"; throws uf::ErrorSistema("Cannot open file <ruta>").
  explicit LectorLineas(const std::string& ruta, size_t bloque = 1 << 20);
  ~LectorLineas();
  LectorLineas(const LectorLineas&) = delete;
  LectorLineas& operator=(const LectorLineas&) = delete;

  // Hands every line to "linea", in file order; a view is valid only during its call. Throws
  // "Cannot open file <ruta>" when reading fails. Reads the file once: a second call hands nothing.
  void Recorre(const std::function<void(std::string_view)>& linea);

 private:
  std::string ruta_;
  int fd_ = -1;
  size_t bloque_;
  std::vector<char> buffer_;
};

}  // namespace fan
