/*
 * Reads an INI file into a list of lines kept as written, answers lookups by scanning that list,
 * and edits it in place. Section and key names compare ignoring ASCII case, and lookups use the
 * first matching header and the first matching key under it. Nothing reaches disk until Guarda,
 * which writes the whole list back through EscribeFichero, with the byte-order mark it was read
 * with. A file that exists but could not be read is never saved.
 */
#include "shared/core/ini.h"

#include <algorithm>
#include <filesystem>

#include "shared/core/codigos.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/core/recorte.h"

namespace uf {

namespace {

std::string_view Recorta(std::string_view s) { return uf::Recorta(s, uf::kEspacioYTabulador); }

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> NombreSeccion(std::string_view linea) {
  const std::string_view t = Recorta(linea);
  if (t.size() < 2 || t.front() != '[') return std::nullopt;
  const size_t cierre = t.find(']');
  if (cierre == std::string_view::npos) return std::nullopt;
  // For "  [ Datos ] ;x" the trimmed text is "[ Datos ] ;x", "cierre" is 8, substr(1, 7) is "
  // Datos " and the name "Datos"; whatever follows "]" is ignored.
  return Recorta(t.substr(1, cierre - 1));
}

// The key of a "key=value" line, or nullopt (comments, blanks, lines without "=").
std::optional<std::string_view> NombreClave(std::string_view linea) {
  const std::string_view t = Recorta(linea);
  if (t.empty() || t.front() == ';') return std::nullopt;
  const size_t igual = t.find('=');
  if (igual == std::string_view::npos) return std::nullopt;
  // The key ends at the first "=", so "a = b=c" has the key "a".
  return Recorta(t.substr(0, igual));
}

}  // namespace

ArchivoIni::ArchivoIni(std::string ruta) : ruta_(std::move(ruta)) {
  std::string texto;
  try {
    texto = LeeFichero(ruta_);
  } catch (const ErrorSistema&) {
    // A missing file reads as empty. One that exists but cannot be read also reads as empty, but
    // is never written over: that would lose every section this object could not see.
    std::error_code ec;
    ilegible_ = std::filesystem::exists(ruta_, ec);
    return;
  }
  // A byte-order mark would make the first header "\xEF\xBB\xBF[Section]", hiding that section.
  size_t i = 0;
  if (texto.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    bom_ = true;
    i = 3;
  }
  while (i < texto.size()) {
    // Accepts "\n", "\r\n" or a lone "\r" as a line break; a break at the very end adds no empty
    // last line, since the loop stops when "i" reaches the size.
    size_t fin = texto.find_first_of("\r\n", i);
    if (fin == std::string::npos) fin = texto.size();
    lineas_.push_back({texto.substr(i, fin - i)});
    // Skips the "\n" of a "\r\n" pair, so that a pair makes one break and not an empty line
    // between two.
    if (fin < texto.size() && texto[fin] == '\r' && fin + 1 < texto.size() && texto[fin + 1] == '\n') ++fin;
    i = fin + 1;
  }
}

std::optional<size_t> ArchivoIni::Cabecera(const std::string& seccion) const {
  for (size_t i = 0; i < lineas_.size(); ++i) {
    const auto nombre = NombreSeccion(lineas_[i].texto);
    if (nombre && uf::IgualSinCasoAscii(*nombre, seccion)) return i;
  }
  return std::nullopt;
}

size_t ArchivoIni::FinSeccion(size_t cabecera) const {
  size_t i = cabecera + 1;
  while (i < lineas_.size() && !NombreSeccion(lineas_[i].texto)) ++i;
  return i;
}

std::optional<size_t> ArchivoIni::LineaClave(size_t cabecera, const std::string& clave) const {
  const size_t fin = FinSeccion(cabecera);
  for (size_t i = cabecera + 1; i < fin; ++i) {
    const auto nombre = NombreClave(lineas_[i].texto);
    if (nombre && uf::IgualSinCasoAscii(*nombre, clave)) return i;
  }
  return std::nullopt;
}

std::string ArchivoIni::LeeTexto(const std::string& seccion, const std::string& clave,
                                 const std::string& defecto) const {
  const auto cab = Cabecera(seccion);
  if (!cab) return defecto;
  const auto linea = LineaClave(*cab, clave);
  if (!linea) return defecto;
  const std::string& t = lineas_[*linea].texto;
  // The value is everything after the first "=", trimmed: "k = a=b" reads "a=b".
  return std::string(Recorta(std::string_view(t).substr(t.find('=') + 1)));
}

std::vector<std::string> ArchivoIni::Claves(const std::string& seccion) const {
  std::vector<std::string> claves;
  const auto cab = Cabecera(seccion);
  if (!cab) return claves;
  const size_t fin = FinSeccion(*cab);
  for (size_t i = *cab + 1; i < fin; ++i)
    if (const auto nombre = NombreClave(lineas_[i].texto)) claves.emplace_back(*nombre);
  return claves;
}

std::vector<std::pair<std::string, std::string>> ArchivoIni::Seccion(const std::string& seccion) const {
  std::vector<std::pair<std::string, std::string>> claves;
  const auto cab = Cabecera(seccion);
  if (!cab) return claves;
  for (size_t i = *cab + 1; i < lineas_.size() && !NombreSeccion(lineas_[i].texto); ++i) {
    const std::string_view t = lineas_[i].texto;
    if (const auto nombre = NombreClave(t)) claves.emplace_back(*nombre, Recorta(t.substr(t.find('=') + 1)));
  }
  return claves;
}

bool ArchivoIni::ExisteSeccion(const std::string& seccion) const { return Cabecera(seccion).has_value(); }

void ArchivoIni::EscribeTexto(const std::string& seccion, const std::string& clave,
                              const std::string& valor) {
  const std::string nueva = clave + "=" + valor;
  auto cab = Cabecera(seccion);
  if (!cab) {
    // A new section goes at the end of the file, header and key together.
    lineas_.push_back({"[" + seccion + "]"});
    lineas_.push_back({nueva});
    return;
  }
  if (const auto linea = LineaClave(*cab, clave)) {
    lineas_[*linea].texto = nueva;
    return;
  }
  // After the section's last non-blank line, so a blank line separating sections stays last.
  size_t pos = FinSeccion(*cab);
  while (pos > *cab + 1 && Recorta(lineas_[pos - 1].texto).empty()) --pos;
  // With the lines "[S]", "a=1", "" and "[T]", FinSeccion gives 3, the loop backs "pos" up to 2,
  // and the key lands before the blank line.
  lineas_.insert(lineas_.begin() + pos, {nueva});
}

void ArchivoIni::BorraSeccion(const std::string& seccion) {
  const auto cab = Cabecera(seccion);
  if (!cab) return;
  // Removes the header and everything up to the next header, comments and blank lines included;
  // only the first section of that name.
  lineas_.erase(lineas_.begin() + *cab, lineas_.begin() + FinSeccion(*cab));
}

void ArchivoIni::ReemplazaSeccion(const std::string& seccion,
                                  const std::vector<std::pair<std::string, std::string>>& claves) {
  std::vector<Linea> quedan;
  quedan.reserve(lineas_.size() + claves.size() + 1);
  bool dentro = false;
  for (auto& l : lineas_) {
    // Every section of this name, in any case, is dropped with its comments and blanks, and one
    // section is appended at the end under the name as passed.
    if (const auto nombre = NombreSeccion(l.texto)) dentro = uf::IgualSinCasoAscii(*nombre, seccion);
    if (!dentro) quedan.push_back(std::move(l));
  }
  quedan.push_back({"[" + seccion + "]"});
  for (const auto& [clave, valor] : claves) quedan.push_back({clave + "=" + valor});
  lineas_ = std::move(quedan);
}

std::string ArchivoIni::Texto() const {
  std::string out;
  if (bom_) out += "\xEF\xBB\xBF";
  for (const auto& l : lineas_) {
    out += l.texto;
    // Every line, the last included, ends in "\r\n", whatever breaks the file had when read.
    out += "\r\n";
  }
  return out;
}

void ArchivoIni::Guarda() const {
  // Checked before any write, so an unreadable file is never replaced by the little this object
  // saw.
  if (ilegible_) throw ErrorSistema(Formatea("Unable to write to %s", uf::RutaEnTexto(ruta_)));
  try {
    EscribeFichero(ruta_, Texto());
  } catch (const ErrorSistema&) {
    throw ErrorSistema(Formatea("Unable to write to %s", uf::RutaEnTexto(ruta_)));
  }
}

}  // namespace uf
