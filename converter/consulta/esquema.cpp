#include "converter/consulta/esquema.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "converter/core/columnas.h"
#include "shared/core/codigos.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/core/ini.h"

namespace conv {

std::string RutaEsquema(const std::string& fichero) { return uf::CarpetaDe(fichero) + "Schema.ini"; }

std::string NombreColumna(const ListadoLimpio& r, int k) {
  if (static_cast<size_t>(k) < r.NombresColumna.size() && !r.NombresColumna[k].empty())
    return r.NombresColumna[k];
  return TituloColumna(r.LineaCabecera, r.Inicio(k), r.Ancho(k), k);
}

std::vector<std::pair<std::string, std::string>> SeccionEsquema(const ListadoLimpio& r) {
  std::vector<std::pair<std::string, std::string>> claves = {
      {"Format", "FixedLength"},
      {"MaxScanRows", "0"},
      {"DateTimeFormat", "DD/MM/YY"},
      {"CharacterSet", "OEM"},
  };
  for (int k = 1; k <= r.Columnas(); ++k) {
    claves.emplace_back("Col" + std::to_string(k), "\"" + NombreColumna(r, k) + "\" " +
                                                       (r.Numerica(k) ? "Double" : "Char") + " Width " +
                                                       std::to_string(r.Ancho(k)));
  }
  return claves;
}

DefinicionTabla DefinicionDeListado(const ListadoLimpio& r) {
  DefinicionTabla d;
  d.ruta = (uf::CarpetaDe(r.fichero).empty() ? "./" : "") + r.fichero;  // as the driver names it
  d.pagina = uf::CodePage::kCp850;                                      // CharacterSet=OEM
  d.columnas.reserve(static_cast<size_t>(r.Columnas()));
  size_t desde = 0;
  for (int k = 1; k <= r.Columnas(); ++k) {
    ColumnaTexto c;
    LeeChar(NombreColumna(r, k), d.pagina, c.nombre);
    c.numerica = r.Numerica(k);
    c.desde = desde;
    c.ancho = static_cast<size_t>(r.Ancho(k));
    desde += c.ancho;
    d.columnas.push_back(std::move(c));
  }
  return d;
}

void CompruebaNombreDescribible(const std::string& fichero) {
  const std::string nombre = fichero.substr(uf::CarpetaDe(fichero).size());
  if (nombre.find_first_of("]\r\n") == std::string::npos && !nombre.empty() && nombre.front() != ' ' &&
      nombre.front() != '\t')
    return;
  throw uf::ErrorSistema("No se puede describir el fichero \"" + uf::RutaEnTexto(nombre) +
                         "\" en Schema.ini: su nombre no puede contener \"]\" ni saltos de l\xEDnea, ni "
                         "empezar por un blanco. Cambie el nombre del listado y c\xE1rguelo de nuevo.");
}

namespace {

// An advisory lock on the folder for the read-modify-write of its "Schema.ini": two loads in one
// folder at once would otherwise each write back the file as it was before the other's section.
// The file itself is replaced by a rename at each write, so the folder is what both can lock.
class CerrojoCarpeta {
 public:
  explicit CerrojoCarpeta(const std::string& carpeta)
      : fd_(::open(carpeta.empty() ? "." : carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;  // writing the file reports what is wrong with the folder
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~CerrojoCarpeta() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
  }
  CerrojoCarpeta(const CerrojoCarpeta&) = delete;
  CerrojoCarpeta& operator=(const CerrojoCarpeta&) = delete;

 private:
  int fd_;
};

}  // namespace

void EscribeEsquema(const ListadoLimpio& r) {
  CompruebaNombreDescribible(r.fichero);
  const std::string seccion = r.fichero.substr(uf::CarpetaDe(r.fichero).size());
  const auto claves = SeccionEsquema(r);
  const CerrojoCarpeta cerrojo(uf::CarpetaDe(r.fichero));
  uf::ArchivoIni ini(RutaEsquema(r.fichero));
  ini.ReemplazaSeccion(seccion, claves);  // a hand-edited second copy goes too
  ini.Guarda();
}

}  // namespace conv
