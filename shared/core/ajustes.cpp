/*
 * Picks the settings folder. It is beside the executable only when that folder is writable and is
 * none of the install folders, compared after lexical normalisation; otherwise it is the user's
 * folder with a trailing slash.
 */
#include "shared/core/ajustes.h"

#include <unistd.h>

#include <filesystem>

namespace uf {

namespace {

// "/usr/bin/", "/usr/bin" and "/usr//bin/." are the same folder.
std::string Normaliza(const std::string& carpeta) {
  std::string r = std::filesystem::path(carpeta).lexically_normal().string();
  // lexically_normal leaves "/usr/bin" without the slash that "/usr/bin/." keeps, so one is added
  // to make them compare equal.
  if (r.empty() || r.back() != '/') r += '/';
  return r;
}

}  // namespace

bool CarpetaEscribible(const std::string& carpeta) {
  // Creating and renaming files needs both write and search permission on the folder. An empty
  // name is refused without a system call.
  return !carpeta.empty() && ::access(carpeta.c_str(), W_OK | X_OK) == 0;
}

bool AjustesJuntoAlEjecutable(const std::string& carpetaEjecutable,
                              const std::vector<std::string>& instalacion) {
  const std::string propia = Normaliza(carpetaEjecutable);
  for (const std::string& c : instalacion) {
    // An empty entry is skipped because it would normalise to "/" and match an executable in the
    // root folder.
    if (!c.empty() && Normaliza(c) == propia) return false;
  }
  return CarpetaEscribible(carpetaEjecutable);
}

std::string CarpetaAjustes(const std::string& carpetaEjecutable, bool junto,
                           const std::string& carpetaUsuario) {
  if (junto || carpetaUsuario.empty()) return carpetaEjecutable;
  return carpetaUsuario.back() == '/' ? carpetaUsuario : carpetaUsuario + "/";
}

}  // namespace uf
