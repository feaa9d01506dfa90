#pragma once
// Where a program keeps its settings file (Ondrilo.ini, Tabulor.ini). Beside the executable when
// the user may write there (a build folder, a copy carried on a memory stick), as the programs
// always did; otherwise, as for an installed program in /usr/bin, in the user's own configuration
// folder, with the same file name, sections and keys. The choice is made once, at start-up.

#include <string>
#include <vector>

namespace uf {

// Whether the settings go beside the executable in "carpetaEjecutable" (with its trailing "/"):
// the user may create files there and it is none of "instalacion", the folders the build installs
// programs into (given with or without a trailing "/"). Those are never used, even by root, for
// whom every folder is writable: a package does not own a file a program left there.
bool AjustesJuntoAlEjecutable(const std::string& carpetaEjecutable,
                              const std::vector<std::string>& instalacion);

// The folder of the settings file, with its trailing "/": "carpetaEjecutable" when "junto" holds,
// else "carpetaUsuario" ("/" added when missing). An empty "carpetaUsuario" (no home folder)
// leaves them beside the executable.
std::string CarpetaAjustes(const std::string& carpetaEjecutable, bool junto,
                           const std::string& carpetaUsuario);

// Whether the current user may create and rename files in "carpeta".
bool CarpetaEscribible(const std::string& carpeta);

}  // namespace uf
