#pragma once
// The settings file of a window program, decided once at start-up (see shared/core/ajustes.h):
// beside the executable when the user may write there, otherwise in the user's configuration
// folder (QStandardPaths::AppConfigLocation, ~/.config/<program>/), created when missing.

#include <string>

namespace uf {

// The settings path for "nombreFichero" ("Ondrilo.ini"), as the system's path bytes. Needs the
// application object, with its application name set.
std::string RutaAjustes(const std::string& nombreFichero);

}  // namespace uf
