#pragma once
// Reading a listing file into memory in one piece, and where its text starts.

#include <cstdint>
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
// Where that text starts in a listing of "tamano" bytes: 8 or 0.
uint64_t InicioTexto(uint64_t tamano);

}  // namespace conv
