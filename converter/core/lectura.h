#pragma once
// Reading a listing file into memory in one piece, and cutting its text into lines.

#include <memory>
#include <string>
#include <string_view>

namespace conv {

// The bytes of a file and their owner: "texto" lives as long as "dueno" does.
struct BytesFichero {
  std::shared_ptr<const void> dueno;
  std::string_view texto;
};

// The whole file at "ruta". Throws uf::ErrorSistema("Cannot open file <ruta>") when it cannot be
// opened or read. The bytes are a private copy: changing the file afterwards changes nothing.
BytesFichero LeeBytes(const std::string& ruta);

// The text of a listing's content that is cut into lines: without the first 8 bytes unless the
// content is shorter than 20 bytes.
std::string_view TextoListado(std::string_view contenido);

// Cuts a text into lines: a line ends at CR LF, a lone CR or a lone LF; a last line without an
// end still counts, and a final line break adds no empty line. A NUL byte ends the text: nothing
// after it is read. Each line is a view into the text.
class CortadorLineas {
 public:
  explicit CortadorLineas(std::string_view texto);
  // The next line into "linea"; false at the end of the text.
  bool Siguiente(std::string_view& linea);

 private:
  std::string_view texto_;
  size_t i_ = 0;  // start of the next line
};

}  // namespace conv
