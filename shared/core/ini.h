#pragma once
// A private-profile settings file: "[Section]" headers and "Key=Value" lines, sections and keys
// compared ignoring ASCII letter case. Changes touch only the lines they concern: every other
// section, key, comment and blank line is written back byte for byte. Lines end in CRLF. A file
// that starts with a UTF-8 byte-order mark keeps it, and its first line is read without it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace uf {

class ArchivoIni {
 public:
  // Reads "ruta"; a missing or unreadable file reads as empty (an unreadable one is not saved over).
  explicit ArchivoIni(std::string ruta);

  const std::string& Ruta() const { return ruta_; }

  // The value as written after "=", with blanks trimmed at both ends; "defecto" when absent.
  std::string LeeTexto(const std::string& seccion, const std::string& clave,
                       const std::string& defecto = "") const;
  std::vector<std::string> Claves(const std::string& seccion) const;
  // Every "key=value" line of the section, in order, keys and values trimmed as LeeTexto does (a
  // key written twice comes twice: LeeTexto takes the first). One pass over the file.
  std::vector<std::pair<std::string, std::string>> Seccion(const std::string& seccion) const;
  bool ExisteSeccion(const std::string& seccion) const;

  // Replaces the key's value in place, or appends the key at the end of its section (the section
  // at the end of the file when it is new).
  void EscribeTexto(const std::string& seccion, const std::string& clave, const std::string& valor);

  // Removes the section header and every line up to the next header.
  void BorraSeccion(const std::string& seccion);

  // Removes every copy of the section and appends it anew at the end of the file with "claves"
  // in order. One pass over the file, whatever the number of keys.
  void ReemplazaSeccion(const std::string& seccion,
                        const std::vector<std::pair<std::string, std::string>>& claves);

  // Writes the file through a temporary name; fails with "Unable to write to <ruta>".
  void Guarda() const;

  // The text as Guarda writes it.
  std::string Texto() const;

 private:
  struct Linea {
    std::string texto;
  };
  std::optional<size_t> Cabecera(const std::string& seccion) const;
  size_t FinSeccion(size_t cabecera) const;
  std::optional<size_t> LineaClave(size_t cabecera, const std::string& clave) const;

  std::string ruta_;
  bool ilegible_ = false;
  bool bom_ = false;  // the file started with a UTF-8 byte-order mark
  std::vector<Linea> lineas_;
};

}  // namespace uf
