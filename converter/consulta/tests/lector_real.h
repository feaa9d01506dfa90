#pragma once
// Reading an exported file back with a real spreadsheet program: LibreOffice, headless, turning
// it into CSV. The tests that use it are skipped, saying so, when it is not installed.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace prueba {

using Tabla = std::vector<std::vector<std::string>>;

inline const char kSinLibreOffice[] =
    "LibreOffice (soffice) no est\xC3\xA1 instalado: instale libreoffice-calc-nogui (scripts/setup.sh) "
    "para comprobar el fichero exportado con un lector real.";

inline std::string LibreOffice() {
  for (const char* p : {"/usr/bin/soffice", "/usr/local/bin/soffice", "/usr/bin/libreoffice"})
    if (std::filesystem::exists(p)) return p;
  return "";
}

// RFC 4180 records of a CSV text.
inline std::vector<std::vector<std::string>> LeeCsv(const std::string& t) {
  std::vector<std::vector<std::string>> filas(1, std::vector<std::string>(1));
  bool comillas = false;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (comillas) {
      if (c == '"' && i + 1 < t.size() && t[i + 1] == '"') {
        filas.back().back() += '"';
        ++i;
      } else if (c == '"') {
        comillas = false;
      } else {
        filas.back().back() += c;
      }
    } else if (c == '"') {
      comillas = true;
    } else if (c == ',') {
      filas.back().emplace_back();
    } else if (c == '\n') {
      filas.emplace_back(1);
    } else if (c != '\r') {
      filas.back().back() += c;
    }
  }
  if (filas.back() == std::vector<std::string>(1)) filas.pop_back();
  return filas;
}

// Converts "fichero" in "carpeta" (with its trailing "/") to UTF-8 CSV in carpeta + "out/" with
// LibreOffice running under "locale". With "todasLasHojas" every sheet goes to a file of its own,
// "<name>-<sheet>.csv"; otherwise the first sheet to "<name>.csv". Values are written in full, not
// as the cell's format shows them. Returns the exit status; the program's output is in
// carpeta + "soffice.log".
inline int ConvierteACsv(const std::string& carpeta, const std::string& fichero, const std::string& locale,
                         bool todasLasHojas = false) {
  const std::string orden =
      "cd '" + carpeta + "' && LC_ALL=" + locale + " HOME='" + carpeta + "' '" + LibreOffice() +
      "' -env:UserInstallation=file://" + carpeta +
      "perfil --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,"
      "false,true,false,false,false" +
      (todasLasHojas ? ",-1" : "") + "' --outdir out '" + fichero + "' > soffice.log 2>&1";
  return std::system(orden.c_str());
}

}  // namespace prueba
