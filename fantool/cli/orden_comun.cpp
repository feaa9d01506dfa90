/*
 * Shared plumbing for every command. Windows-1252 texts become UTF-8 console text. Opening a FAN
 * file turns a missing or unreadable file into a usage error. Ejecuta maps each kind of error to
 * its exit code and a line on stderr.
 */
#include "fantool/cli/orden_comun.h"

#include <new>

#include "shared/core/codigos.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"

namespace fan::cli {

std::string ParaConsola(std::string_view cp1252) {
  std::string utf8 = uf::AUtf8(cp1252, uf::CodePage::kCp1252);
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    // Only a CR directly followed by LF is dropped, so "a\r\nb" gives "a\nb"; a lone CR, or one at
    // the very end, is kept.
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    out += utf8[i];
  }
  return out;
}

void ImprimeCaja(std::ostream& out, std::string_view cp1252) { out << ParaConsola(cp1252) << '\n'; }

std::unique_ptr<FicheroFAN> AbreFAN(const std::string& ruta) {
  if (!uf::ExisteFichero(ruta)) throw uf::ErrorUso("no existe el fichero " + ruta);
  try {
    return std::make_unique<FicheroFAN>(ruta);
  } catch (const uf::ErrorSistema& e) {
    throw uf::ErrorUso(ParaConsola(e.what()));
  }
}

int Ejecuta(std::ostream& err, const std::function<int()>& orden) {
  try {
    return orden();
  } catch (const uf::ErrorUso& e) {
    err << "vistrel-cli: " << e.what() << '\n';
    return kSalidaUso;
  } catch (const uf::ErrorSistema& e) {
    err << ParaConsola(e.what()) << '\n';
    return kSalidaError;
  } catch (const std::bad_alloc&) {
    err << "Out of memory\n";
    return kSalidaError;
  }
}

}  // namespace fan::cli
