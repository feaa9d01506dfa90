#include "shared/qt/ajustes_qt.h"

#include <QDir>
#include <QStandardPaths>
#include <string_view>
#include <vector>

#include "shared/core/ajustes.h"
#include "shared/core/fichero.h"
#include "shared/qt/texto_qt.h"

namespace uf {

namespace {

// The folders the build installs programs into, separated by ":" (set by CMake).
std::vector<std::string> CarpetasInstalacion() {
  std::vector<std::string> r;
  const std::string_view todas = ONDRILO_CARPETAS_INSTALACION;
  for (size_t p = 0; p <= todas.size();) {
    size_t q = todas.find(':', p);
    if (q == std::string_view::npos) q = todas.size();
    if (q > p) r.emplace_back(todas.substr(p, q - p));
    p = q + 1;
  }
  return r;
}

}  // namespace

std::string RutaAjustes(const std::string& nombreFichero) {
  const std::string ejecutable = CarpetaEjecutable();
  const bool junto = AjustesJuntoAlEjecutable(ejecutable, CarpetasInstalacion());
  std::string usuario;
  if (!junto) {
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // A folder that cannot be made shows up on the first save as "Unable to write to ...".
    if (!carpeta.isEmpty()) QDir().mkpath(carpeta);
    usuario = ARuta(carpeta);
  }
  return CarpetaAjustes(ejecutable, junto, usuario) + nombreFichero;
}

}  // namespace uf
